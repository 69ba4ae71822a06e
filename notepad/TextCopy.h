#pragma once
// A copy of a document's characters as the program counts them (a CR LF break as its two
// characters, a lone CR or LF as one), kept beside the editor so that the search reads
// plain memory instead of the editor's blocks. The characters live in pieces of a bounded
// size: an edit moves the characters of one piece, never the whole text, and a load
// appends without growing one large buffer.
#include "notepad/BreakIndex.h"

#include <QString>
#include <QStringView>

#include <vector>

class QTextDocument;

namespace notepad {

class TextCopy
{
public:
    // `pieceSize`: the characters a piece is filled with; edits let a piece grow to twice
    // that before it is split. Small sizes serve the tests.
    explicit TextCopy(qsizetype pieceSize = 64 * 1024);
    explicit TextCopy(QStringView text, qsizetype pieceSize = 64 * 1024);

    qint64 size() const { return m_size; }
    QChar at(qint64 pos) const;
    QString mid(qint64 pos, qint64 n) const;
    QString toString() const { return mid(0, m_size); }
    // Whether `pos` lies inside one character as the program sees it: between the CR and
    // the LF of a break, or between the two halves of a character beyond U+FFFF.
    bool splitsCharacter(qint64 pos) const;

    void clear();
    // Appends text as read from a file; a character that the editor takes as a line
    // break of its own (U+2029 and the like) stands for the break `editorBreak`.
    void append(QStringView text, QStringView editorBreak);
    // Replaces `removed` characters at `at` with `added`.
    void replace(qint64 at, qint64 removed, QStringView added);

    // Follows a change of the editor's text: `position`, `charsRemoved` and `charsAdded`
    // as the document reported them; `breaks` already describes the text after the
    // change; `removedCrLf` counts the CR LF breaks that the change took away.
    void follow(const QTextDocument &doc, const BreakIndex &breaks, int position, int charsRemoved,
                int charsAdded, qint64 removedCrLf);

    // The pieces, for a scan: piece i holds the characters from pieceStart(i) on.
    int pieceCount() const { return int(m_pieces.size()); }
    QStringView piece(int i) const { return m_pieces[std::size_t(i)]; }
    qint64 pieceStart(int i) const { return m_starts[std::size_t(i)]; }
    // The piece holding `pos`; the last piece for the end of the text.
    int pieceAt(qint64 pos) const;

private:
    void appendPlain(QStringView text);
    void restart(std::size_t from);

    qsizetype m_pieceSize;
    std::vector<QString> m_pieces; // never empty; only a lone piece may be empty
    std::vector<qint64> m_starts;
    qint64 m_size = 0;
};

} // namespace notepad
