// The main menu driven as a user drives it: its tool buttons, its help menu, the way back
// from a tool, and its "Выход".
#include "MenuFixture.h"

#include <QMenu>
#include <QMenuBar>

#include <optional>

using namespace fixture;
using platform::forms;

namespace {

// A tool that may refuse the end of the program (as a notepad with unsaved text does).
class Keeper : public Tool
{
public:
    Keeper() : Tool(QStringLiteral("Keeper")) {}
    bool refuse = false;
    int asked = 0;

protected:
    bool Form_QueryUnload(platform::UnloadMode mode) override
    {
        if (mode != platform::UnloadMode::ProgramEnding)
            return true;
        ++asked;
        return !refuse;
    }
};

// Notes, the first time the main menu hides, whether the closing window was on the
// screen already (show first, then hide).
class HideWatch : public QObject
{
public:
    explicit HideWatch(QWidget *menu) { menu->installEventFilter(this); }
    std::optional<bool> closingShownAtHide;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !closingShownAtHide) {
            const auto *closing = forms().loaded(QStringLiteral("FormLoad1"));
            closingShownAtHide = closing && closing->isVisible();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestMainMenu : public QObject
{
    Q_OBJECT

    Run run;

    static bool visible(const char *name)
    {
        const auto *w = forms().loaded(QString::fromLatin1(name));
        return w && w->isVisible();
    }

private slots:
    void initTestCase()
    {
        registerWindows();
        forms().registerForm(QStringLiteral("Keeper"), [] { return new Keeper(); });
    }
    void init() { run.start(QDateTime(QDate(2024, 3, 9), QTime(12, 0))); }
    void cleanup() { run.finish(); }

    void opensWithFocusOnPicture()
    {
        auto *menu = showMenu();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        QCOMPARE(QApplication::focusWidget(), menu->Picture1);
        // Tab goes through the buttons in their designed order.
        const QList<QWidget *> order{menu->Command1, menu->Command2, menu->Command3, menu->Command4,
                                     menu->Command5, menu->Command6, menu->Command7, menu->Command8,
                                     menu->Picture1};
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void toolButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("Личные записи") << "Command1" << "Form1";
        QTest::newRow("Рабочие записи") << "Command2" << "Form2";
        QTest::newRow("Еженедельник") << "Command4" << "Form3";
        QTest::newRow("Блокнот") << "Command5" << "frmMDI";
        QTest::newRow("Хранитель паролей") << "Command6" << "Form6";
    }
    void toolButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        auto *menu = showMenu();
        click(menu->findChild<QPushButton *>(button));
        Tool *t = tool(window);
        QVERIFY(t && t->isVisible());
        QVERIFY(t->menuVisibleAtShow); // shown first, the menu hidden after
        QVERIFY(!menu->isVisible());
        QVERIFY(forms().isLoaded(QStringLiteral("MnuBook")));
        QCOMPARE(forms().loadedNames().size(), 2);
    }

    void toolNotBuiltYetDoesNothing()
    {
        auto *menu = showMenu();
        QVERIFY(!forms().isRegistered(QStringLiteral("Form5")));
        click(menu->Command8); // "Калькулятор"
        QVERIFY(menu->isVisible());
        QCOMPARE(forms().loadedNames(), QStringList{QStringLiteral("MnuBook")});
    }

    void toolComesBackAsLeft()
    {
        auto *menu = showMenu();
        click(menu->Command1);
        Tool *t = tool(QStringLiteral("Form1"));
        t->setWindowTitle(QStringLiteral("edited"));
        t->back();
        click(menu->Command1);
        QCOMPARE(tool(QStringLiteral("Form1")), t);
        QCOMPARE(t->windowTitle(), QStringLiteral("edited"));
    }

    void changePasswordKeepsMenu()
    {
        auto *menu = showMenu();
        click(menu->Command7);
        QVERIFY(visible("Form4"));
        QVERIFY(menu->isVisible());
        auto *form4 = forms().loaded(QStringLiteral("Form4"));
        click(menu->Command7); // again while it is visible: the same window
        QCOMPARE(forms().loaded(QStringLiteral("Form4")), form4);
        QVERIFY(menu->isVisible());
    }

    // The way back every tool uses: show the menu, then hide the tool; the menu comes back
    // with its place, size and state.
    void wayBack_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("normal, moved and resized") << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
    }
    void wayBack()
    {
        QFETCH(int, state);
        auto *menu = showMenu();
        const QRect placed(40, 30, 600, 500);
        menu->setGeometry(placed);
        if (state == Qt::WindowMaximized)
            menu->showMaximized();
        const QRect before = menu->geometry();
        click(menu->Command2);
        Tool *t = tool(QStringLiteral("Form2"));
        QVERIFY(t->isVisible() && !menu->isVisible());
        t->back();
        QVERIFY(menu->isVisible());
        QVERIFY(!t->isVisible());
        QVERIFY(forms().isLoaded(QStringLiteral("Form2")));
        QCOMPARE(int(menu->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)), state);
        QCOMPARE(menu->geometry(), before);
        if (state == Qt::WindowNoState)
            QCOMPARE(menu->geometry(), placed);
    }

    void wayBackLoadsMenuWhenNotLoaded()
    {
        forms().show(QStringLiteral("Form6"));
        tool(QStringLiteral("Form6"))->back();
        QVERIFY(visible("MnuBook"));
        QVERIFY(!visible("Form6"));
        auto *menu = forms().get<shell::MnuBook>(QStringLiteral("MnuBook"));
        QCOMPARE(menu->windowTitle(), QStringLiteral("Меню программы"));
        QCOMPARE(menu->lblTime->text(), QString());
    }

    // Opening the menu shows Help2 before any item is chosen; closing the menu leaves it.
    void helpMenuShowsHelp2OnOpening()
    {
        auto *menu = showMenu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(!forms().isLoaded(QStringLiteral("Help2")));
        QMenuBar *bar = menu->menuBar;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(menu->mnuHelp4->menuAction()).center());
        QTRY_VERIFY(menu->mnuHelp4->isVisible());
        QVERIFY(visible("Help2"));
        QVERIFY(menu->isVisible());
        menu->mnuHelp4->close();
        QVERIFY(visible("Help2"));
    }

    void helpMenuItems()
    {
        auto *menu = showMenu();
        menu->mnuHelp->trigger();
        auto *help2 = forms().loaded(QStringLiteral("Help2"));
        QVERIFY(help2 && help2->isVisible());
        menu->mnuNew->trigger();
        QVERIFY(visible("Help3"));
        QVERIFY(visible("Help2"));
        menu->mnuHelp->trigger();
        QCOMPARE(forms().loaded(QStringLiteral("Help2")), help2);
        QVERIFY(menu->isVisible());

        auto *help3 = forms().get<shell::Help3>(QStringLiteral("Help3"));
        click(help3->Command1);
        QVERIFY(!help3->isVisible());
        QVERIFY(forms().isLoaded(QStringLiteral("Help3")));
    }

    // Help2 stays over a tool; its "Выход" brings the menu back and leaves the tool shown.
    void help2GoesBackToMenu()
    {
        auto *menu = showMenu();
        menu->mnuHelp->trigger();
        click(menu->Command1);
        QVERIFY(!menu->isVisible());
        auto *help2 = forms().get<shell::Help2>(QStringLiteral("Help2"));
        QVERIFY(help2->isVisible());
        click(help2->Command1);
        QVERIFY(menu->isVisible());
        QVERIFY(!help2->isVisible());
        QVERIFY(visible("Form1"));
    }

    // "Выход" and the title-bar close: the closing window shows, the menu hides at once,
    // and the program ends at the closing window's tick.
    void exit_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Выход") << false;
        QTest::newRow("title-bar close") << true;
    }
    void exit()
    {
        QFETCH(bool, titleBar);
        auto *menu = showMenu();
        click(menu->Command1); // a tool left open goes with the program
        forms().show(QStringLiteral("MnuBook"));
        HideWatch watch(menu);
        if (titleBar)
            menu->close();
        else
            click(menu->Command3);
        QVERIFY(visible("FormLoad1"));
        QVERIFY(!menu->isVisible());
        QCOMPARE(watch.closingShownAtHide, std::optional<bool>(true));
        QVERIFY(forms().isLoaded(QStringLiteral("MnuBook")));
        QVERIFY(!run.ended);
        QTRY_VERIFY_WITH_TIMEOUT(run.ended, 5000);
    }

    // Before the end starts, every loaded window is asked; one refusal keeps the menu as it was.
    void exitAsksTheLoadedWindowsFirst_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("Выход, refused") << false << true;
        QTest::newRow("title-bar close, refused") << true << true;
        QTest::newRow("Выход, agreed") << false << false;
        QTest::newRow("title-bar close, agreed") << true << false;
    }
    void exitAsksTheLoadedWindowsFirst()
    {
        QFETCH(bool, titleBar);
        QFETCH(bool, refuse);
        auto *menu = showMenu();
        auto *keeper = forms().get<Keeper>(QStringLiteral("Keeper")); // loaded, hidden
        keeper->refuse = refuse;

        if (titleBar)
            menu->close();
        else
            click(menu->Command3);

        QCOMPARE(keeper->asked, 1);
        QCOMPARE(menu->isVisible(), refuse);
        QCOMPARE(forms().isLoaded(QStringLiteral("FormLoad1")), !refuse);
        QVERIFY(forms().isLoaded(QStringLiteral("MnuBook")));
        QCOMPARE(forms().loaded(QStringLiteral("Keeper")), keeper);
        QVERIFY(!run.ended);
    }
};

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
