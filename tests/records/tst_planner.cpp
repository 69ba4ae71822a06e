// The weekly planner and its calendar, driven as a user drives them.
#include "BooksFixture.h"

#include "records/Form3.h"
#include "records/kalend.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>

using namespace books;
using platform::forms;
using platform::dialogs_test::msgBoxCalls;

namespace {

const QStringList kDayBoxes{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};
const QStringList kFields{"poned", "vtornik", "sreda", "chetverg", "patnisa", "subbota", "voskresenie"};
const QStringList kTicks{"Check3", "Check1", "Check2", "Check4", "Check5"};

records::Form3 *openPlanner()
{
    openFromMenu("Command4", "Form3");
    return window<records::Form3>("Form3");
}

// Stores records 1..n, each day holding "<field> <n>".
void seed(int count)
{
    QStringList statements;
    for (int i = 1; i <= count; ++i) {
        QStringList texts;
        for (const QString &f : kFields)
            texts.append(QStringLiteral("'%1 %2'").arg(f).arg(i));
        statements.append(QStringLiteral("INSERT INTO planner (%1) VALUES (%2)")
                              .arg(kFields.join(u','), texts.join(u',')));
    }
    QVERIFY(sqlitefile::exec(database(), statements));
}

QStringList days()
{
    QStringList out;
    for (const QString &b : kDayBoxes)
        out.append(box("Form3", b)->text());
    return out;
}

QStringList dayValues(int record)
{
    QStringList out;
    for (const QString &f : kFields)
        out.append(QStringLiteral("%1 %2").arg(f, QString::number(record)));
    return out;
}

QCheckBox *tick(const QString &name)
{
    return qobject_cast<QCheckBox *>(control("Form3", name));
}

QList<bool> ticks()
{
    QList<bool> out;
    for (const QString &t : kTicks)
        out.append(tick(t)->isChecked());
    return out;
}

void trigger(const char *item)
{
    QAction *a = forms().form(QStringLiteral("Form3"))->findChild<QAction *>(QString::fromLatin1(item));
    QVERIFY(a);
    a->trigger();
}

// The part of the widget that lies inside its window's client area, in pixels.
QRect shownPart(QWidget *w)
{
    QWidget *client = w->parentWidget();
    return w->geometry() & client->rect();
}

} // namespace

class TestPlanner : public QObject
{
    Q_OBJECT

    std::optional<Case> c;

private slots:
    void init() { c.emplace(); }
    void cleanup() { c.reset(); }

    void opensOnTheFirstRecordWithFocusOnMonday()
    {
        seed(2);
        records::Form3 *w = openPlanner();
        QCOMPARE(w->windowTitle(), QStringLiteral("Записи на текущую неделю"));
        QVERIFY(!visible("MnuBook"));
        QCOMPARE(days(), dayValues(1));
        QCOMPARE(ticks(), QList<bool>(5, false));
        QCOMPARE(QApplication::focusWidget(), w->Text1);
        const QStringList order{"Check3", "Text2", "Check1", "Text3", "Check2", "Text4", "Check4",
                                "Text5", "Check5", "Text6", "Text7", "Text1"};
        for (const QString &next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        QVERIFY(msgBoxCalls().isEmpty());
    }

    // At the designed size the data control shows only as a strip along the bottom
    // edge; enlarging the window uncovers it and its buttons move through the records.
    void dataControlUncoveredByEnlarging()
    {
        seed(2);
        records::Form3 *w = openPlanner();
        QWidget *data = w->Data3;
        QCOMPARE(data->findChild<QLabel *>(QStringLiteral("Caption"))->text(), QStringLiteral("Data1"));
        QCOMPARE(shownPart(data).height(), platform::twips(30));
        QCOMPARE(shownPart(data).bottom(), data->parentWidget()->rect().bottom());
        // The strip lies over the frame, not under it.
        QWidget *atStrip = data->parentWidget()->childAt(shownPart(data).center());
        QVERIFY(atStrip == data || data->isAncestorOf(atStrip));
        QWidget *next = data->findChild<QToolButton *>(QStringLiteral("Next"));
        QVERIFY(!data->parentWidget()->rect().contains(next->mapTo(data->parentWidget(), next->rect().center())));

        w->resize(w->width(), w->height() + platform::twips(600));
        QTRY_VERIFY(data->parentWidget()->rect().contains(data->geometry()));
        QCOMPARE(data->geometry().topLeft(), QPoint(0, platform::twips(7440)));
        click(next);
        QCOMPARE(days(), dayValues(2));
    }

    // "Очистить" blanks the seven days with one blank each and leaves the ticks; the
    // blanks are stored when the record is written.
    void clearBlanksEveryDayAndKeepsTicks()
    {
        seed(1);
        records::Form3 *w = openPlanner();
        click(tick("Check3"));
        click(tick("Check5"));
        trigger("mnuOchis");
        QCOMPARE(days(), QStringList(7, QStringLiteral(" ")));
        QCOMPARE(ticks(), (QList<bool>{true, false, false, false, true}));
        QCOMPARE(rows("planner", kFields).first(), values(dayValues(1)));
        w->close();
        QCOMPARE(rows("planner", kFields), (QList<QVariantList>{values(QStringList(7, QStringLiteral(" ")))}));
    }

    // What is typed for the week is stored; "Выход" keeps it pending and shown.
    void weekIsStored()
    {
        records::Form3 *w = openPlanner();
        QStringList typed;
        for (int i = 0; i < 7; ++i) {
            typed.append(QStringLiteral("Дело %1: позвонить «маме» 📞").arg(i + 1));
            retype(box("Form3", kDayBoxes.at(i)), typed.last());
        }
        MenuShowWatch watch(w);
        trigger("mnuExit4");
        QCOMPARE(watch.leftVisibleAtShow, QList<bool>{true}); // the menu first, then the planner hides
        QVERIFY(visible("MnuBook"));
        QVERIFY(!w->isVisible());
        QVERIFY(rows("planner", kFields).isEmpty());
        QCOMPARE(openPlanner(), w);
        QCOMPARE(days(), typed);

        // The title-bar close writes the week and shows the main menu.
        w->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("Form3")));
        QVERIFY(visible("MnuBook"));
        QCOMPARE(rows("planner", kFields), (QList<QVariantList>{values(typed)}));
    }

    // The ticks belong to the window: they stay through moves, "Выход" and a new
    // "Еженедельник", and are gone once the window has been unloaded.
    void ticksBelongToTheWindow()
    {
        seed(2);
        records::Form3 *w = openPlanner();
        w->resize(w->width(), w->height() + platform::twips(600));
        click(tick("Check1"));
        click(tick("Check4"));
        const QList<bool> given{false, true, false, true, false};
        QCOMPARE(ticks(), given);

        QTRY_VERIFY(w->Data3->parentWidget()->rect().contains(w->Data3->geometry()));
        move("Form3", "Data3", "Next");
        QCOMPARE(days(), dayValues(2));
        QCOMPARE(ticks(), given);

        trigger("mnuExit4");
        openPlanner();
        QCOMPARE(ticks(), given);

        w->close();
        openPlanner();
        QCOMPARE(ticks(), QList<bool>(5, false));
        QCOMPARE(days(), dayValues(1));
    }

    // The calendar opens on 16 June 2003 whatever the date, keeps what the user left in
    // it while hidden, and there is never more than one.
    void calendar()
    {
        openPlanner();
        trigger("mnuKalend");
        auto *cal = window<records::kalend>("kalend");
        QVERIFY(cal->isVisible());
        QCOMPARE(cal->windowTitle(), QStringLiteral("Календарь"));
        QCOMPARE(cal->MonthView1->selectedDate(), QDate(2003, 6, 16));
        QCOMPARE(cal->MonthView1->yearShown(), 2003);
        QCOMPARE(cal->MonthView1->monthShown(), 6);
        QVERIFY(QTest::qWaitForWindowActive(cal));
        QVERIFY(cal->MonthView1->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == cal->MonthView1);

        // Tab moves between the calendar and "&Выход".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cal->Command1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(cal->MonthView1->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == cal->MonthView1);

        // The user browses to another month and picks a day.
        cal->MonthView1->showNextMonth();
        cal->MonthView1->showNextMonth();
        cal->MonthView1->setSelectedDate(QDate(2003, 8, 5));
        click(cal->Command1);
        QVERIFY(!cal->isVisible());
        QCOMPARE(forms().loaded(QStringLiteral("kalend")), cal);

        trigger("mnuKalend");
        QVERIFY(cal->isVisible());
        QCOMPARE(cal->MonthView1->monthShown(), 8);
        // Alt+В is "&Выход" too.
        QVERIFY(QTest::qWaitForWindowActive(cal));
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(QChar(u'В').unicode()), QString(),
                            Qt::AltModifier);
        QTRY_VERIFY(!cal->isVisible()); // pressed with the button's short press animation
        trigger("mnuKalend");
        QCOMPARE(cal->MonthView1->monthShown(), 8);
        QCOMPARE(cal->MonthView1->selectedDate(), QDate(2003, 8, 5));
        trigger("mnuKalend");
        QCOMPARE(forms().loaded(QStringLiteral("kalend")), cal);
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.begin(), tops.end(),
                               [](QWidget *w) { return w->objectName() == u"kalend" && w->isVisible(); }),
                 1);

        // The planner's "Выход" leaves the calendar open on its own.
        trigger("mnuExit4");
        QVERIFY(visible("MnuBook"));
        QVERIFY(cal->isVisible());

        // Its title-bar close unloads it alone; the next one starts on its stored date.
        openPlanner();
        cal->close();
        QVERIFY(!forms().isLoaded(QStringLiteral("kalend")));
        QVERIFY(visible("Form3"));
        QVERIFY(!visible("MnuBook"));
        trigger("mnuKalend");
        cal = window<records::kalend>("kalend");
        QCOMPARE(cal->MonthView1->selectedDate(), QDate(2003, 6, 16));
        QCOMPARE(cal->MonthView1->monthShown(), 6);
        QCOMPARE(c->ends, 0);
    }

    // A planner table that is missing is reported once; the planner still opens and
    // its ticks and calendar still work.
    void missingTable()
    {
        setSource("Form3", database(), QStringLiteral("nosuch"));
        records::Form3 *w = openPlanner();
        QVERIFY(w->isVisible());
        QCOMPARE(msgBoxCalls().size(), 1);
        QVERIFY(msgBoxCalls().first().text.contains(QStringLiteral("nosuch")));
        retype(w->Text1, QStringLiteral("Понедельник"));
        click(tick("Check3"));
        trigger("mnuKalend");
        QVERIFY(visible("kalend"));
        w->close();
        QCOMPARE(msgBoxCalls().size(), 1);
        QVERIFY(rows("planner", kFields).isEmpty());
    }
};

VELMORA_BOOKS_TEST_MAIN(TestPlanner)
#include "tst_planner.moc"
