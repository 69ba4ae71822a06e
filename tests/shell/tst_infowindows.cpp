// The about window and the record-book help window, as the tools ask for them: one shared
// window each, shown over the caller, leaving by its button or its title bar. And the help
// windows' long texts, laid out in the lines they were written for.
#include "MenuFixture.h"
#include "shell/HelpLogin.h"

#include <QGroupBox>
#include <QPointer>
#include <memory>

using namespace fixture;
using platform::forms;

// Each test starts a fresh run with two caller windows shown and finishes it afterwards. Windows
// loaded in one test therefore do not carry over into the next.
class TestInfoWindows : public QObject
{
    Q_OBJECT

    Run run;

    // Delivers pending deferred deletes. A window closed from its title bar is checked through a
    // guarded pointer only after this, since its deletion may be queued rather than done at once.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() { registerWindows(); }
    void init()
    {
        // Every test starts from the same date and time.
        run.start(QDateTime(QDate(2024, 3, 9), QTime(12, 0)));
        // Two callers, as the personal records and the notepad would be.
        forms().show(QStringLiteral("Form1"));
        forms().show(QStringLiteral("frmMDI"));
    }
    void cleanup() { run.finish(); }

    // Asking for About twice must hand back the same object, and the shared window must leave both
    // callers visible.
    void oneAboutWindow()
    {
        QVERIFY(forms().show(QStringLiteral("About")));
        auto *about = forms().get<shell::About>(QStringLiteral("About"));
        QVERIFY(forms().show(QStringLiteral("About"))); // asked again from the other caller
        QCOMPARE(forms().get<shell::About>(QStringLiteral("About")), about);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The top-level widgets are counted by object name, so a second About would be caught even
        // if forms() did not track it.
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return w->objectName() == QLatin1String("About"); }),
                 1);
        QVERIFY(about->isVisible());
        QVERIFY(tool(QStringLiteral("Form1"))->isVisible());
        QVERIFY(tool(QStringLiteral("frmMDI"))->isVisible());

        // "Выход" hides it and leaves the callers as they were.
        click(about->Command1);
        // Command1 hides the window without unloading it, so the next show reuses the same object.
        QVERIFY(!about->isVisible());
        QVERIFY(forms().isLoaded(QStringLiteral("About")));
        QVERIFY(tool(QStringLiteral("Form1"))->isVisible());
        QVERIFY(tool(QStringLiteral("frmMDI"))->isVisible());
        forms().show(QStringLiteral("About"));
        QCOMPARE(forms().get<shell::About>(QStringLiteral("About")), about);
        QVERIFY(about->isVisible());
    }

    // Closed from its title bar, a window unloads alone; asked again, it loads afresh.
    void titleBarCloseLoadsAfresh_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Help") << "Help";
        QTest::newRow("About") << "About";
    }
    // The label's text is changed before closing, so a reused window would still read "changed";
    // only a fresh load brings back the designed text.
    void titleBarCloseLoadsAfresh()
    {
        QFETCH(QString, name);
        forms().show(name);
        QPointer<platform::Form> first = forms().loaded(name);
        auto *label = first->findChild<platform::Label *>(QStringLiteral("Label1"));
        const QString designed = label->text();
        label->setText(QStringLiteral("changed"));

        // close() acts as the title-bar close, which unloads the window.
        first->close();
        QVERIFY(!forms().isLoaded(name));
        flushDeletes();
        QVERIFY(first.isNull());
        // Only the two callers from init() remain loaded.
        QCOMPARE(forms().loadedNames().size(), 2); // the callers stay
        QVERIFY(tool(QStringLiteral("Form1"))->isVisible());
        // Closing an information window does not end the run.
        QVERIFY(!run.ended);

        forms().show(name);
        auto *again = forms().loaded(name);
        // Showing it again after the unload gives a visible new object with the designed text.
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->findChild<platform::Label *>(QStringLiteral("Label1"))->text(), designed);
    }

    void helpIsOneWindowWithoutButtons()
    {
        forms().show(QStringLiteral("Help"));
        auto *help = forms().get<shell::Help>(QStringLiteral("Help"));
        forms().show(QStringLiteral("Help"));
        QCOMPARE(forms().get<shell::Help>(QStringLiteral("Help")), help);
        // The help window holds no push button at all, and its text label sits inside Frame1.
        QVERIFY(help->findChildren<QPushButton *>().isEmpty());
        QCOMPARE(help->Label1->parentWidget(), help->Frame1);
    }

    // The runs of blanks in these texts end their lines where they were typed to, at the
    // designed size and font; nothing is cut at the right or the bottom. The lines are
    // given without the blanks at their ends, which do not show.
    void designedLineBreaks_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("login help") << "HelpLogin" << "Label1"
                                    << QStringList{
                                           "               Добро пожаловать в программу",
                                           "\" Электронная записная книжка \" v. 2.0.",
                                           "По умалчанию нет ни пароля ни  имени пользователя. Что",
                                           "бы задать то и то, Вам нужно в меню программы нажать",
                                           "кнопку \"Смена пароля\" и там задать какой Вам угодно",
                                           "пароль.",
                                       };
        // Two lines is all the label holds: the second run stays as spacing.
        QTest::newRow("main-menu help, notepad") << "Help2" << "Label2"
                                                 << QStringList{
                                                        "  В пункте \" Блокнот \" - Вы можете написать,",
                                                        "сохранить                        и т.д. свои заметки или что "
                                                        "угодно.",
                                                    };
        QTest::newRow("what's new") << "Help3" << "Label1"
                                    << QStringList{
                                           "                                  Добавление в программу  v. 2.0",
                                           "В программе появился калькулятор (теперь Вы можете не выходя из "
                                           "программы делать",
                                           "вычисления), хранитель паролей ( Вам не нужно запоминать огромное "
                                           "кол-во паролей,",
                                           "стоит запомнить только один для входа в программу, остальные будут "
                                           "записаны и Вы  в",
                                           "любой момент сможете посматреть любой пароль).  Теперь еще можно менять "
                                           "имя",
                                           "пользователя и пароль.",
                                           "Появился так же  календарь в еженедельнике.",
                                       };
        QTest::newRow("record-book help") << "Help" << "Label1"
                                          << QStringList{
                                                 " Как пользоваться программой :",
                                                 "После запуска программы появится окно с запросом",
                                                 "на ввод имени пользователя и пароля",
                                                 "После ввода имени и парля появится окно с запросом",
                                                 "на выбор базы данных (личные или рабочие), выбрав",
                                                 "любую из них, появится окно с заполнением. После",
                                                 "заполнения каких-либо пунктов нужно нажать \" > \" что",
                                                 "бы перейти на заполнение следующего человека.",
                                                 "Вам не нужно нажимать ни каких кнопок для сохранения",
                                                 "записи после ввода данных все сохраняется",
                                                 "автоматически. Что бы найти нужную запись Вам нужно",
                                                 "нажимать ( \" < \" - на запись назад ), ( \" > \" - на запись",
                                                 "вперед ).",
                                                 "Думаю всё предельно ясно :-)",
                                                 "Спасибо за пользование программой !!!",
                                             };
    }
    // The window is built directly from its type, not through forms(), and the unique_ptr owns it,
    // so it is destroyed when the test returns. Any name not matched falls through to Help.
    void designedLineBreaks()
    {
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QStringList, lines);
        std::unique_ptr<platform::Form> form;
        if (window == QLatin1String("HelpLogin"))
            form = std::make_unique<shell::HelpLogin>();
        else if (window == QLatin1String("Help2"))
            form = std::make_unique<shell::Help2>();
        else if (window == QLatin1String("Help3"))
            form = std::make_unique<shell::Help3>();
        else
            form = std::make_unique<shell::Help>();
        auto *text = form->findChild<platform::Label *>(label);
        QVERIFY(text);

        // layoutLines gives the label's text as broken at the label's width and font. Trailing
        // blanks are chopped because they do not show, so the expected lines do not depend on how
        // long each run of blanks was.
        const QStringList got = text->layoutLines();
        QStringList shown;
        for (QString line : got) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            shown.append(line);
        }
        // The line count has to match as well as the text, so an extra or missing break fails the
        // row.
        QCOMPARE(shown, lines);

        const QFontMetrics fm = text->fontMetrics();
        // All the lines must fit the label's height. For example, 15 lines of a font 16 pixels
        // high need a label at least 240 pixels tall.
        QVERIFY(got.size() * fm.height() <= text->height());
        for (const QString &line : shown) {
            // The last glyph keeps a pixel off the right edge.
            const int ink = fm.horizontalAdvance(line) + qMax(0, -fm.rightBearing(line.back()));
            // The comparison is strict, so the ink must stop at least one pixel short of the
            // label's width; a failure reports the width and the line.
            QVERIFY2(ink < text->width(), qPrintable(QStringLiteral("%1: %2").arg(ink).arg(line)));
        }
    }
};

// Widgets are created, so the full QApplication is needed.
QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
