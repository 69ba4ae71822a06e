// The main menu's clock and alarm, driven through the window: clicks on the background
// picture answered through the input box, the timer's ticks with the clock set by the test,
// minimise and restore.
#include "MenuFixture.h"

#include "platform/DateTimeText.h"

using namespace fixture;
using platform::forms;
namespace dt = platform::dialogs_test;

namespace {

const QDate kToday(2024, 3, 9);

QString longTime(QTime t)
{
    return platform::longTimeText(t);
}

} // namespace

class TestMenuClock : public QObject
{
    Q_OBJECT

    Run run;
    shell::MnuBook *menu = nullptr;
    QDateTime clock;

    void setClock(const QDateTime &at)
    {
        clock = at;
        platform::clock_test::set(at);
    }
    // The timer's ticks, 500 ms apart, for `seconds` seconds from the clock.
    void runFor(int seconds)
    {
        for (int i = 0; i < seconds * 2; ++i) {
            setClock(clock);
            menu->Timer1_Timer();
            clock = clock.addMSecs(500);
        }
        setClock(clock);
    }
    // A click on the background picture, away from its controls, with the prompt's answer.
    void enter(std::optional<QString> answer)
    {
        dt::queueInput(answer);
        click(menu->Picture1, QPoint(5, 5));
    }
    static int beeps() { return platform::clock_test::beepCount(); }

private slots:
    void initTestCase() { registerWindows(); }
    void init()
    {
        run.start(QDateTime(kToday, QTime(11, 59)));
        clock = QDateTime(kToday, QTime(11, 59));
        menu = showMenu();
    }
    void cleanup() { run.finish(); }

    // Each row is a short session: "at HH:mm:ss" sets the clock, "enter TEXT" answers the
    // prompt (nothing after "enter" is an empty answer), "cancel" cancels it, "tool" opens a
    // tool so that the menu hides, "run N" lets the timer tick for N seconds, "beeps N"
    // checks the beeps so far.
    void alarm_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QString today = QLocale::system().toString(kToday, QLocale::ShortFormat);
        QTest::newRow("no beep before an alarm is set")
            << QStringList{"run 120", "beeps 0", "at 23:59:30", "run 60", "beeps 0"};
        QTest::newRow("a minute ahead sounds once, within a second")
            << QStringList{"enter 12:00", "run 60", "beeps 0", "run 1", "beeps 1", "run 120", "beeps 1"};
        QTest::newRow("a minute ahead, menu hidden behind a tool")
            << QStringList{"enter 12:00", "tool", "run 60", "beeps 0", "run 1", "beeps 1", "run 60", "beeps 1"};
        QTest::newRow("passed today sounds at the next second")
            << QStringList{"at 12:30:00", "enter 12:00", "beeps 0", "run 1", "beeps 1", "run 60", "beeps 1"};
        QTest::newRow("passed today after it has sounded: next day only")
            << QStringList{"at 11:59:59", "enter 12:00", "run 2", "beeps 1", "enter 11:30", "run 60", "beeps 1",
                           "at 23:59:59", "run 2", "beeps 1", "at 11:29:59", "run 2", "beeps 2"};
        QTest::newRow("a later time today sounds again")
            << QStringList{"at 11:59:59", "enter 12:00", "run 2", "beeps 1", "enter 12:05", "run 10", "beeps 1",
                           "at 12:04:59", "run 2", "beeps 2"};
        QTest::newRow("a date after 30 December 1899 never sounds")
            << QStringList{"enter " + today + " 12:00", "run 120", "beeps 0", "at 23:59:59", "run 2", "beeps 0"};
        QTest::newRow("empty answer turns it off")
            << QStringList{"enter 12:00", "enter", "run 120", "beeps 0"};
        QTest::newRow("Cancel turns it off, a valid time on again")
            << QStringList{"enter 12:00", "cancel", "run 120", "beeps 0", "enter 12:00:30", "run 1", "beeps 1"};
        QTest::newRow("invalid entry turns it off")
            << QStringList{"enter 12:00", "enter soon", "run 120", "beeps 0"};
    }
    void alarm()
    {
        QFETCH(QStringList, steps);
        int messages = 0;
        for (const QString &step : steps) {
            const QString verb = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (verb == u"at") {
                setClock(QDateTime(clock.date(), QTime::fromString(arg, QStringLiteral("HH:mm:ss"))));
            } else if (verb == u"enter") {
                enter(arg);
                if (arg == u"soon")
                    ++messages;
            } else if (verb == u"cancel") {
                enter(std::nullopt);
            } else if (verb == u"tool") {
                click(menu->Command1);
                QVERIFY(!menu->isVisible());
            } else if (verb == u"run") {
                runFor(arg.toInt());
            } else if (verb == u"beeps") {
                QVERIFY2(beeps() == arg.toInt(),
                         qPrintable(QStringLiteral("%1 beeps at %2").arg(beeps()).arg(clock.toString())));
            } else {
                QFAIL(qPrintable(step));
            }
        }
        QCOMPARE(dt::msgBoxCalls().size(), messages);
    }

    void prompt()
    {
        enter(QStringLiteral("12:30"));
        enter(QStringLiteral("half past"));
        enter(QString());
        const auto &asked = dt::inputBoxCalls();
        QCOMPARE(asked.size(), 3);
        for (const auto &call : asked) {
            QCOMPARE(call.prompt, QStringLiteral("Enter alarm time"));
            QCOMPARE(call.title, QStringLiteral("Zelk Alarm"));
        }
        QCOMPARE(asked[0].defaultText, QString());
        QCOMPARE(asked[1].defaultText, longTime(QTime(12, 30))); // the setting as text
        QCOMPARE(asked[2].defaultText, QStringLiteral("half past")); // the invalid entry

        const auto &told = dt::msgBoxCalls();
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, QStringLiteral("The time you entered was not valid."));
        QCOMPARE(told[0].title, QStringLiteral("Velmora")); // the application's title
        QCOMPARE(told[0].buttons, platform::MsgButtons::OK);
        QCOMPARE(told[0].icon, platform::MsgIcon::None);
    }

    // Only a click on the picture itself asks; its labels, images and buttons keep theirs.
    void clickOnControlsDoesNotAsk()
    {
        click(menu->Label1.value(1));
        click(menu->Image2);
        click(menu->lblTime);
        QVERIFY(dt::inputBoxCalls().isEmpty());
        click(menu->Image1, QPoint(60, 60));
        QVERIFY(dt::inputBoxCalls().isEmpty());
        click(menu->Picture1, QPoint(5, 5));
        QCOMPARE(dt::inputBoxCalls().size(), 1);
    }

    void labelShowsTheClock()
    {
        QCOMPARE(menu->lblTime->text(), QString());
        setClock(QDateTime(kToday, QTime(12, 0, 1, 200)));
        menu->Timer1_Timer();
        QCOMPARE(menu->lblTime->text(), longTime(QTime(12, 0, 1)));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Меню программы"));
    }

    // Minimised, the caption shows the time from the first tick on and changes once a
    // minute while the label stops; restored, the caption keeps the last time.
    void minimiseAndRestore()
    {
        setClock(QDateTime(kToday, QTime(12, 0, 40)));
        runFor(2);
        const QString label = menu->lblTime->text();
        QCOMPARE(label, longTime(QTime(12, 0, 41)));

        menu->showMinimized();
        QStringList captions;
        connect(menu, &QWidget::windowTitleChanged, this, [&](const QString &t) { captions.append(t); });
        runFor(1);
        QCOMPARE(menu->windowTitle(), platform::mediumTimeText(QTime(12, 0)));
        runFor(90); // to 12:02:13
        QCOMPARE(captions, (QStringList{platform::mediumTimeText(QTime(12, 0)),
                                        platform::mediumTimeText(QTime(12, 1)),
                                        platform::mediumTimeText(QTime(12, 2))}));
        QCOMPARE(menu->lblTime->text(), label);

        menu->showNormal();
        runFor(1);
        QCOMPARE(menu->windowTitle(), platform::mediumTimeText(QTime(12, 2)));
        QCOMPARE(menu->lblTime->text(), longTime(QTime(12, 2, 13)));
    }

    void minimisedAgainAfterAnHour()
    {
        setClock(QDateTime(kToday, QTime(12, 0, 10)));
        menu->showMinimized();
        runFor(1);
        menu->showNormal();
        runFor(1);
        setClock(QDateTime(kToday, QTime(13, 0, 10)));
        menu->showMinimized();
        runFor(1);
        QCOMPARE(menu->windowTitle(), platform::mediumTimeText(QTime(13, 0)));
    }

    void maximisedKeepsLabelClock()
    {
        menu->showMaximized();
        setClock(QDateTime(kToday, QTime(12, 0, 5)));
        runFor(1);
        QCOMPARE(menu->lblTime->text(), longTime(QTime(12, 0, 5)));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Меню программы"));
    }

    // The alarm belongs to the window's instance: it outlives an unload.
    void alarmOutlivesUnload()
    {
        setClock(QDateTime(kToday, QTime(12, 30)));
        enter(QStringLiteral("12:00"));
        runFor(1);
        QCOMPARE(beeps(), 1);
        QVERIFY(forms().unload(QStringLiteral("MnuBook")));
        menu = showMenu();
        QCOMPARE(menu->lblTime->text(), QString());
        runFor(5);
        QCOMPARE(beeps(), 1); // it has sounded already
        enter(QString());
        QCOMPARE(dt::inputBoxCalls().last().defaultText, longTime(QTime(12, 0)));
    }

    // The real timer ticks while the menu is hidden behind a tool, and the alarm sounds there.
    void timerRunsWhileHidden()
    {
        setClock(QDateTime(kToday, QTime(12, 30)));
        QVERIFY(forms().unload(QStringLiteral("MnuBook")));
        menu = showMenu(false);
        QCOMPARE(menu->Timer1->interval(), 500);
        QVERIFY(menu->Timer1->isActive());
        enter(QStringLiteral("12:00"));
        click(menu->Command1);
        QVERIFY(!menu->isVisible());
        QTRY_COMPARE(menu->lblTime->text(), longTime(QTime(12, 30)));
        QCOMPARE(beeps(), 1);
    }
};

QTEST_MAIN(TestMenuClock)
#include "tst_menuclock.moc"
