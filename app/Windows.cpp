#include "app/Windows.h"

#include "platform/Forms.h"
#include "platform/Settings.h"

// --- window headers (one include per window) ---
#include "shell/FormLoad.h"
#include "shell/frmLogin.h"
#include "shell/HelpLogin.h"
#include "shell/Form4.h"
#include "shell/HelpForm4.h"
#include "shell/FormLoad1.h"
#include "shell/MnuBook.h"
#include "shell/Help2.h"
#include "shell/Help3.h"
#include "shell/About.h"
#include "shell/Help.h"
#include "calculator/Form5.h"
#include "notepad/frmMDI.h"
// --- end of window headers ---

namespace app {

template <class W> static void add(const char *name)
{
    platform::forms().registerForm(QString::fromLatin1(name), [] { return new W(); });
}

void registerWindows()
{
    platform::forms().setMainMenu(QString::fromLatin1(shell::MnuBook::kName));
    // The program's list of windows; the first one is shown at start.
    // --- windows (one line per window) ---
    add<shell::FormLoad>("FormLoad");
    add<shell::frmLogin>("frmLogin");
    add<shell::HelpLogin>("HelpLogin");
    add<shell::Form4>("Form4");
    add<shell::HelpForm4>("HelpForm4");
    add<shell::FormLoad1>("FormLoad1");
    platform::settings::registerRecordSource(
        QStringLiteral("Form4"),
        {QStringLiteral("credentials"), {QStringLiteral("userName"), QStringLiteral("pass")}, true});
    add<shell::MnuBook>("MnuBook");
    add<shell::Help2>("Help2");
    add<shell::Help3>("Help3");
    add<shell::About>("About");
    add<shell::Help>("Help");
    add<Form5>("Form5");
    add<notepad::frmMDI>(notepad::frmMDI::kName);
    // --- end of windows ---
}

} // namespace app
