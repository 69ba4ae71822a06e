/*
 * Builds menu bars, drop-downs, items and separators, giving each its objectName and giving bars
 * and menus the application font rather than the window's. Drop-downs and submenus are parented to
 * their bar or menu, which owns them. setClientUnderMenuBar sizes a window from twips plus the
 * bar's laid-out height, so it is meant to run after the bar is filled.
 */
#include "platform/Menus.h"

#include "platform/Units.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace platform {

QMenuBar *makeMenuBar(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("menuBar"));
    // Kept inside the window even where the platform offers a global menu bar.
    bar->setNativeMenuBar(false);
    // Its own font, so that a window with a bold one does not pass it on.
    bar->setFont(QApplication::font());
    return bar;
}

QMenu *makeMenu(const QString &name, const QString &caption, QWidget *parent)
{
    auto *menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    // The menu's action gets the same name, so a lookup by name finds either.
    menu->menuAction()->setObjectName(name);
    menu->setFont(QApplication::font());
    return menu;
}

QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption)
{
    QMenu *menu = makeMenu(name, caption, bar);
    bar->addMenu(menu);
    return menu;
}

QMenu *addSubmenu(QMenu *menu, const QString &name, const QString &caption)
{
    QMenu *submenu = makeMenu(name, caption, menu);
    menu->addMenu(submenu);
    return submenu;
}

QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut,
                 std::function<void()> onClick)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        // The shortcut fires anywhere in the menu's window, not only while the menu has focus.
        item->setShortcutContext(Qt::WindowShortcut);
    }
    // An empty function leaves the item unconnected; the connection uses the item as context, so
    // it ends when the item is deleted.
    if (onClick)
        QObject::connect(item, &QAction::triggered, item, [onClick = std::move(onClick)] { onClick(); });
    return item;
}

QAction *addSeparator(QMenu *menu, const QString &name)
{
    QAction *line = menu->addSeparator();
    line->setObjectName(name);
    return line;
}

void setClientUnderMenuBar(QWidget *window, const QMenuBar *bar, int width, int height)
{
    const int w = twips(width);
    // The bar's height as the window's layout will give it.
    int barHeight = 0;
    if (bar && !bar->isHidden()) {
        // Asked at the width the layout will give, never below the bar's minimum width.
        barHeight = bar->heightForWidth(qMax(w, bar->minimumWidth()));
        // A negative result means the bar has no height-for-width, so its size hint is used.
        if (barHeight < 0)
            barHeight = bar->sizeHint().height();
    }
    window->resize(w, twips(height) + barHeight);
}

} // namespace platform
