/*
 * Decodes a file's bytes into pieces that end after line breaks, recording each break's kind and
 * filling a search copy. first() makes the opening piece on the caller's thread. start() then
 * either launches a worker that keeps up to m_ahead pieces queued, or leaves take() to make each
 * piece itself. The deque and the m_made and m_stop flags pass between the threads under m_mutex,
 * with m_cv waking either side.
 */
#include "notepad/LoadAhead.h"

#include "notepad/DocumentFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace notepad {

LoadAhead::LoadAhead(QByteArray bytes, std::shared_ptr<const CodePage> codePage)
    : m_bytes(std::move(bytes)), m_codePage(std::move(codePage))
{
}

LoadAhead::~LoadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        // The worker sees m_stop at its next wait, after finishing any piece under way, so the
        // join returns.
        m_stop = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

LoadPiece LoadAhead::first(qsizetype size)
{
    LoadPiece piece = make(size);
    // When the first piece covers the file, m_made is set and start() launches no worker.
    m_made = m_next >= m_bytes.size();
    return piece;
}

void LoadAhead::start(qsizetype size, int ahead, bool ownThread)
{
    m_ahead = std::size_t(qMax(1, ahead));
    m_size = size;
    m_here = !ownThread;
    if (m_made || m_here)
        return;
    try {
        m_thread = std::thread([this, size] { run(size); });
    } catch (const std::system_error &) {
        m_here = true; // no thread to be had: the taker makes each piece itself
    }
}

void LoadAhead::run(qsizetype size)
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Waits while m_ahead pieces are queued; take() wakes it after popping one.
            m_cv.wait(lock, [this] { return m_stop || m_ready.size() < m_ahead; });
            if (m_stop)
                return;
        }
        LoadPiece piece = make(size);
        const bool last = m_next >= m_bytes.size();
        {
            const std::lock_guard lock(m_mutex);
            m_ready.push_back(std::move(piece));
            // m_made is set in the same locked step that queues the last piece, so take() never
            // sees the end before that piece.
            m_made = last;
        }
        m_cv.notify_all();
        if (last)
            return;
    }
}

std::optional<LoadPiece> LoadAhead::take()
{
    if (m_here) {
        if (m_made)
            return std::nullopt;
        LoadPiece piece = make(m_size);
        m_made = m_next >= m_bytes.size();
        return piece;
    }
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return !m_ready.empty() || m_made; });
    // An empty queue here means m_made is set: every piece is gone.
    if (m_ready.empty())
        return std::nullopt;
    LoadPiece piece = std::move(m_ready.front());
    m_ready.pop_front();
    lock.unlock();
    m_cv.notify_all();
    return piece;
}

bool LoadAhead::whole() const
{
    const std::lock_guard lock(m_mutex);
    return m_made && m_ready.empty();
}

TextCopy LoadAhead::takeCopy()
{
    // Joining first keeps the worker from appending to m_copy while it is moved out.
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_copy);
}

qsizetype LoadAhead::pieceEnd(qsizetype size) const
{
    // A piece ends after a line break (never between the CR and the LF of one) or at
    // the end of the file; a code page whose breaks cannot be told in bytes is read
    // whole. The last byte of each break sorts out most places at once.
    const std::vector<QByteArray> &breaks = m_codePage->breakBytes();
    if (breaks.empty())
        return m_bytes.size();
    // last marks each byte that ends some break, so breakBefore does the full comparisons only
    // after such a byte.
    std::array<bool, 256> last {};
    for (const QByteArray &b : breaks)
        last[uchar(b.back())] = true;
    const char *data = m_bytes.constData();
    const qsizetype total = m_bytes.size();
    const qsizetype next = m_next;
    const auto endsWith = [data, next](qsizetype i, const QByteArray &b) {
        // A break counts only if it starts at or after m_next, so no match reaches into the bytes
        // of an earlier piece.
        return i - b.size() >= next && std::memcmp(data + i - b.size(), b.constData(), size_t(b.size())) == 0;
    };
    const auto breakBefore = [&](qsizetype i) {
        return last[uchar(data[i - 1])]
               && std::any_of(breaks.cbegin(), breaks.cend(), [&](const QByteArray &b) { return endsWith(i, b); });
    };
    const QByteArray &cr = breaks[0];
    const QByteArray &lf = breaks[1];
    const auto lfAfterCr = [&](qsizetype i) {
        return endsWith(i, cr) && i + lf.size() <= total && QByteArrayView(data + i, lf.size()) == lf ? lf.size() : 0;
    };
    // The step is the largest multiple of the unit within size: unit 2 and size 4097 give 4096.
    return sliceEnd(total, next, size, m_codePage->breakUnit(), breakBefore, lfAfterCr);
}

LoadPiece LoadAhead::make(qsizetype size)
{
    const qsizetype end = pieceEnd(size);
    LoadPiece piece;
    bool exact = true;
    piece.text = m_codePage->decode(QByteArrayView(m_bytes).sliced(m_next, end - m_next), &exact);
    // m_warned is shared with the break warning below, so the file carries one warning, on the
    // piece that found the first problem.
    if (!exact && !m_warned) {
        m_warned = true;
        piece.warning = QStringLiteral("Some bytes of this file are not characters of the code page %1: "
                                       "saving the file would change them.")
                            .arg(m_codePage->name());
    }

    // The first break of the file sets the kind of new breaks; a character that the
    // editor takes as a break counts as one of that kind.
    const char16_t *p = reinterpret_cast<const char16_t *>(piece.text.constData());
    const qsizetype n = piece.text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        Break kind = Break::Lf;
        if (c == u'\r') {
            kind = i + 1 < n && p[i + 1] == u'\n' ? Break::CrLf : Break::Cr;
            i += kind == Break::CrLf ? 1 : 0;
        } else if (isEditorBreak(c)) {
            // An editor break before any real break counts as CrLf and then sets m_newBreak; after
            // one, it takes the file's kind.
            kind = m_lines > 1 ? m_newBreak : Break::CrLf;
            if (!m_warned) {
                m_warned = true;
                piece.warning = QStringLiteral("The character %1 in line %2 becomes a line break in the notepad: "
                                               "saving the file would change it.")
                                    .arg(DocumentFile::describeChar(piece.text, i))
                                    .arg(m_lines);
            }
        } else if (c != u'\n') {
            continue;
        }
        if (m_lines == 1)
            m_newBreak = kind;
        ++m_lines;
        piece.kinds.push_back(kind);
        // Only the file's first break sets m_newBreak: "a\nb\r\n" gives Lf, and the CrLf then
        // marks its piece odd.
        piece.odd = piece.odd || kind != m_newBreak;
    }
    piece.newBreak = m_newBreak;
    m_copy.append(piece.text, breakChars(m_newBreak));
    m_next = end;
    return piece;
}

} // namespace notepad
