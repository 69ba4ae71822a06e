#include "notepad/DocumentSlots.h"

namespace notepad {

void DocumentSlots::reset(int n)
{
    m_states = QList<DocumentState>(qMax(n + 1, 0));
}

qint16 DocumentSlots::takeFreeSlot()
{
    const int n = upperBound();
    for (int i = 1; i <= n; ++i) {
        if (m_states[i].Closed != kFalse) {
            m_states[i].Closed = kFalse;
            return qint16(i);
        }
    }
    if (n >= kMaxSlot)
        return kNoSlot;
    // No slot is free (or none is made yet): grow by one slot, in use and unchanged.
    m_states.resize(qMax(n, 0) + 2);
    return qint16(upperBound());
}

qint16 DocumentSlots::anyInUse() const
{
    for (int i = 1; i <= upperBound(); ++i)
        if (m_states[i].Closed != kTrue)
            return kTrue;
    return kFalse;
}

} // namespace notepad
