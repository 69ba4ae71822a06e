/*
 * Keeps one shared state: now() gives the pinned moment from set() until reset(), and beep()
 * always adds to the count but sounds only while counting is off.
 */
#include "platform/Clock.h"

#include <QApplication>

namespace platform {

namespace {
struct ClockState {
    bool pinned = false;
    QDateTime moment;
    bool counting = false;
    int beeps = 0;
};
ClockState &state()
{
    static ClockState s;
    return s;
}
} // namespace

QDateTime now()
{
    const ClockState &s = state();
    return s.pinned ? s.moment : QDateTime::currentDateTime();
}

void beep()
{
    ClockState &s = state();
    // Counted even when it sounds, so beepCount() includes beeps made before countBeeps(true),
    // until resetBeeps().
    ++s.beeps;
    if (!s.counting)
        QApplication::beep();
}

namespace clock_test {
void set(const QDateTime &moment)
{
    state().pinned = true;
    state().moment = moment;
}
void reset() { state().pinned = false; }
void countBeeps(bool on) { state().counting = on; }
int beepCount() { return state().beeps; }
void resetBeeps() { state().beeps = 0; }
} // namespace clock_test

} // namespace platform
