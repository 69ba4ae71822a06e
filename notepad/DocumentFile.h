#pragma once
// A notepad document's file, apart from the text box that shows it: reading the file
// whole (only a regular file, opened so that nothing can block, within what the
// notepad can hold in memory) and writing it whole, atomically, in the code page.
#include "notepad/CodePage.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace notepad::DocumentFile {

// What a file may cost to open: its bytes, plus kLineCost for each of its lines, at
// most kMaxCost. An open document takes about 7 bytes of memory per byte of its file
// (the file's bytes, the editor's text and layout, the copy that search runs over) and
// about 110 more per line, so a file at the bound takes about 2 GB, whatever its lines.
constexpr qint64 kMaxCost = qint64(256) << 20;
constexpr qint64 kLineCost = 15;

// The lines the bytes hold in the code page, as the editor takes them: one more than
// their line breaks (CR LF, LF or CR, each as the code page writes it, and every other
// character that begins a line in the editor: U+2028, U+2029, ...).
qint64 lineCount(QByteArrayView bytes, const CodePage &codePage);

// Reads the file at path whole into *bytes. False, with the message to show in *error
// ("Can't open file: " and the path, and the reason where there is more to say), when
// it is missing, is no regular file (a folder, pipe, socket or device: never opened),
// cannot be read, or costs more than the bound. Shows the hourglass while it reads.
bool read(const QString &path, const CodePage &codePage, QByteArray *bytes, QString *error);

// Gives the next piece of the text into *piece, line breaks as their characters
// ("\r\n", "\n" or "\r"), each piece ending after a break or at the end of the text;
// false when the text is done.
using NextPiece = std::function<bool(QString *piece)>;

// Writes the text that next gives to the file at path in the code page, line breaks
// included, atomically (platform::AtomicFile): into a new file beside it that has no
// name while it is written, put in the file's place only when whole. Only a regular
// file is replaced, or a name not taken yet; a folder, pipe, socket or device is left
// as it is. An existing file keeps its permissions, and its owner and group where the
// process may set them; a symbolic link is written through to its target. Every write
// is checked. False, with the message to show in *error ("Can't save file: ", the
// path, and the reason: the first character the code page cannot hold, with its line,
// the kind of thing in the way, or the system's reason), and the old file as it was.
// True, with what the user should still know in *notice (the owner that could not be
// kept) or *notice empty. Shows the hourglass while it writes.
bool write(const QString &path, const CodePage &codePage, const NextPiece &next, QString *error,
           QString *notice = nullptr);

// How messages name a character: "\"ü\" (U+00FC)", or the number alone for one
// that does not show.
QString describeChar(QStringView text, qsizetype i);

} // namespace notepad::DocumentFile
