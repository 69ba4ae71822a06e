#pragma once

namespace app {
// Registers every window of the program under its name, and the default record
// source of each data control.
void registerWindows();
} // namespace app
