#pragma once
// libsodium, started once for the whole program.
#include <cstddef>

namespace platform {

// Whether libsodium started (it is started on the first call); nothing of it may be used
// when it did not.
bool sodiumReady();

// The most work that an Argon2id cost read from a database may ask for: passes, and
// memory in bytes. A damaged or tampered value asking for more would hold the program
// for minutes, so it is refused without being run. Far above what the program itself
// uses.
inline constexpr unsigned long long kMaxArgonPasses = 16;
inline constexpr std::size_t kMaxArgonMemory = std::size_t(1) << 30;

} // namespace platform
