#include "notepad/EditCommands.h"

#include "notepad/MDINOTE1.h"
#include "notepad/TextBox.h"
#include "notepad/frmNotePad.h"
#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace notepad {

namespace {

// The text box of the frame's active document window, if there is one.
TextBox *activeTextBox()
{
    frmNotePad *document = MDINOTE1::ActiveDocument();
    return document ? document->Text1 : nullptr;
}

} // namespace

namespace MDINOTE1 {

FindState &findState()
{
    static FindState state;
    return state;
}

void FindNextMatch()
{
    TextBox *target = activeTextBox();
    if (!target)
        return;
    FindState &state = findState();
    const QString needle = state.findText;
    const auto found = FindRule::next(state, target->characters(), target->selStart());
    if (found) {
        target->setSelStart(*found);
        target->setSelLength(needle.size());
    } else {
        platform::msgBox(QStringLiteral("Cannot find \"") + needle + u'"', platform::MsgButtons::OK,
                         platform::MsgIcon::None, platform::appTitle());
    }
}

void CopySelection()
{
    if (TextBox *target = activeTextBox())
        QApplication::clipboard()->setText(target->selText());
}

void CutSelection()
{
    if (TextBox *target = activeTextBox()) {
        QApplication::clipboard()->setText(target->selText());
        target->replaceSelection(QString());
    }
}

void PasteClipboard()
{
    if (TextBox *target = activeTextBox())
        target->replaceSelection(QApplication::clipboard()->text());
}

} // namespace MDINOTE1

namespace edit {

void deleteIn(TextBox *box)
{
    if (box->selStart() == box->textLength())
        return;
    // One character: the end of a selection never stands inside a CR LF break or a
    // character beyond U+FFFF, so one step takes either whole, and a lone CR alone.
    if (box->selLength() == 0)
        box->setSelLength(1);
    box->replaceSelection(QString());
}

void deleteAtFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *box = qobject_cast<TextBox *>(focus)) {
        deleteIn(box);
    } else if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // A one-line box has no line breaks: its own delete does the same.
        if (!line->isReadOnly())
            line->del();
    }
    // Any other control has no text of its own: nothing to delete.
}

void selectAll(TextBox *box)
{
    box->setSelStart(0);
    box->setSelLength(box->textLength());
}

void insertDateTime(TextBox *box)
{
    const QDateTime now = platform::now();
    const QLocale locale = QLocale::system();
    box->replaceSelection(locale.toString(now.date(), QLocale::ShortFormat) + u' '
                          + platform::longTimeText(now.time(), locale));
}

bool typedWithAlt(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    return (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::GroupSwitchModifier))
           && !key->text().isEmpty() && key->text().front().isPrint();
}

} // namespace edit
} // namespace notepad
