#include "notepad/DocumentFile.h"

#include "notepad/BreakIndex.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QCursor>
#include <QGuiApplication>

#include <cstring>
#include <vector>

namespace notepad::DocumentFile {

namespace {

using platform::RegularFile;

// Shows the hourglass for the life of the object.
class Hourglass
{
public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

QString cantOpen(const QString &path)
{
    return QStringLiteral("Can't open file: ") + path;
}

QString cantSave(const QString &path, const QString &reason)
{
    return QStringLiteral("Can't save file: %1\n%2").arg(path, reason);
}

// The line breaks of the text before index i: CR LF counts once.
qsizetype breaksBefore(QStringView text, qsizetype i)
{
    qsizetype n = 0;
    for (qsizetype k = 0; k < i; ++k) {
        if (text[k] == u'\n' || (text[k] == u'\r' && !(k + 1 < text.size() && text[k + 1] == u'\n')))
            ++n;
    }
    return n;
}

} // namespace

QString describeChar(QStringView text, qsizetype i)
{
    char32_t code = text[i].unicode();
    qsizetype n = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[i], text[i + 1]);
        n = 2;
    }
    const bool visible = QChar::isPrint(code) && QChar::category(code) != QChar::Separator_Line
                         && QChar::category(code) != QChar::Separator_Paragraph;
    const QString shown = visible ? text.mid(i, n).toString() : QString();
    const QString number = QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return shown.isEmpty() ? number : QStringLiteral("\"%1\" (%2)").arg(shown, number);
}

qint64 lineCount(QByteArrayView bytes, const CodePage &codePage)
{
    if (bytes.isEmpty() || !codePage.isValid())
        return 1;
    qint64 breaks = 0;
    if (codePage.isSingleByte()) {
        // A break is one byte (the code page's break bytes, CR and LF first): each is
        // counted by the library's scans, and a CR LF, found from the CRs alone, counts once.
        const std::vector<QByteArray> &breakBytes = codePage.breakBytes();
        const char *const begin = bytes.data();
        const char *const end = begin + bytes.size();
        const auto scan = [&](char byte, auto &&found) {
            for (const char *at = begin; (at = static_cast<const char *>(std::memchr(at, byte, size_t(end - at)))) != nullptr; ++at)
                found(at);
        };
        for (const QByteArray &byte : breakBytes)
            scan(byte.at(0), [&](const char *) { ++breaks; });
        if (breakBytes.size() >= 2) {
            const char lf = breakBytes[1].at(0);
            scan(breakBytes[0].at(0), [&](const char *at) {
                if (at + 1 != end && at[1] == lf)
                    --breaks;
            });
        }
        return breaks + 1;
    }
    // A multi-byte code page is read as the load reads it, a piece at a time: exact
    // whatever its characters look like in bytes, and no copy of the whole text.
    bool afterCr = false;
    codePage.decodeInPieces(bytes, qsizetype(1) << 20, [&](QStringView text) {
        for (const QChar c : text) {
            if (isLineChar(c.unicode()) && !(afterCr && c == u'\n'))
                ++breaks;
            afterCr = c == u'\r';
        }
    });
    return breaks + 1;
}

bool read(const QString &path, const CodePage &codePage, QByteArray *bytes, QString *error)
{
    bytes->clear();
    RegularFile file;
    if (file.open(path) != RegularFile::Status::Ok) {
        *error = cantOpen(path);
        return false;
    }
    const auto tooBig = [&](qint64 size) {
        return cantOpen(path) + QStringLiteral("\nThe file is too big for the notepad: %1 MB (at most %2 MB).")
                                    .arg(size >> 20)
                                    .arg(kMaxCost >> 20);
    };
    if (file.size() > kMaxCost) {
        *error = tooBig(file.size());
        return false;
    }
    if (!codePage.isValid()) {
        *error = cantOpen(path) + QStringLiteral("\nThe code page \"%1\" is unknown.").arg(codePage.name());
        return false;
    }
    const Hourglass hourglass;
    switch (file.readAll(kMaxCost, bytes)) {
    case RegularFile::Status::Ok:
        break;
    case RegularFile::Status::TooBig:
        *error = tooBig(kMaxCost + 1);
        return false;
    default:
        *error = cantOpen(path) + QLatin1Char('\n') + file.errorString();
        return false;
    }
    file.close();
    // Every line costs the editor about as much as 15 bytes of text: a file of short
    // lines is bounded by its lines.
    const qint64 lines = lineCount(*bytes, codePage);
    if (bytes->size() + lines * kLineCost > kMaxCost) {
        *error = cantOpen(path) + QStringLiteral("\nThe file has too many lines for the notepad: %1 lines in %2 MB "
                                                 "(each line counts as %3 bytes, at most %4 MB in all).")
                                      .arg(lines)
                                      .arg(bytes->size() >> 20)
                                      .arg(kLineCost)
                                      .arg(kMaxCost >> 20);
        bytes->clear();
        return false;
    }
    return true;
}

bool write(const QString &path, const CodePage &codePage, const NextPiece &next, QString *error, QString *notice)
{
    if (notice)
        notice->clear();
    if (!codePage.isValid()) {
        *error = cantSave(path, QStringLiteral("The code page \"%1\" is unknown.").arg(codePage.name()));
        return false;
    }
    // Written beside the file and put in its place only when whole: a failure on the
    // way leaves the old file as it was.
    platform::AtomicFile file;
    if (file.open(path) != platform::AtomicFile::Status::Ok) {
        *error = cantSave(path, file.errorString());
        return false;
    }
    const Hourglass hourglass;
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray buffer;
    qsizetype line = 0; // breaks written so far
    QString piece;
    bool written = true;
    while (written && next(&piece)) {
        qsizetype bad = -1;
        if (!codePage.encode(piece, &buffer, &bad)) {
            *error = cantSave(path, QStringLiteral("The character %1 in line %2 cannot be written in the code page %3.")
                                        .arg(describeChar(piece, bad))
                                        .arg(line + breaksBefore(piece, bad) + 1)
                                        .arg(codePage.name()));
            return false;
        }
        line += breaksBefore(piece, piece.size());
        if (buffer.size() >= kPiece) {
            written = file.write(buffer) == platform::AtomicFile::Status::Ok;
            buffer.resize(0);
        }
    }
    if (!written || file.write(buffer) != platform::AtomicFile::Status::Ok
        || file.commit() != platform::AtomicFile::Status::Ok) {
        *error = cantSave(path, file.errorString());
        return false;
    }
    if (notice && !file.ownerKept())
        *notice = QStringLiteral("File saved: %1\nIts owner could not be kept: it belonged to %2 and now belongs to %3.")
                      .arg(path, file.formerOwner(), file.owner());
    return true;
}

} // namespace notepad::DocumentFile
