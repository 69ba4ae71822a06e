#include "notepad/FindRule.h"

#include <QtAlgorithms>

#include <algorithm>
#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace notepad {

QString upperEachChar(QStringView text)
{
    QString upper(text.size(), Qt::Uninitialized);
    QChar *out = upper.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = text[i].toUpper();
    return upper;
}

namespace {

// The characters whose upper case is the search text's first character, and those of
// its second: a scan looks for a pair of these before it compares the rest, so it
// upper-cases only where a match may begin. Where the first character has few such
// characters, the scan tests eight characters at a time.
class FirstChars
{
public:
    explicit FirstChars(QStringView upperNeedle)
        : m_pair(upperNeedle.size() > 1)
    {
        m_first.fill(0);
        m_second.fill(0);
        const char16_t first = upperNeedle.at(0).unicode();
        const char16_t second = m_pair ? upperNeedle.at(1).unicode() : 0;
        std::array<char16_t, kLanes> firsts {};
        int count = 0;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const char32_t upper = QChar::toUpper(c);
            if (upper == first) {
                m_first[c >> 6] |= quint64(1) << (c & 63);
                if (count++ < kLanes)
                    firsts[std::size_t(count - 1)] = char16_t(c);
            }
            if (m_pair && upper == second)
                m_second[c >> 6] |= quint64(1) << (c & 63);
        }
#ifdef __SSE2__
        m_lanes = count <= kLanes ? count : 0;
        for (int j = 0; j < m_lanes; ++j)
            m_lane[j] = _mm_set1_epi16(short(firsts[std::size_t(j)]));
#endif
    }

    // The first position from `at` on (before `size`) that holds a first character;
    // `size` when there is none.
    qsizetype next(const char16_t *chars, qsizetype at, qsizetype size) const
    {
#ifdef __SSE2__
        if (m_lanes > 0) {
            for (; at + 8 <= size; at += 8) {
                if (const int mask = laneMask(chars + at))
                    return at + qCountTrailingZeroBits(uint(mask)) / 2;
            }
        }
#endif
        for (; at < size; ++at)
            if (has(m_first, chars[at]))
                return at;
        return size;
    }
    // The last position from `at` down that holds a first character; -1 when there is none.
    qsizetype previous(const char16_t *chars, qsizetype at) const
    {
#ifdef __SSE2__
        if (m_lanes > 0) {
            for (; at >= 7; at -= 8) {
                if (const int mask = laneMask(chars + at - 7))
                    return at - 7 + (31 - qCountLeadingZeroBits(uint(mask))) / 2;
            }
        }
#endif
        for (; at >= 0; --at)
            if (has(m_first, chars[at]))
                return at;
        return -1;
    }
    // Whether the second character after a first one at `at` may follow it (`size`
    // characters; a second character beyond them is left to the full comparison).
    bool secondMayFollow(const char16_t *chars, qsizetype at, qsizetype size) const
    {
        return !m_pair || at + 1 == size || has(m_second, chars[at + 1]);
    }

private:
    static constexpr int kLanes = 4;
    using Bits = std::array<quint64, 0x10000 / 64>;
    static bool has(const Bits &bits, char16_t c) { return (bits[c >> 6] >> (c & 63)) & 1; }
#ifdef __SSE2__
    // Two bits for each of the eight characters at p that is a first character.
    int laneMask(const char16_t *p) const
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_cmpeq_epi16(x, m_lane[0]);
        for (int j = 1; j < m_lanes; ++j)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(x, m_lane[j]));
        return _mm_movemask_epi8(hits);
    }
    __m128i m_lane[kLanes];
    int m_lanes = 0;
#endif
    Bits m_first;
    Bits m_second;
    bool m_pair;
};

// Compares the upper-cased search text with the text from a position on, reading the
// copy's pieces in place.
class Matcher
{
public:
    Matcher(const TextCopy &text, QStringView upperNeedle)
        : m_text(text), m_needle(upperNeedle)
    {
    }
    // Whether the search text stands at `at` (in piece `piece`, at `offset` in it) and
    // begins and ends on whole characters.
    bool at(qint64 at, int piece, qsizetype offset) const
    {
        QStringView p = m_text.piece(piece);
        for (const QChar c : m_needle) {
            while (offset == p.size()) {
                p = m_text.piece(++piece);
                offset = 0;
            }
            if (p[offset++].toUpper() != c)
                return false;
        }
        return !m_text.splitsCharacter(at) && !m_text.splitsCharacter(at + m_needle.size());
    }

private:
    const TextCopy &m_text;
    QStringView m_needle;
};

} // namespace

qint64 FindRule::startPosition(const FindState &state, qint64 caret)
{
    qint64 step = caret == state.lastFindPosition ? 1 : 0;
    if (state.firstFind)
        step = 0;
    return caret + step;
}

std::optional<qint64> FindRule::find(const TextCopy &text, QStringView needle, qint64 from, bool down)
{
    const QString upperNeedle = upperEachChar(needle);
    const qint64 length = text.size();
    const qsizetype n = upperNeedle.size();
    // Down: occurrences that begin at `from` or later; none from the end on.
    // Up: occurrences that begin at `from` - 2 or earlier.
    const qint64 first = down ? from : from - 2;
    if (first < 0 || (down && first >= length))
        return std::nullopt;
    if (n == 0)
        return first <= length ? std::optional<qint64>(first) : std::nullopt;
    const qint64 last = length - n; // the last start that leaves room for the search text
    if (last < 0 || (down && first > last))
        return std::nullopt;

    const FirstChars starts(upperNeedle);
    const Matcher matches(text, upperNeedle);
    if (down) {
        for (int i = text.pieceAt(first); i < text.pieceCount(); ++i) {
            const qint64 base = text.pieceStart(i);
            if (base > last)
                break;
            const QStringView p = text.piece(i);
            const char16_t *chars = p.utf16();
            const qsizetype end = qsizetype(std::min<qint64>(p.size(), last - base + 1));
            for (qsizetype at = starts.next(chars, qsizetype(std::max<qint64>(0, first - base)), end); at < end;
                 at = starts.next(chars, at + 1, end)) {
                if (starts.secondMayFollow(chars, at, p.size()) && matches.at(base + at, i, at))
                    return base + at;
            }
        }
    } else {
        const qint64 start = std::min(first, last);
        for (int i = text.pieceAt(start); i >= 0; --i) {
            const qint64 base = text.pieceStart(i);
            const QStringView p = text.piece(i);
            const char16_t *chars = p.utf16();
            for (qsizetype at = starts.previous(chars, qsizetype(std::min<qint64>(start - base, p.size() - 1))); at >= 0;
                 at = starts.previous(chars, at - 1)) {
                if (starts.secondMayFollow(chars, at, p.size()) && matches.at(base + at, i, at))
                    return base + at;
            }
        }
    }
    return std::nullopt;
}

std::optional<qint64> FindRule::next(FindState &state, const TextCopy &text, qint64 caret)
{
    const qint64 from = startPosition(state, caret);
    const auto found = find(text, state.findText, from, state.findDirection == 1);
    state.lastFindPosition = found ? *found : caret;
    state.firstFind = false;
    return found;
}

} // namespace notepad
