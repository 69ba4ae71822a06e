#include "app/Windows.h"

#include "platform/Forms.h"
#include "platform/Settings.h"
#include "platform/Vault.h"

#include <concepts>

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
#include "records/Form1.h"
#include "records/Form2.h"
#include "records/Form3.h"
#include "records/Form6.h"
#include "records/kalend.h"
#include "notepad/frmFind.h"
#include "notepad/frmMDI.h"
// --- end of window headers ---

namespace app {

// Registers the window under its name, made by the factory (by default its plain
// constructor), with its default table when it has a data control.
template <class W> static void add(platform::Forms::Factory factory = [] { return new W(); })
{
    const QString name = QString::fromLatin1(W::kName);
    platform::forms().registerForm(name, std::move(factory));
    if constexpr (requires { { W::defaultTable() } -> std::convertible_to<platform::TableSpec>; })
        platform::settings::registerRecordSource(name, W::defaultTable());
}

void registerWindows()
{
    platform::forms().setMainMenu(QString::fromLatin1(shell::MnuBook::kName));
    // The program's list of windows; the first one is shown at start.
    // --- windows (one line per window) ---
    add<shell::FormLoad>();
    add<shell::frmLogin>();
    add<shell::HelpLogin>();
    add<shell::Form4>();
    add<shell::HelpForm4>();
    add<shell::FormLoad1>();
    platform::settings::registerTable(platform::vault::tableSpec());
    add<shell::MnuBook>();
    add<shell::Help2>();
    add<shell::Help3>();
    add<shell::About>();
    add<shell::Help>();
    add<Form5>();
    add<records::Form1>();
    add<records::Form2>();
    // The keeper stores its password field encrypted by the vault.
    platform::vault::setKeeper(QString::fromLatin1(records::Form6::kName));
    add<records::Form6>([] { return new records::Form6(platform::vault::passwordCodec(
                                 platform::settings::recordSource(QString::fromLatin1(records::Form6::kName)).recordSource)); });
    add<records::Form3>();
    add<records::kalend>();
    add<notepad::frmMDI>();
    add<notepad::frmFind>();
    // --- end of windows ---
}

} // namespace app
