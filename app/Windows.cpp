#include "app/Windows.h"

#include "platform/Forms.h"
#include "platform/Settings.h"
#include "platform/Vault.h"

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
// --- end of window headers ---

namespace app {

template <class W> static void add(const char *name)
{
    platform::forms().registerForm(QString::fromLatin1(name), [] { return new W(); });
}

void registerWindows()
{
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
    platform::settings::registerTable(platform::vault::tableSpec());
    add<shell::MnuBook>("MnuBook");
    add<shell::Help2>("Help2");
    add<shell::Help3>("Help3");
    add<shell::About>("About");
    add<shell::Help>("Help");
    add<Form5>("Form5");
    add<records::Form1>(records::Form1::kName);
    platform::settings::registerRecordSource(QString::fromLatin1(records::Form1::kName), records::Form1::defaultTable());
    add<records::Form2>(records::Form2::kName);
    platform::settings::registerRecordSource(QString::fromLatin1(records::Form2::kName), records::Form2::defaultTable());
    // The keeper's password field is stored encrypted by the vault, bound to the keeper's table.
    platform::forms().registerForm(QString::fromLatin1(records::Form6::kName), []() -> platform::Form * {
        const QString window = QString::fromLatin1(records::Form6::kName);
        return new records::Form6(platform::vault::passwordCodec(platform::settings::recordSource(window).recordSource));
    });
    platform::settings::registerRecordSource(QString::fromLatin1(records::Form6::kName), records::Form6::defaultTable());
    add<records::Form3>(records::Form3::kName);
    platform::settings::registerRecordSource(QString::fromLatin1(records::Form3::kName), records::Form3::defaultTable());
    add<records::kalend>(records::kalend::kName);
    // --- end of windows ---
}

} // namespace app
