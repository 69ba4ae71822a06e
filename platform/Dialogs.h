#pragma once
// Message box, input box and the file dialogs, one wrapper each. Tests queue the
// answers and read back what was asked (text, title, buttons, default button, icon;
// the file dialog's kind and settings).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK, Cancel, Abort, Retry, Ignore, Yes, No };

// The application's title, used when a box has no title of its own.
QString appTitle();

// Shows a modal message box and returns the button pressed; Esc counts as Cancel
// (as No in a Yes/No box, which has no Cancel). defaultButton counts from 0.
// An empty title shows the application's title.
MsgResult msgBox(const QString &text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, const QString &title = QString(),
                 int defaultButton = 0);

// Shows a modal input box: OK returns the text, Cancel (or Esc) the empty text.
QString inputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());

// The file dialogs of text files: the filters "Text Files (*.txt)" then "All Files (*)",
// the first chosen; the name box empty at each use; no default extension (a name typed
// without one is used as typed); no question before an existing file is replaced; the
// open dialog also takes the name of a file that does not exist. Modal, without an owner.
// The full path chosen, or std::nullopt when the user cancelled.
enum class FileDialogKind { Open, Save };
std::optional<QString> fileDialog(FileDialogKind kind);
inline std::optional<QString> openFileName() { return fileDialog(FileDialogKind::Open); }
inline std::optional<QString> saveFileName() { return fileDialog(FileDialogKind::Save); }

namespace dialogs_test {

struct MsgBoxCall {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;
};

struct InputBoxCall {
    QString prompt;
    QString title;
    QString defaultText;
};

// What a file dialog was set up with when it was asked for.
struct FileDialogCall {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString defaultSuffix;
    bool confirmsOverwrite = true;
    bool takesMissingFile = false;
};

// Turns the test hooks on: no box or dialog is shown any more; queued answers are used
// in order; an unanswered message box returns its default button, an unanswered input
// box its Cancel (the empty text) and an unanswered file dialog its cancel.
void enable();
void disable();
bool enabled();
void reset(); // clears queues and records

void queueMsgBox(MsgResult answer);
// std::nullopt stands for Cancel.
void queueInput(std::optional<QString> answer);
void queueFileDialog(std::optional<QString> answer);

const QList<MsgBoxCall> &msgBoxCalls();
const QList<InputBoxCall> &inputBoxCalls();
const QList<FileDialogCall> &fileDialogCalls();

} // namespace dialogs_test

} // namespace platform
