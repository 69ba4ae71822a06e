#pragma once
// The program's clock ("now") and the system beep: one call each, settable and
// countable by tests.
#include <QDateTime>

namespace platform {

QDateTime now();
void beep();

namespace clock_test {
// Pins "now" to the given moment (it does not advance by itself).
void set(const QDateTime &moment);
// Back to the system clock.
void reset();
// Beeps since the last resetBeeps(); while counting is on, no real beep sounds.
void countBeeps(bool on);
int beepCount();
void resetBeeps();
} // namespace clock_test

} // namespace platform
