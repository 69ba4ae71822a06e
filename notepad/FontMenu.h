#pragma once
// The font submenu of a document window: one item per font of the screen, built when
// the window loads, each setting the family of the window's text box.
#include <QList>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace notepad::fonts {

// The screen's fonts from the platform's list of families: each family once, by its
// plain name, where the list names a family once for each foundry that makes it
// ("C059 [UKWN]", "C059 [urw]"); in the order of each family's first entry.
QStringList screenFonts(const QStringList &families);
// The same from the font database of the screen.
QStringList screenFonts();

// The captions of the font items mnuFontName(0), (1), ... built from the screen's
// fonts in the screen's order: element 0 ends with the last font and element k shows
// font k - 1, so the menu reads the last font first and then the others in order.
// No fonts leave element 0 as designed (an empty list).
QStringList itemCaptions(const QStringList &families);

// Makes the font items in the submenu: element 0 is the designed item already in it,
// the others new items after it, named "mnuFontName(k)". Returns them in index order.
QList<QAction *> buildItems(QMenu *submenu, QAction *element0, const QStringList &families);

// The font name an item stands for (its caption).
QString itemFont(const QAction *item);

// Sets the family of the box's font and nothing else of it.
void setFontName(QWidget *box, const QString &family);

} // namespace notepad::fonts
