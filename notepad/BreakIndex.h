#pragma once
// The kind of every line break of a document, one entry per line (block): the break
// that ends the line before it. Counts the CR LF breaks before any line in
// logarithmic time, so that positions which count a CR LF break as two characters
// convert without walking the document. Lines are kept in chunks; a Fenwick tree
// over the chunks sums their sizes and their CR LF breaks.
#include <QStringView>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace notepad {

enum class Break : std::uint8_t { None, CrLf, Lf, Cr };

// The characters of a line break of this kind ("" for None).
QStringView breakChars(Break kind);

// Characters that the editor takes as a paragraph break of its own.
inline bool isEditorBreak(char16_t c)
{
    return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// The characters that begin a line in the editor: CR and LF (a CR LF counts once), the
// breaks of the editor's own, and the line separator, which breaks a line inside its
// block and costs about as much as a block.
inline bool isLineChar(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || isEditorBreak(c);
}

// Every character for which isLineChar() holds, CR and LF first.
inline const std::vector<char16_t> &lineChars()
{
    static const std::vector<char16_t> chars = [] {
        std::vector<char16_t> out {u'\r', u'\n'};
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (isLineChar(char16_t(c)) && c != u'\r' && c != u'\n')
                out.push_back(char16_t(c));
        }
        return out;
    }();
    return chars;
}

class BreakIndex
{
public:
    BreakIndex();

    // One entry per line: kinds[i] is the break before line i (kinds[0] is None).
    void reset(const std::vector<Break> &kinds);

    int size() const { return m_size; }
    Break at(int line) const;
    void set(int line, Break kind);
    // Inserts n entries before `line` (line == size() appends).
    void insert(int line, const Break *kinds, int n);
    void erase(int line, int n);
    // The n entries from `line` on.
    std::vector<Break> slice(int line, int n) const;

    // CR LF breaks before the start of `line` (0 <= line < size()).
    qint64 crlfBefore(int line) const;
    qint64 crlfTotal() const { return m_crlfTotal; }

private:
    struct Chunk {
        std::vector<Break> kinds;
        int crlf = 0;
    };
    // The chunk holding `line` and the line's offset in it.
    void locate(int line, int *chunk, int *offset) const;
    void rebuildTree();
    void addToTree(int chunk, int sizeDelta, int crlfDelta);

    std::vector<Chunk> m_chunks;
    std::vector<qint64> m_sizeTree; // Fenwick trees, 1-based
    std::vector<qint64> m_crlfTree;
    int m_size = 0;
    qint64 m_crlfTotal = 0;
};

} // namespace notepad
