#pragma once
// The notepad's search as a plain rule: where a search starts, and the next occurrence of
// the search text downward or upward from there, ignoring letter case. Positions count a
// CR LF break as two characters. The text is the document's copy of its characters: a
// search reads it in place, upper-casing only where an occurrence may begin.
#include "notepad/TextCopy.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace notepad {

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
    // An occurrence that would begin or end inside one character of the text (between
    // the CR and the LF of a break, or between the halves of a character beyond U+FFFF)
    // is passed over: no selection can stand there.
    static std::optional<qint64> find(const TextCopy &text, QStringView needle, qint64 from, bool down);

    // One search from the caret with the state's text and direction. Afterwards the last
    // search position is where the caret then stands (the occurrence found, else the caret
    // as it was) and the first-search flag is cleared.
    static std::optional<qint64> next(FindState &state, const TextCopy &text, qint64 caret);
};

} // namespace notepad
