#pragma once
// Message box and input box, one wrapper each. Tests queue the answers and read
// back what was asked (text, title, buttons, default button, icon).
#include <QList>
#include <QString>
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

// Turns the test hooks on: no box is shown any more; queued answers are used in
// order; an unanswered message box returns its default button and an unanswered
// input box its Cancel (the empty text).
void enable();
void disable();
bool enabled();
void reset(); // clears queues and records

void queueMsgBox(MsgResult answer);
// std::nullopt stands for Cancel.
void queueInput(std::optional<QString> answer);

const QList<MsgBoxCall> &msgBoxCalls();
const QList<InputBoxCall> &inputBoxCalls();

} // namespace dialogs_test

} // namespace platform
