// Menus as designed: named bars, drop-downs, submenus, items and separators, all in the
// application's default font whatever their window's, and the client area that a window
// keeps under its filled menu bar.
#include "platform/Menus.h"
#include "platform/Units.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace platform;

// Each test builds its widgets on the stack, so the window and everything parented to it go away
// when the test returns.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the window's own font, its menu bar and every drop-down are in the
    // application's default font, the designed face at 8.25 points, regular.
    void menusInTheDefaultFont()
    {
        // After this call the application font has to equal designFont() with no arguments, which
        // the next line checks before any menu exists.
        useDefaultFont();
        QCOMPARE(QApplication::font(), designFont());
        QWidget window;
        // The window gets a bigger bold face of its own, so a menu that merely inherited its
        // parent's font would fail the checks below.
        window.setFont(designFont(9.75, true));

        QMenuBar *bar = makeMenuBar(&window);
        QMenu *file = addMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("&Файл"));
        QMenu *fonts = addSubmenu(file, QStringLiteral("mnuFont"), QStringLiteral("&Шрифт"));
        QWidget other;
        other.setFont(designFont(12, true, true));
        // The parent here has a third, larger font; the loose menu must still come out in the
        // default face.
        QMenu *loose = makeMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Правка"), &other);
        for (const QWidget *w : std::initializer_list<const QWidget *>{bar, file, fonts, loose}) {
            QCOMPARE(w->font(), designFont());
            QVERIFY(!w->font().bold());
        }
        // Taking the default font does not cut the menu off from the parent it was given.
        QCOMPARE(loose->parent(), &other);

        QCOMPARE(bar->objectName(), QStringLiteral("menuBar"));
        QVERIFY(!bar->isNativeMenuBar());
        // Only the top menu's action sits on the bar; the submenu added to that menu must not
        // appear there too.
        QCOMPARE(bar->actions(), QList<QAction *>{file->menuAction()});
        QCOMPARE(file->objectName(), QStringLiteral("mnuFile"));
        QCOMPARE(file->menuAction()->objectName(), QStringLiteral("mnuFile"));
        QCOMPARE(fonts->menuAction()->objectName(), QStringLiteral("mnuFont"));
        QCOMPARE(fonts->title(), QStringLiteral("&Шрифт"));
    }

    void itemsAndSeparators()
    {
        QWidget window;
        QMenu *menu = addMenu(makeMenuBar(&window), QStringLiteral("mnuFile"), QStringLiteral("Файл"));
        int clicks = 0;
        QAction *clear = addItem(menu, QStringLiteral("mnuClose"), QStringLiteral("Очистить"),
                                 QKeySequence(Qt::CTRL | Qt::Key_W), [&clicks] { ++clicks; });
        QAction *line = addSeparator(menu, QStringLiteral("mnuTire"));
        QAction *exit = addItem(menu, QStringLiteral("mnuExit"), QStringLiteral("Выход"));
        QCOMPARE(menu->actions(), (QList<QAction *>{clear, line, exit}));
        QCOMPARE(clear->objectName(), QStringLiteral("mnuClose"));
        QCOMPARE(clear->text(), QStringLiteral("Очистить"));
        QCOMPARE(clear->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
        // The shortcut fires only while its own window is active, not anywhere in the application.
        QCOMPARE(clear->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(line->isSeparator());
        QCOMPARE(line->objectName(), QStringLiteral("mnuTire"));
        QVERIFY(exit->shortcut().isEmpty());
        // Triggering both items counts one click, since only the first was given a handler.
        clear->trigger();
        exit->trigger();
        QCOMPARE(clicks, 1);
    }

    void clientAreaUnderTheMenuBar_data()
    {
        QTest::addColumn<int>("menus");
        QTest::newRow("a menu bar with menus") << 3;
        QTest::newRow("no menu bar") << 0;
    }
    // Both rows expect the same client size, so the menu bar's height has to be added to the
    // window rather than taken from the client area.
    void clientAreaUnderTheMenuBar()
    {
        QFETCH(int, menus);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QMenuBar *bar = nullptr;
        if (menus > 0) {
            bar = makeMenuBar(&window);
            for (int i = 0; i < menus; ++i)
                addMenu(bar, QStringLiteral("mnu%1").arg(i), QStringLiteral("Меню %1").arg(i));
            layout->setMenuBar(bar);
        }
        auto *client = new QWidget(&window);
        layout->addWidget(client);
        // The expected size shows the two figures to be in fifteenths of a pixel here: 7875 / 15 =
        // 525 and 5880 / 15 = 392.
        setClientUnderMenuBar(&window, bar, 7875, 5880);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(client->size(), QSize(525, 392));
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
