/*
 * Wraps the message box, the input box and the file dialog in plain functions that either show a
 * modal Qt dialog or, when the test hooks are on, show nothing. All three share one Hooks record:
 * dialogs_test::enable sets its switch, the queue functions push answers that each call takes in
 * order, and every call made while the hooks are on appends what it was asked to a list that tests
 * read back. With the hooks on and an empty queue, a call gives the default button, the empty text
 * or no file. Helpers in the anonymous namespace turn the header's enumerations into Qt's buttons
 * and icons, and msgBox maps the clicked Qt button back to a MsgResult.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <QVBoxLayout>

#include <memory>

namespace platform {

namespace {

// Made once, as a function-local static in hooks(), and shared by every wrapper and test function.
// enable and disable only flip on, so queued answers and records stay until reset clears them.
struct Hooks {
    bool on = false;
    QQueue<MsgResult> msgAnswers;
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<std::optional<QString>> fileAnswers;
    QList<dialogs_test::MsgBoxCall> msgCalls;
    QList<dialogs_test::InputBoxCall> inputCalls;
    QList<dialogs_test::FileDialogCall> fileCalls;
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}

// The buttons in the order they are shown. defaultButton indexes this list, so in AbortRetryIgnore
// index 2 is Ignore.
QList<MsgResult> buttonsOf(MsgButtons b)
{
    switch (b) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    return {MsgResult::OK};
}

QMessageBox::StandardButton standardOf(MsgResult r)
{
    switch (r) {
    case MsgResult::OK: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Abort: return QMessageBox::Abort;
    case MsgResult::Retry: return QMessageBox::Retry;
    case MsgResult::Ignore: return QMessageBox::Ignore;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// What Esc (or the close box) answers: Cancel where there is one, else the only
// or the last button (No, Ignore, OK).
MsgResult escapeAnswer(const QList<MsgResult> &buttons)
{
    if (buttons.contains(MsgResult::Cancel))
        return MsgResult::Cancel;
    return buttons.last();
}

} // namespace

QString appTitle()
{
    return QStringLiteral("Velmora");
}

MsgResult msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title,
                 int defaultButton)
{
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
    const QList<MsgResult> choices = buttonsOf(buttons);
    // An index outside the buttons falls back to the first: a YesNo box asked for default 5
    // defaults to index 0, Yes.
    if (defaultButton < 0 || defaultButton >= choices.size())
        defaultButton = 0;

    Hooks &h = hooks();
    if (h.on) {
        h.msgCalls.append({text, shownTitle, buttons, icon, defaultButton});
        // A queued answer is returned as it is, without a check that it is among the box's
        // buttons.
        if (!h.msgAnswers.isEmpty())
            return h.msgAnswers.dequeue();
        return choices.at(defaultButton);
    }

    // No owner: a handler may unload the active window while the box is open.
    QMessageBox box(qtIcon(icon), shownTitle, text, QMessageBox::NoButton, nullptr);
    for (MsgResult r : choices)
        box.addButton(standardOf(r));
    box.setDefaultButton(standardOf(choices.at(defaultButton)));
    // Esc and the close box give the same answer that escapeAnswer gives when no button was
    // clicked, so a YesNo box answers No either way.
    box.setEscapeButton(box.button(standardOf(escapeAnswer(choices))));
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        return escapeAnswer(choices);
    const auto std = box.standardButton(clicked);
    for (MsgResult r : choices)
        if (standardOf(r) == std)
            return r;
    // Reached when the clicked button maps back to none of the choices.
    return escapeAnswer(choices);
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const QString shownTitle = title.isEmpty() ? appTitle() : title;
    Hooks &h = hooks();
    if (h.on) {
        h.inputCalls.append({prompt, shownTitle, defaultText});
        // A queued std::nullopt, like Cancel, gives the empty text, so the caller cannot tell it
        // from an empty answer.
        if (!h.inputAnswers.isEmpty())
            return h.inputAnswers.dequeue().value_or(QString());
        return QString();
    }

    QInputDialog dlg(nullptr); // no owner, as for the message box
    dlg.setWindowTitle(shownTitle);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setInputMode(QInputDialog::TextInput);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}

std::optional<QString> fileDialog(FileDialogKind kind)
{
    const bool open = kind == FileDialogKind::Open;
    // No owner: the dialog cannot go with a window that unloads while it is open.
    auto *dlg = new QFileDialog(nullptr, open ? QStringLiteral("Открыть") : QStringLiteral("Сохранить как"));
    // Deletes the dialog on every return, the test path included.
    const std::unique_ptr<QFileDialog> owner(dlg);
    dlg->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    dlg->setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
    dlg->selectNameFilter(QStringLiteral("Text Files (*.txt)"));
    dlg->setDefaultSuffix(QString());
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog, which speaks the program's language; a desktop's dialog would
    // speak the system's.
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    dlg->selectFile(QString());

    Hooks &h = hooks();
    if (h.on) {
        // Read back from the dialog rather than from the values set above, so the record shows
        // what the dialog was given. confirmsOverwrite is the inverse of DontConfirmOverwrite, and
        // takesMissingFile holds when the file mode is AnyFile.
        h.fileCalls.append({kind, dlg->windowTitle(), dlg->nameFilters(), dlg->selectedNameFilter(),
                            dlg->defaultSuffix(), !dlg->testOption(QFileDialog::DontConfirmOverwrite),
                            dlg->fileMode() == QFileDialog::AnyFile});
        if (!h.fileAnswers.isEmpty())
            return h.fileAnswers.dequeue();
        return std::nullopt;
    }

    // A dialog that is accepted but reports no file counts as cancelled.
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return std::nullopt;
    return dlg->selectedFiles().constFirst();
}

namespace dialogs_test {

void enable() { hooks().on = true; }
void disable() { hooks().on = false; }
bool enabled() { return hooks().on; }

// Leaves the on switch as it is.
void reset()
{
    Hooks &h = hooks();
    h.msgAnswers.clear();
    h.inputAnswers.clear();
    h.fileAnswers.clear();
    h.msgCalls.clear();
    h.inputCalls.clear();
    h.fileCalls.clear();
}

void queueMsgBox(MsgResult answer) { hooks().msgAnswers.enqueue(answer); }
void queueInput(std::optional<QString> answer) { hooks().inputAnswers.enqueue(std::move(answer)); }
const QList<MsgBoxCall> &msgBoxCalls() { return hooks().msgCalls; }
const QList<InputBoxCall> &inputBoxCalls() { return hooks().inputCalls; }
void queueFileDialog(std::optional<QString> answer) { hooks().fileAnswers.enqueue(std::move(answer)); }
const QList<FileDialogCall> &fileDialogCalls() { return hooks().fileCalls; }

} // namespace dialogs_test

} // namespace platform
