#pragma once
// The document window's own editing commands over a text box: delete, select all, the
// date and time, and the rule for characters typed with Alt.

class QKeyEvent;

namespace notepad {

class TextBox;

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
