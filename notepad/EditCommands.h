#pragma once
// The notepad's search and editing commands over a document's text box: the find state
// and the search, the clipboard procedures, delete, select all and the date and time.
#include "notepad/FindRule.h"

#include <QTextBlock>

class QWidget;

namespace notepad {

class TextBox;

// A document's text box seen as lines for the search, read line by line.
class TextBoxLines : public LineSource
{
public:
    explicit TextBoxLines(const TextBox &box) : m_box(box) {}
    int lineCount() const override;
    QString lineText(int line) const override;
    QString lineBreak(int line) const override;
    qint64 lineStart(int line) const override;
    int lineAt(qint64 pos) const override;

private:
    const TextBox &m_box;
    // The line read last: a search reads the lines in order, one step from the last.
    mutable QTextBlock m_block;
    mutable int m_line = -1;
};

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

// Delete on a text box: the selection, else the character at the caret (a CR LF break as
// a whole); nothing at the end of the text.
void deleteIn(TextBox *box);
// "Удалить" on the control that holds the keyboard focus.
void deleteAtFocus();
// The whole text selected, start first, then length; the focus stays where it is.
void selectAll(TextBox *box);
// The short date, a blank and the long time in place of the selection, caret after it.
void insertDateTime(TextBox *box);

} // namespace edit
} // namespace notepad
