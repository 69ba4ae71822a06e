#pragma once
// libsodium, started once for the whole program.

namespace platform {

// Whether libsodium started (it is started on the first call); nothing of it may be used
// when it did not.
bool sodiumReady();

} // namespace platform
