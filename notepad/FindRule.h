#pragma once
// The notepad's search as a plain rule: where a search starts, and the next occurrence of
// the search text downward or upward from there, ignoring letter case. Positions count a
// CR LF break as two characters. The text is read line by line, never copied whole.
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace notepad {

// A text seen as lines, each with the break that ends it ("\r\n", "\n", "\r", or "" for
// the last line); positions count every character of the lines and their breaks.
class LineSource
{
public:
    virtual ~LineSource() = default;
    virtual int lineCount() const = 0;                // at least 1
    virtual QString lineText(int line) const = 0;     // without its break
    virtual QString lineBreak(int line) const = 0;
    virtual qint64 lineStart(int line) const = 0;
    virtual int lineAt(qint64 pos) const = 0;         // the line holding pos (the last for the end)
    qint64 length() const;
};

// A plain string as lines, split at CR LF, LF and CR.
class StringLines : public LineSource
{
public:
    explicit StringLines(const QString &text);
    int lineCount() const override { return int(m_starts.size()); }
    QString lineText(int line) const override;
    QString lineBreak(int line) const override;
    qint64 lineStart(int line) const override { return m_starts.at(line); }
    int lineAt(qint64 pos) const override;

private:
    QString m_text;
    QList<qint64> m_starts;  // where each line begins
    QList<qint64> m_lengths; // each line's length without its break
};

// The shared find state: the text searched for, the direction (1 down, any other value
// up), the caret position the last search left and the first-search flag.
struct FindState {
    QString findText;
    int findDirection = 0;
    qint64 lastFindPosition = 0;
    bool firstFind = false;
};

// Upper-cases character by character, so that lengths and positions stay as they are.
QString upperEachChar(QStringView text);

class FindRule
{
public:
    // Where the next search starts for a caret at `caret`: one past a caret that stands
    // where the last search left it, the caret itself otherwise or on a first search.
    static qint64 startPosition(const FindState &state, qint64 caret);

    // The first occurrence of `needle` (letter case ignored) that begins at or after
    // `from` going down, or at `from` - 2 or before going up; nothing when there is none.
    static std::optional<qint64> find(const LineSource &text, QStringView needle, qint64 from, bool down);

    // One search from the caret with the state's text and direction. Afterwards the last
    // search position is where the caret then stands (the occurrence found, else the caret
    // as it was) and the first-search flag is cleared.
    static std::optional<qint64> next(FindState &state, const LineSource &text, qint64 caret);
};

} // namespace notepad
