#include "app/Windows.h"

#include "platform/Forms.h"
#include "platform/Settings.h"

// --- window headers (one include per window) ---
#include "calculator/Form5.h"
#include "shell/MnuBook.h"
#include "shell/Help2.h"
#include "shell/Help3.h"
#include "shell/About.h"
#include "shell/Help.h"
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
    add<Form5>("Form5");
    add<shell::MnuBook>("MnuBook");
    add<shell::Help2>("Help2");
    add<shell::Help3>("Help3");
    add<shell::About>("About");
    add<shell::Help>("Help");
    // --- end of windows ---
}

} // namespace app
