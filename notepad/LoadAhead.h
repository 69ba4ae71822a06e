#pragma once
// A file's text made ready for the editor, piece by piece in the file's order: decoded
// in the code page, the kind of every line break found, the search copy filled. The
// first piece is made at once; the rest on a thread of their own, a few pieces ahead
// of the editor, so that the window's thread does only the editor's own work.
#include "notepad/BreakIndex.h"
#include "notepad/CodePage.h"
#include "notepad/TextCopy.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace notepad {

// Where a slice of `size` from `next` ends in a text of `total` units: after the last
// line break within the size (never between the CR and the LF of one), after the first
// break beyond it when a line is longer than the size, or at the end. A slice never
// ends inside a line, so no character is cut in two. breakBefore(i) tells whether a
// break ends just before index i, lfAfterCr(i) the length of the LF at i when that
// break is a CR (else 0); slices end only at multiples of `unit` past `next`.
template <typename BreakBefore, typename LfAfterCr>
qsizetype sliceEnd(qsizetype total, qsizetype next, qsizetype size, qsizetype unit, BreakBefore breakBefore,
                   LfAfterCr lfAfterCr)
{
    const qsizetype step = qMax(unit, size - size % unit);
    if (step >= total - next)
        return total;
    qsizetype end = next + step;
    while (end > next && !breakBefore(end))
        end -= unit;
    if (end == next) { // a line longer than the slice goes whole
        end = next + step;
        while (end < total && !breakBefore(end))
            end += unit;
        end = qMin(end, total);
    }
    if (end < total)
        end += lfAfterCr(end);
    return end;
}

// The same in the editor's text: every character for which isLineChar() holds ends a line.
inline qsizetype sliceEnd(const char16_t *data, qsizetype total, qsizetype next, qsizetype size)
{
    return sliceEnd(
        total, next, size, 1, [data](qsizetype i) { return isLineChar(data[i - 1]); },
        [data](qsizetype i) { return data[i - 1] == u'\r' && data[i] == u'\n' ? 1 : 0; });
}

// One piece of the file, made ready.
struct LoadPiece {
    QString text;                 // its characters, the breaks as read
    std::vector<Break> kinds;     // the kind of each of its breaks, in order
    Break newBreak = Break::CrLf; // the kind new breaks take, as known after it
    bool odd = false;             // one of its breaks differs from newBreak
    QString warning;              // the file's first warning, when this piece found it
};

class LoadAhead
{
public:
    LoadAhead(QByteArray bytes, std::shared_ptr<const CodePage> codePage);
    ~LoadAhead(); // stops making pieces
    LoadAhead(const LoadAhead &) = delete;
    LoadAhead &operator=(const LoadAhead &) = delete;

    // The first piece of at most about `size` bytes, made now. Only before start().
    LoadPiece first(qsizetype size);
    // Makes the rest on a thread of its own, pieces of about `size` bytes, at most
    // `ahead` of them waiting to be taken. Without a thread (`ownThread` false, or none
    // to be had) take() makes each piece itself.
    void start(qsizetype size, int ahead, bool ownThread = true);
    // The next piece, waiting while it is made; none when every piece has been taken.
    std::optional<LoadPiece> take();
    // Whether every piece has been taken.
    bool whole() const;
    // Once whole(): the search copy of the whole text.
    TextCopy takeCopy();

private:
    LoadPiece make(qsizetype size);
    qsizetype pieceEnd(qsizetype size) const;
    void run(qsizetype size);

    // The making's own state: the pieces are made one after another.
    const QByteArray m_bytes;
    const std::shared_ptr<const CodePage> m_codePage;
    qsizetype m_next = 0;    // the first byte not yet made ready
    qint64 m_lines = 1;      // lines begun so far
    Break m_newBreak = Break::CrLf;
    bool m_warned = false;
    TextCopy m_copy;

    // Shared with the taker.
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<LoadPiece> m_ready;
    std::size_t m_ahead = 1;
    qsizetype m_size = 0; // the size of the pieces after the first
    bool m_here = false;  // the pieces are made by the taker, on its own thread
    bool m_made = false; // the last piece has been made
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace notepad
