/*
 * Keeps one line-break kind per line in a vector of chunks, with two Fenwick trees indexed by
 * chunk that sum the chunk sizes and their CR LF counts. locate() descends the size tree to a
 * line's chunk and offset, and every query and edit starts there. Edits that keep the chunks as
 * they are adjust the trees along one path with addToTree(). Edits that split or remove chunks
 * shift the chunk indices and end with rebuildTree(). m_size and m_crlfTotal are kept alongside,
 * so size() and crlfTotal() need no tree walk.
 */
#include "notepad/BreakIndex.h"

#include <algorithm>

namespace notepad {

namespace {

// reset() and the split in insert() cut chunks to this length. insert() lets a chunk grow to twice
// this before splitting it.
constexpr int kChunk = 1024;

int countCrLf(const Break *begin, const Break *end)
{
    return int(std::count(begin, end, Break::CrLf));
}

} // namespace

QStringView breakChars(Break kind)
{
    switch (kind) {
    case Break::CrLf:
        return u"\r\n";
    case Break::Lf:
        return u"\n";
    case Break::Cr:
        return u"\r";
    case Break::None:
        break;
    }
    return {};
}

BreakIndex::BreakIndex()
{
    reset({Break::None});
}

void BreakIndex::reset(const std::vector<Break> &kinds)
{
    m_chunks.clear();
    m_size = int(kinds.size());
    m_crlfTotal = 0;
    for (std::size_t i = 0; i < kinds.size(); i += kChunk) {
        Chunk c;
        c.kinds.assign(kinds.begin() + qsizetype(i), kinds.begin() + qsizetype(std::min(kinds.size(), i + kChunk)));
        c.crlf = countCrLf(c.kinds.data(), c.kinds.data() + c.kinds.size());
        m_crlfTotal += c.crlf;
        m_chunks.push_back(std::move(c));
    }
    // Empty input still leaves one empty chunk, so locate() and the trees always have a chunk to
    // point at.
    if (m_chunks.empty())
        m_chunks.emplace_back();
    rebuildTree();
}

void BreakIndex::rebuildTree()
{
    const std::size_t n = m_chunks.size();
    m_sizeTree.assign(n + 1, 0);
    m_crlfTree.assign(n + 1, 0);
    for (std::size_t i = 1; i <= n; ++i) {
        m_sizeTree[i] += qint64(m_chunks[i - 1].kinds.size());
        m_crlfTree[i] += m_chunks[i - 1].crlf;
        // ~i + 1 is -i in two's complement, so i & (~i + 1) is i's lowest set bit. Adding each
        // node into that parent builds the tree in linear time: node 3 feeds 4, and 4 feeds 8.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) {
            m_sizeTree[parent] += m_sizeTree[i];
            m_crlfTree[parent] += m_crlfTree[i];
        }
    }
}

void BreakIndex::addToTree(int chunk, int sizeDelta, int crlfDelta)
{
    const std::size_t n = m_chunks.size();
    for (std::size_t i = std::size_t(chunk) + 1; i <= n; i += i & (~i + 1)) {
        m_sizeTree[i] += sizeDelta;
        m_crlfTree[i] += crlfDelta;
    }
}

void BreakIndex::locate(int line, int *chunk, int *offset) const
{
    // Descend the size tree to the last chunk whose preceding lines number <= line.
    std::size_t pos = 0;
    qint64 rest = line;
    std::size_t step = 1;
    // step becomes the largest power of two not above the chunk count.
    while (step * 2 <= m_chunks.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (pos + step <= m_chunks.size() && m_sizeTree[pos + step] <= rest) {
            pos += step;
            rest -= m_sizeTree[pos];
        }
    }
    // pos chunks lie wholly before the line; rest is its offset in chunk pos, which
    // equals that chunk's size only when the line is one past the end.
    if (pos == m_chunks.size()) {
        pos = m_chunks.size() - 1;
        rest = qint64(m_chunks[pos].kinds.size());
    }
    *chunk = int(pos);
    *offset = int(rest);
}

Break BreakIndex::at(int line) const
{
    int c = 0;
    int off = 0;
    locate(line, &c, &off);
    return m_chunks[std::size_t(c)].kinds[std::size_t(off)];
}

void BreakIndex::set(int line, Break kind)
{
    int c = 0;
    int off = 0;
    locate(line, &c, &off);
    Chunk &chunk = m_chunks[std::size_t(c)];
    Break &entry = chunk.kinds[std::size_t(off)];
    // delta is -1, 0 or +1. Only the CR LF count changes, so the size tree is left alone.
    const int delta = int(kind == Break::CrLf) - int(entry == Break::CrLf);
    entry = kind;
    if (delta != 0) {
        chunk.crlf += delta;
        m_crlfTotal += delta;
        addToTree(c, 0, delta);
    }
}

void BreakIndex::insert(int line, const Break *kinds, int n)
{
    if (n <= 0)
        return;
    int c = 0;
    int off = 0;
    locate(line, &c, &off);
    Chunk &chunk = m_chunks[std::size_t(c)];
    chunk.kinds.insert(chunk.kinds.begin() + off, kinds, kinds + n);
    const int crlf = countCrLf(kinds, kinds + n);
    chunk.crlf += crlf;
    m_crlfTotal += crlf;
    m_size += n;
    // Example: a chunk of 2000 lines that receives 100 becomes 2100 and is split into 1024, 1024
    // and 52.
    if (chunk.kinds.size() <= std::size_t(2 * kChunk)) {
        addToTree(c, n, crlf);
        return;
    }
    // Split the grown chunk into chunks of kChunk lines.
    std::vector<Chunk> pieces;
    for (std::size_t i = 0; i < chunk.kinds.size(); i += kChunk) {
        Chunk p;
        p.kinds.assign(chunk.kinds.begin() + qsizetype(i),
                       chunk.kinds.begin() + qsizetype(std::min(chunk.kinds.size(), i + kChunk)));
        p.crlf = countCrLf(p.kinds.data(), p.kinds.data() + p.kinds.size());
        pieces.push_back(std::move(p));
    }
    // Replacing one chunk by several shifts the later chunk indices, so the trees are rebuilt
    // rather than patched.
    m_chunks.erase(m_chunks.begin() + c);
    m_chunks.insert(m_chunks.begin() + c, std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    rebuildTree();
}

void BreakIndex::erase(int line, int n)
{
    // Clamps n to the entries that exist, so a range starting at or past the end does nothing.
    n = std::min(n, m_size - line);
    if (n <= 0)
        return;
    bool chunksRemoved = false;
    int c = 0;
    int off = 0;
    locate(line, &c, &off);
    while (n > 0) {
        Chunk &chunk = m_chunks[std::size_t(c)];
        const int take = std::min(n, int(chunk.kinds.size()) - off);
        const auto first = chunk.kinds.begin() + off;
        const int crlf = countCrLf(&*first, &*first + take);
        chunk.kinds.erase(first, first + take);
        chunk.crlf -= crlf;
        m_crlfTotal -= crlf;
        m_size -= take;
        n -= take;
        // An emptied chunk is dropped unless it is the only one, so at least one chunk remains.
        // After the drop, c already names the following chunk.
        if (chunk.kinds.empty() && m_chunks.size() > 1) {
            m_chunks.erase(m_chunks.begin() + c);
            chunksRemoved = true;
        } else {
            // Once a chunk has gone, the tree indices no longer match the chunks, so updates wait
            // for the single rebuild at the end.
            if (!chunksRemoved)
                addToTree(c, -take, -crlf);
            ++c;
        }
        off = 0;
    }
    if (chunksRemoved)
        rebuildTree();
}

std::vector<Break> BreakIndex::slice(int line, int n) const
{
    std::vector<Break> out;
    n = std::min(n, m_size - line);
    if (n <= 0)
        return out;
    out.reserve(std::size_t(n));
    int c = 0;
    int off = 0;
    locate(line, &c, &off);
    // Copies across chunk boundaries: from the offset in the first chunk, then from 0 in each
    // later one.
    for (; int(out.size()) < n; ++c, off = 0) {
        const std::vector<Break> &kinds = m_chunks[std::size_t(c)].kinds;
        const int take = std::min(n - int(out.size()), int(kinds.size()) - off);
        out.insert(out.end(), kinds.begin() + off, kinds.begin() + off + take);
    }
    return out;
}

qint64 BreakIndex::crlfBefore(int line) const
{
    int c = 0;
    int off = 0;
    locate(line, &c, &off);
    qint64 sum = 0;
    // Adds the CR LF counts of all chunks before c by stripping lowest set bits from c.
    for (std::size_t i = std::size_t(c); i > 0; i -= i & (~i + 1))
        sum += m_crlfTree[i];
    const Chunk &chunk = m_chunks[std::size_t(c)];
    // Counts up to and including off, because kinds[line] is the break that ends the previous line
    // and so lies before the start of `line`.
    return sum + countCrLf(chunk.kinds.data(), chunk.kinds.data() + off + 1);
}

} // namespace notepad
