#pragma once
// What the tests of the main menu and the information windows share: the shell's windows
// registered with stand-in tools, a set clock, counted beeps, answered boxes, and the end
// of the program observed instead of carried out.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "shell/About.h"
#include "shell/FormLoad1.h"
#include "shell/Help.h"
#include "shell/Help2.h"
#include "shell/Help3.h"
#include "shell/MnuBook.h"

#include <QtTest>

namespace fixture {

// A tool window: it goes back to the menu the way every tool does, and notes whether the
// menu was still visible when it was shown (show first, then hide).
class Tool : public platform::Form
{
public:
    explicit Tool(const QString &name) : Form(name)
    {
        setWindowTitle(name);
        setClientTwips(3000, 2000);
    }
    void back() { platform::backToMainMenu(this); }
    bool menuVisibleAtShow = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        const auto *menu = platform::forms().loaded(QStringLiteral("MnuBook"));
        menuVisibleAtShow = menu && menu->isVisible();
        Form::showEvent(event);
    }
};

// The tools built so far; "Form5" stands for one whose window is not in the list yet.
inline const QStringList &toolNames()
{
    static const QStringList names{QStringLiteral("Form1"), QStringLiteral("Form2"), QStringLiteral("Form3"),
                                   QStringLiteral("frmMDI"), QStringLiteral("Form6")};
    return names;
}

inline void registerWindows()
{
    auto &f = platform::forms();
    f.setMainMenu(QString::fromLatin1(shell::MnuBook::kName));
    f.registerForm(QStringLiteral("MnuBook"), [] { return new shell::MnuBook(); });
    f.registerForm(QStringLiteral("Help2"), [] { return new shell::Help2(); });
    f.registerForm(QStringLiteral("Help3"), [] { return new shell::Help3(); });
    f.registerForm(QStringLiteral("About"), [] { return new shell::About(); });
    f.registerForm(QStringLiteral("Help"), [] { return new shell::Help(); });
    f.registerForm(QStringLiteral("FormLoad1"), [] { return new shell::FormLoad1(); });
    f.registerForm(QStringLiteral("Form4"), [] { return new Tool(QStringLiteral("Form4")); });
    for (const QString &name : toolNames())
        f.registerForm(name, [name] { return new Tool(name); });
}

// Resets the run before each test: no window loaded, no state, the clock at `at`.
class Run
{
public:
    bool ended = false;

    void start(const QDateTime &at)
    {
        platform::forms().resetForTests();
        platform::forms().setEndHandler([this] { ended = true; });
        ended = false;
        platform::dialogs_test::enable();
        platform::dialogs_test::reset();
        platform::clock_test::set(at);
        platform::clock_test::countBeeps(true);
        platform::clock_test::resetBeeps();
    }
    void finish()
    {
        platform::forms().resetForTests();
        platform::clock_test::reset();
        platform::dialogs_test::reset();
    }
};

inline shell::MnuBook *showMenu(bool stopTimer = true)
{
    platform::forms().show(QStringLiteral("MnuBook"));
    auto *menu = platform::forms().get<shell::MnuBook>(QStringLiteral("MnuBook"));
    // Tests tick the clock themselves unless they watch the real timer.
    if (stopTimer)
        menu->Timer1->stop();
    return menu;
}

inline Tool *tool(const QString &name)
{
    return dynamic_cast<Tool *>(platform::forms().loaded(name));
}

inline void click(QWidget *widget, QPoint at = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace fixture
