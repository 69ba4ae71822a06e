/*
 * Keeps the program's characters in a vector of string pieces with a parallel vector of their
 * start positions, so a position is found by binary search and an edit moves only the pieces it
 * spans. Loading fills pieces to the set size through appendPlain; replace edits in place, then
 * rebuilds the touched range and recomputes starts from its first piece. follow turns an editor
 * change into replace calls, reading the changed text in slices.
 */
#include "notepad/TextCopy.h"

#include "platform/FreshMemory.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace notepad {

namespace {

// How much of a large change is read from the editor at a time.
constexpr int kFollowSlice = 1 << 20;

} // namespace

// A size below one is raised to one: at zero, appendPlain would take no character on any turn and
// never finish.
TextCopy::TextCopy(qsizetype pieceSize)
    : m_pieceSize(qMax(qsizetype(1), pieceSize))
{
    clear();
}

TextCopy::TextCopy(QStringView text, qsizetype pieceSize)
    : TextCopy(pieceSize)
{
    appendPlain(text);
}

void TextCopy::clear()
{
    m_pieces.assign(1, QString());
    m_starts.assign(1, 0);
    m_size = 0;
}

int TextCopy::pieceAt(qint64 pos) const
{
    // The last start not above pos marks its piece: starts {0, 4, 9} with pos 4 give piece 1; a
    // negative pos gives -1, raised to 0.
    const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), pos);
    return qMax(0, int(it - m_starts.cbegin()) - 1);
}

QChar TextCopy::at(qint64 pos) const
{
    const int i = pieceAt(pos);
    return m_pieces[std::size_t(i)].at(pos - m_starts[std::size_t(i)]);
}

QString TextCopy::mid(qint64 pos, qint64 n) const
{
    pos = qBound(qint64(0), pos, m_size);
    n = qBound(qint64(0), n, m_size - pos);
    QString out;
    out.reserve(n);
    for (int i = pieceAt(pos); n > 0; ++i) {
        const QStringView p = piece(i);
        const qsizetype from = pos - pieceStart(i);
        const qsizetype take = qMin(qint64(p.size() - from), n);
        out += p.sliced(from, take);
        pos += take;
        n -= take;
    }
    return out;
}

bool TextCopy::splitsCharacter(qint64 pos) const
{
    if (pos <= 0 || pos >= m_size)
        return false;
    const QChar before = at(pos - 1);
    const QChar after = at(pos);
    return (before == u'\r' && after == u'\n') || (before.isHighSurrogate() && after.isLowSurrogate());
}

void TextCopy::appendPlain(QStringView text)
{
    while (!text.isEmpty()) {
        if (m_pieces.back().size() >= m_pieceSize) {
            m_starts.push_back(m_size);
            m_pieces.emplace_back();
        }
        QString &last = m_pieces.back();
        if (last.isEmpty()) {
            last.reserve(m_pieceSize);
            platform::mapForWriting(last.data(), std::size_t(m_pieceSize) * sizeof(QChar));
        }
        // take fills the last piece up to the piece size: with size 4, a last piece of 3 and 6
        // characters to add, 1 goes in, then a new piece takes 4 and another 1.
        const qsizetype take = qMin(text.size(), m_pieceSize - last.size());
        last += text.first(take);
        m_size += take;
        text = text.sliced(take);
    }
}

void TextCopy::append(QStringView text, QStringView editorBreak)
{
    qsizetype from = 0;
    // Each character the editor takes as a break of its own is written as editorBreak; the runs
    // between them go in unchanged.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEditorBreak(text[i].unicode()))
            continue;
        appendPlain(text.sliced(from, i - from));
        appendPlain(editorBreak);
        from = i + 1;
    }
    appendPlain(text.sliced(from));
}

void TextCopy::replace(qint64 at, qint64 removed, QStringView added)
{
    at = qBound(qint64(0), at, m_size);
    removed = qBound(qint64(0), removed, m_size - at);
    if (removed == 0 && added.isEmpty())
        return;
    const std::size_t first = std::size_t(pieceAt(at));
    const qsizetype offset = at - m_starts[first];

    // Out with the removed characters, piece by piece from `first`.
    std::size_t last = first;
    // The loop stops on the piece where the removal finished, so last ends the touched range; with
    // nothing removed it stays at first. Size 4, pieces "abcd" "efgh", at 2, removed 4: last is 1.
    for (qint64 left = removed, from = offset; left > 0; ++last, from = 0) {
        QString &p = m_pieces[last];
        const qsizetype take = qsizetype(qMin(qint64(p.size() - from), left));
        p.remove(from, take);
        left -= take;
        if (left == 0)
            break;
    }

    // In with the added ones: into the piece, or as pieces of their own when they are many.
    std::vector<QString> made;
    if (added.size() <= m_pieceSize) {
        m_pieces[first].insert(offset, added);
    } else {
        QString &p = m_pieces[first];
        // A large insert splits the piece at offset: its head stays, the added text follows in
        // pieces of the piece size, then its tail.
        QString tail = p.sliced(offset);
        p.truncate(offset);
        for (qsizetype i = 0; i < added.size(); i += m_pieceSize)
            made.push_back(added.sliced(i, qMin(m_pieceSize, added.size() - i)).toString());
        made.push_back(std::move(tail));
    }

    // Pieces made, emptied or grown too big between `first` and `last`.
    std::vector<QString> pieces;
    for (std::size_t i = first; i <= last; ++i) {
        pieces.push_back(std::move(m_pieces[i]));
        if (i == first)
            std::move(made.begin(), made.end(), std::back_inserter(pieces));
    }
    std::vector<QString> kept;
    for (QString &p : pieces) {
        // A piece past twice the piece size is cut into pieces of that size, and a piece emptied
        // by the removal is dropped: size 4 and a piece of 9 give 4, 4 and 1.
        if (p.size() > 2 * m_pieceSize) {
            for (qsizetype i = 0; i < p.size(); i += m_pieceSize)
                kept.emplace_back(p.sliced(i, qMin(m_pieceSize, p.size() - i)));
        } else if (!p.isEmpty()) {
            kept.push_back(std::move(p));
        }
    }
    const auto begin = m_pieces.begin() + qsizetype(first);
    m_pieces.erase(begin, begin + qsizetype(last - first + 1));
    m_pieces.insert(m_pieces.begin() + qsizetype(first), std::make_move_iterator(kept.begin()),
                    std::make_move_iterator(kept.end()));
    if (m_pieces.empty())
        m_pieces.emplace_back();
    m_size += qint64(added.size()) - removed;
    restart(first);
}

void TextCopy::restart(std::size_t from)
{
    // from is clamped because an edit can leave fewer pieces than first + 1.
    from = std::min(from, m_pieces.size() - 1);
    m_starts.resize(m_pieces.size());
    qint64 start = from == 0 ? 0 : m_starts[from - 1] + m_pieces[from - 1].size();
    for (std::size_t i = from; i < m_pieces.size(); ++i) {
        m_starts[i] = start;
        start += m_pieces[i].size();
    }
}

void TextCopy::follow(const QTextDocument &doc, const BreakIndex &breaks, int position, int charsRemoved,
                      int charsAdded, qint64 removedCrLf)
{
    // The document may count its closing paragraph separator in a change; it is no
    // character of the text.
    const int length = doc.characterCount() - 1;
    // A change over a 2-character text reported as position 0 with 3 added gives excess 1: end
    // becomes 2 and one fewer character counts as removed.
    const int excess = qMax(0, position + charsAdded - length);
    const int end = position + charsAdded - excess;
    charsRemoved = qMax(0, charsRemoved - excess);

    const QTextBlock block = doc.findBlock(position);
    int line = block.blockNumber();
    // Editor positions count each break as one character; adding the CR LF breaks of earlier lines
    // gives the program position, so 10 with two such breaks before becomes 12.
    qint64 at = position + breaks.crlfBefore(line);
    qint64 removed = charsRemoved + removedCrLf;
    QTextCursor cursor(block);
    QString added;
    // At most kFollowSlice editor characters are read per turn; the first turn also does the
    // removal, and runs even when nothing was added.
    for (int from = position; from < end || removed > 0;) {
        const int to = qMin(end, from + kFollowSlice);
        added.clear();
        if (to > from) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            const QString editor = cursor.selectedText();
            qsizetype done = 0;
            for (qsizetype i = 0; i < editor.size(); ++i) {
                if (!isEditorBreak(editor.at(i).unicode()))
                    continue;
                added += QStringView(editor).sliced(done, i - done);
                // An editor break takes the characters of the kind the index holds for the next
                // line, and line moves on with it.
                added += breakChars(breaks.at(++line));
                done = i + 1;
            }
            added += QStringView(editor).sliced(done);
        }
        replace(at, removed, added);
        at += added.size();
        removed = 0;
        from = to;
    }
}

} // namespace notepad
