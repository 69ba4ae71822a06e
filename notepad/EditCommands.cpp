#include "notepad/EditCommands.h"

#include "notepad/TextBox.h"
#include "platform/Clock.h"
#include "platform/DateTimeText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace notepad {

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
