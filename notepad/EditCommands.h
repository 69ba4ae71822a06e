#pragma once
// The notepad's search and editing commands over a document's text box: the find state
// and the search, the clipboard procedures, delete, select all and the date and time.
#include "notepad/FindRule.h"

class QKeyEvent;
class QWidget;

namespace notepad {

class TextBox;

namespace MDINOTE1 {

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

namespace edit {

// Delete on a text box: the selection, else the character at the caret (a CR LF break, or
// a character beyond U+FFFF, as a whole; a lone CR or LF alone); nothing at the end of the
// text.
void deleteIn(TextBox *box);
// "Удалить" on the control that holds the keyboard focus.
void deleteAtFocus();
// The whole text selected, start first, then length; the focus stays where it is.
void selectAll(TextBox *box);
// The short date, a blank and the long time in place of the selection, caret after it.
void insertDateTime(TextBox *box);
// A character key pressed with Alt (AltGr, which types the characters of its level, is
// no Alt). One that reaches a text box has been no access key: it types nothing.
bool typedWithAlt(const QKeyEvent *key);

} // namespace edit
} // namespace notepad
