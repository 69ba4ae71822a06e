#pragma once
// The notepad module: the document slots that every notepad window shares, the
// slot search, the any-open test and the new-document command; the find state and the
// search; the clipboard commands; the recent-file menus and the toolbar's toggle.
#include "notepad/DocumentSlots.h"
#include "notepad/FindRule.h"
#include "platform/Forms.h"

#include <QList>
#include <QPointer>

namespace notepad {

class frmMDI;
class frmNotePad;
class RecentItems;

namespace MDINOTE1 {

// The slot states, bounds 0 to n like the windows below.
DocumentSlots &DocumentStates();
// Element i is the window of slot i while it is loaded.
QList<QPointer<frmNotePad>> &Documents();

// Makes both tables afresh with the bounds 0 to 1: no window, every flag 0.
void MakeFirstSlot();
// The lowest free slot or a new one at the end, marked in use; 0 when every slot
// is in use.
qint16 FindFreeSlot();
// Like FindFreeSlot, but says so to the user when no slot is left.
qint16 TakeSlot();
qint16 AnyDocumentOpen();
// Opens a new, empty document window in a slot.
void NewDocument();
// The window of the slot, loaded when it is not, with its Tag set to the slot.
frmNotePad *LoadDocument(int slot);
// Marks the slot changed or clean (nothing for a Tag that names no slot).
void SetChanged(const frmNotePad *window, bool changed);
bool IsChanged(const frmNotePad *window);
// Every loaded document window (shown or hidden), in slot order.
QList<frmNotePad *> LoadedDocuments();

// The frame when it is loaded (never loads it), and its active document window.
frmMDI *Frame();
frmNotePad *ActiveDocument();
// Shows or hides the toolbar's cut, copy and paste images.
void ShowEditButtons(bool visible);

// Brings the recent-file menus of the frame and of every document window up to date
// from the recent-file list.
void RefreshRecentMenus();
// The recent items of every loaded document window (hidden ones too), in slot order.
QList<RecentItems *> DocumentRecentItems();

// The Click of a recent item on the frame or on a document window, which behave alike:
// opens the file the item's caption names in a new document window, then refreshes the
// recent-file menus.
void RecentItemChosen(RecentItems &items, int index);

// Whether the frame's toolbar strip is shown (its own visibility).
bool ToolbarShown();
// The toolbar item of the window (the frame or a document window) changes its mark,
// the frame's item takes it when the window is a document, and the strip is shown
// exactly when the mark is set.
void ToggleToolbar(platform::Form *window);
// The opening of a "Настройка" menu of the window: its toolbar item takes the mark of
// whether the strip is shown.
void ToolbarMenuOpening(platform::Form *window);
// The Click of the window's toolbar item. Choosing a checkable item has flipped its mark
// already: it is put back, so that the toggle is what flips it.
void ToolbarItemChosen(platform::Form *window);

// The find state shared by the find dialog and the search, for the whole run.
FindState &findState();
// Searches the active document's text box for the stored text from its caret; selects
// the occurrence or says that there is none. Without an active document it does nothing.
void FindNextMatch();

// The clipboard procedures, on the active document's text box; nothing without one.
void CopySelection();
void CutSelection();
void PasteClipboard();

} // namespace MDINOTE1
} // namespace notepad
