#pragma once
// Menus as designed: a window's menu bar, its drop-down menus, their items and separator
// lines, each named by its designed name (the objectName a test finds it by). Menu bars
// and drop-downs are always in the application's default font, never in their window's
// own font: the desktop draws menus in its menu font, whatever the window's look.
#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

// The window's menu bar, drawn in the window (never in the desktop's own menu bar).
QMenuBar *makeMenuBar(QWidget *window);

// A drop-down, named, in no menu bar yet: for a window whose menus stand in another
// window's menu bar. With no parent the menu is the caller's to delete.
QMenu *makeMenu(const QString &name, const QString &caption, QWidget *parent = nullptr);
// A drop-down at the end of the bar.
QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption);
// A submenu at the end of the menu.
QMenu *addSubmenu(QMenu *menu, const QString &name, const QString &caption);
// An item at the end of the menu, with its shortcut (which acts while the menu's window
// is the active one) and what a click on it does.
QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                 const QKeySequence &shortcut = QKeySequence(), std::function<void()> onClick = {});
QAction *addSeparator(QMenu *menu, const QString &name);

// Sizes the window so that the area under its menu bar (its whole area when bar is
// nullptr) has the designed client size, in twips. Call it once the bar holds its menus:
// an empty bar is lower than a filled one.
void setClientUnderMenuBar(QWidget *window, const QMenuBar *bar, int width, int height);

} // namespace platform
