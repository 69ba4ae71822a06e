// Drives a run of the program as a user does, from its start to its end: waits for the
// login window, logs in with the empty user name and password of a first run, leaves the
// main menu by its "Выход", and lets the closing window end the program. It is linked
// into a copy of the program built for the leak check only; the program itself has no
// way to be driven like this.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

enum class Step { Login, Menu, Closing, Done };
Step g_step = Step::Login;

QWidget *shownWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

void press(QWidget *window, const char *button, const char *caption)
{
    auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(button));
    if (!b || b->text() != QString::fromUtf8(caption)) {
        std::fprintf(stderr, "start-login-exit: no button %s \"%s\" in %s\n", button, caption,
                     qPrintable(window->objectName()));
        std::_Exit(2);
    }
    b->click();
}

void poll()
{
    switch (g_step) {
    case Step::Login:
        if (QWidget *login = shownWindow("frmLogin")) {
            for (const char *box : {"Text1", "txtPassword"})
                if (auto *edit = login->findChild<QLineEdit *>(QString::fromLatin1(box)))
                    edit->clear();
            press(login, "cmdOK", "Вход");
            g_step = Step::Menu;
        }
        break;
    case Step::Menu:
        if (QWidget *menu = shownWindow("MnuBook")) {
            press(menu, "Command3", "Выход");
            g_step = Step::Closing;
        }
        break;
    case Step::Closing:
        if (shownWindow("FormLoad1"))
            g_step = Step::Done;
        break;
    case Step::Done:
        break;
    }
}

// A run that ended anywhere else than through the closing window is a failure.
void checkTheRoad()
{
    if (g_step == Step::Done)
        return;
    std::fprintf(stderr, "start-login-exit: the program ended before the closing window (step %d)\n",
                 int(g_step));
    std::_Exit(3);
}

void drive()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, timer, poll);
    timer->start(100);
    qAddPostRoutine(checkTheRoad);
    // The whole run takes seconds, under valgrind too: one that stalls (a window that never
    // came, a box that waits for an answer) fails within four minutes.
    QTimer::singleShot(240000, QCoreApplication::instance(), [] {
        std::fprintf(stderr, "start-login-exit: the run stalled (step %d)\n", int(g_step));
        std::_Exit(4);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(drive)
