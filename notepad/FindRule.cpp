#include "notepad/FindRule.h"

#include <algorithm>
#include <array>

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
// upper-cases only where a match may begin.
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
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            const char32_t upper = QChar::toUpper(c);
            if (upper == first)
                m_first[c >> 6] |= quint64(1) << (c & 63);
            if (m_pair && upper == second)
                m_second[c >> 6] |= quint64(1) << (c & 63);
        }
    }
    // Whether an occurrence may begin at `at` of `chars` (`size` characters; a second
    // character beyond them is left to the full comparison).
    bool mayBeginAt(const char16_t *chars, qsizetype at, qsizetype size) const
    {
        return has(m_first, chars[at]) && (!m_pair || at + 1 == size || has(m_second, chars[at + 1]));
    }

private:
    using Bits = std::array<quint64, 0x10000 / 64>;
    static bool has(const Bits &bits, char16_t c) { return (bits[c >> 6] >> (c & 63)) & 1; }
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
            for (qsizetype at = qsizetype(std::max<qint64>(0, first - base)); at < end; ++at)
                if (starts.mayBeginAt(chars, at, p.size()) && matches.at(base + at, i, at))
                    return base + at;
        }
    } else {
        const qint64 start = std::min(first, last);
        for (int i = text.pieceAt(start); i >= 0; --i) {
            const qint64 base = text.pieceStart(i);
            const QStringView p = text.piece(i);
            const char16_t *chars = p.utf16();
            for (qsizetype at = qsizetype(std::min<qint64>(start - base, p.size() - 1)); at >= 0; --at)
                if (starts.mayBeginAt(chars, at, p.size()) && matches.at(base + at, i, at))
                    return base + at;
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
