#include "notepad/FindRule.h"

#include <algorithm>

namespace notepad {

qint64 LineSource::length() const
{
    const int last = lineCount() - 1;
    return lineStart(last) + lineText(last).size() + lineBreak(last).size();
}

// --- StringLines -------------------------------------------------------------

StringLines::StringLines(const QString &text)
    : m_text(text)
{
    qint64 start = 0;
    const qint64 n = text.size();
    for (qint64 i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        m_starts.append(start);
        m_lengths.append(i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    m_starts.append(start);
    m_lengths.append(n - start);
}

QString StringLines::lineText(int line) const
{
    return m_text.mid(m_starts.at(line), m_lengths.at(line));
}

QString StringLines::lineBreak(int line) const
{
    const qint64 end = m_starts.at(line) + m_lengths.at(line);
    const qint64 next = line + 1 < m_starts.size() ? m_starts.at(line + 1) : m_text.size();
    return m_text.mid(end, next - end);
}

int StringLines::lineAt(qint64 pos) const
{
    const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), pos);
    return std::max(0, int(it - m_starts.cbegin()) - 1);
}

// --- the rule ------------------------------------------------------------------

QString upperEachChar(QStringView text)
{
    QString upper(text.size(), Qt::Uninitialized);
    QChar *out = upper.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = text[i].toUpper();
    return upper;
}

namespace {

// Whether `upperNeedle` stands at `at` in `hay`, comparing upper-cased characters.
bool matchesAt(QStringView hay, qsizetype at, QStringView upperNeedle)
{
    for (qsizetype k = 0; k < upperNeedle.size(); ++k)
        if (hay[at + k].toUpper() != upperNeedle[k])
            return false;
    return true;
}

// The characters whose upper case is the search text's first character: a scan looks
// for these before it compares the rest, so it upper-cases only where a match may begin.
class FirstChars
{
public:
    explicit FirstChars(QChar upper)
    {
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar::toUpper(c) == upper.unicode())
                m_chars.append(char16_t(c));
    }
    bool contains(QChar c) const
    {
        for (char16_t v : m_chars)
            if (v == c.unicode())
                return true;
        return false;
    }

private:
    QList<char16_t> m_chars;
};

// Reads characters of a line source by position, keeping the line it read last.
class CharReader
{
public:
    explicit CharReader(const LineSource &text)
        : m_text(text)
    {
    }
    QChar at(qint64 pos)
    {
        if (m_line < 0 || pos < m_start || pos >= m_start + m_chars.size()) {
            m_line = m_text.lineAt(pos);
            m_start = m_text.lineStart(m_line);
            m_chars = m_text.lineText(m_line) + m_text.lineBreak(m_line);
        }
        return m_chars.at(pos - m_start);
    }

private:
    const LineSource &m_text;
    int m_line = -1;
    qint64 m_start = 0;
    QString m_chars;
};

// A search text that holds a line break can match across lines: compare character by
// character through the reader. Such a search is rare (the find box holds one line).
std::optional<qint64> findAcrossLines(const LineSource &text, QStringView upperNeedle, qint64 from,
                                      bool down)
{
    const qint64 last = text.length() - upperNeedle.size(); // the last start that fits
    CharReader reader(text);
    auto matches = [&](qint64 at) {
        for (qsizetype k = 0; k < upperNeedle.size(); ++k)
            if (reader.at(at + k).toUpper() != upperNeedle[k])
                return false;
        return true;
    };
    if (down) {
        for (qint64 at = from; at <= last; ++at)
            if (matches(at))
                return at;
    } else {
        for (qint64 at = std::min(from, last); at >= 0; --at)
            if (matches(at))
                return at;
    }
    return std::nullopt;
}

} // namespace

qint64 FindRule::startPosition(const FindState &state, qint64 caret)
{
    qint64 step = caret == state.lastFindPosition ? 1 : 0;
    if (state.firstFind)
        step = 0;
    return caret + step;
}

std::optional<qint64> FindRule::find(const LineSource &text, QStringView needle, qint64 from, bool down)
{
    const QString upperNeedle = upperEachChar(needle);
    const qint64 length = text.length();
    const qsizetype n = upperNeedle.size();
    // Down: occurrences that begin at `from` or later; none from the end on.
    // Up: occurrences that begin at `from` - 2 or earlier.
    const qint64 first = down ? from : from - 2;
    if (first < 0 || (down && first >= length))
        return std::nullopt;
    if (n == 0)
        return first <= length ? std::optional<qint64>(first) : std::nullopt;
    if (upperNeedle.contains(u'\r') || upperNeedle.contains(u'\n'))
        return findAcrossLines(text, upperNeedle, first, down);

    // Without a break in the search text an occurrence lies inside one line's text.
    const FirstChars starts(upperNeedle.at(0));
    auto matchesLine = [&](QStringView hay, qsizetype at) {
        return starts.contains(hay[at]) && matchesAt(hay, at, upperNeedle);
    };
    const int lines = text.lineCount();
    int line = text.lineAt(first);
    qint64 offset = first - text.lineStart(line);
    if (down) {
        for (; line < lines; ++line, offset = 0) {
            const QString hay = text.lineText(line);
            for (qsizetype at = offset; at + n <= hay.size(); ++at)
                if (matchesLine(hay, at))
                    return text.lineStart(line) + at;
        }
    } else {
        for (bool firstLine = true; line >= 0; --line, firstLine = false) {
            const QString hay = text.lineText(line);
            qsizetype at = hay.size() - n;
            if (firstLine)
                at = std::min<qint64>(at, offset);
            for (; at >= 0; --at)
                if (matchesLine(hay, at))
                    return text.lineStart(line) + at;
        }
    }
    return std::nullopt;
}

std::optional<qint64> FindRule::next(FindState &state, const LineSource &text, qint64 caret)
{
    const qint64 from = startPosition(state, caret);
    const auto found = find(text, state.findText, from, state.findDirection == 1);
    state.lastFindPosition = found ? *found : caret;
    state.firstFind = false;
    return found;
}

} // namespace notepad
