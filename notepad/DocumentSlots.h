#pragma once
// The notepad's document slots: which slot is free and whether the text of its
// window has changed. Slot 0 is never used; documents live in slots 1 to n.
#include <QList>
#include <QtGlobal>

namespace notepad {

// 16-bit flags: -1 true, 0 false.
constexpr qint16 kTrue = -1;
constexpr qint16 kFalse = 0;

struct DocumentState {
    qint16 Closed = kFalse;  // -1: the slot is free (its window has been unloaded)
    qint16 Changed = kFalse; // -1: the text has changed since it was made, read or saved
};

class DocumentSlots
{
public:
    // Slot numbers are 16-bit, so there are at most this many slots.
    static constexpr int kMaxSlot = 32767;
    // What takeFreeSlot gives when every possible slot is in use.
    static constexpr qint16 kNoSlot = 0;

    // The upper bound n of the slot table (slots 0 to n); -1 before the first slot is made.
    int upperBound() const { return int(m_states.size()) - 1; }

    // Makes the table afresh with the bounds 0 to n: every flag 0.
    void reset(int n);

    // The lowest free slot, else a new slot at the end; marks it in use. kNoSlot
    // when all kMaxSlot slots are in use.
    qint16 takeFreeSlot();
    // -1 when at least one of the slots 1 to n is in use, else 0.
    qint16 anyInUse() const;

    DocumentState &operator[](int slot) { return m_states[slot]; }
    const DocumentState &operator[](int slot) const { return m_states.at(slot); }
    bool isSlot(int slot) const { return slot >= 1 && slot <= upperBound(); }

private:
    QList<DocumentState> m_states;
};

} // namespace notepad
