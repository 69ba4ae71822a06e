#include "platform/Profile.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// One line of the file: its bytes as they stand, and what it means.
struct Line {
    enum Kind { Other, Section, Key };

    QByteArray raw;  // the line's bytes, its line end included
    Kind kind = Other;
    QString name;    // the section's or the key's name
    qsizetype valueStart = 0; // for a key: where its value begins in raw (after the "=")

    QByteArray end() const
    {
        if (raw.endsWith("\r\n"))
            return QByteArrayLiteral("\r\n");
        if (raw.endsWith('\n'))
            return QByteArrayLiteral("\n");
        return {};
    }
    QByteArray body() const { return raw.left(raw.size() - end().size()); }
    bool isBlank() const { return trimBlanks(QString::fromUtf8(body())).isEmpty(); }
};

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

QList<Line> parse(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', from);
        const qsizetype next = nl < 0 ? bytes.size() : nl + 1;
        Line line;
        line.raw = bytes.mid(from, next - from);
        QByteArray body = line.body();
        qsizetype skipped = 0;
        if (from == 0 && body.startsWith(kBom))
            skipped = kBom.size();
        const QString text = trimBlanks(QString::fromUtf8(body.mid(skipped)));
        if (text.startsWith(QLatin1Char('['))) {
            line.kind = Line::Section;
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            line.name = trimBlanks(text.mid(1, close < 0 ? -1 : close - 1));
        } else if (!text.startsWith(QLatin1Char(';'))) {
            const qsizetype eq = body.indexOf('=', skipped);
            if (eq >= 0) {
                line.kind = Line::Key;
                line.name = trimBlanks(QString::fromUtf8(body.mid(skipped, eq - skipped)));
                line.valueStart = eq + 1;
            }
        }
        lines.append(line);
        from = next;
    }
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the key stands in the section: the index of its line, or -1. The first of its
// kind wins, whichever of the section's headers it follows.
qsizetype findKey(const QList<Line> &lines, const QString &section, const QString &key)
{
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        if (line.kind == Line::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

qsizetype findSection(const QList<Line> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind == Line::Section && sameName(lines.at(i).name, section))
            return i;
    }
    return -1;
}

QString decodeValue(const QByteArray &bytes)
{
    QString value = trimBlanks(QString::fromUtf8(bytes));
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QByteArray encodeValue(const QString &value)
{
    const bool quoted = !value.isEmpty()
                        && (isBlank(value.front()) || isBlank(value.back())
                            || (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()));
    return quoted ? '"' + value.toUtf8() + '"' : value.toUtf8();
}

// The line end the file uses, for lines that a write adds.
QByteArray lineEndOf(const QList<Line> &lines)
{
    for (const Line &line : lines) {
        if (!line.end().isEmpty())
            return line.end();
    }
    return QByteArrayLiteral("\n");
}

// A profile file that is bigger than a small file may be, or that is no regular
// file, is passed over as if missing and never written.
// False when the file is there but is no regular file of a sane size, or cannot be read.
bool readAll(const QString &path, QByteArray *bytes, bool *exists)
{
    switch (readRegularFile(path, kMaxSmallFileBytes, bytes)) {
    case RegularFile::Status::Ok:
        *exists = true;
        return true;
    case RegularFile::Status::Missing:
        *exists = false;
        return true;
    default:
        *exists = true;
        return false;
    }
}

// The value of the key, or a null text when the file, section or key is missing.
QString readValue(const QString &path, const QString &section, const QString &key)
{
    QByteArray bytes;
    bool exists = false;
    if (!readAll(path, &bytes, &exists) || !exists)
        return {};
    const QList<Line> lines = parse(bytes);
    const qsizetype at = findKey(lines, section, key);
    if (at < 0)
        return {};
    const Line &line = lines.at(at);
    const QString value = decodeValue(line.body().mid(line.valueStart));
    return value.isNull() ? QString(QLatin1String("")) : value;
}

} // namespace

QString profileFolder()
{
    return QFileInfo(settings::iniPath()).absolutePath();
}

QString profilePath(const QString &fileName)
{
    if (fileName.contains(QLatin1Char('/')))
        return fileName;
    return profileFolder() + QLatin1Char('/') + fileName;
}

int GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                            QChar *buffer, int size, const QString &fileName)
{
    if (size < 1 || !buffer)
        return 0;
    QString text = readValue(profilePath(fileName), section, key);
    if (text.isNull())
        text = defaultValue;
    qsizetype count = qMin<qsizetype>(text.size(), size - 1);
    // Never half of a character that takes two units.
    if (count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    std::copy_n(text.constData(), count, buffer);
    buffer[count] = QChar(0);
    return int(count);
}

bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName)
{
    const QString text = value.left(value.indexOf(QChar(0)));
    const QString sectionName = section.left(section.indexOf(QChar(0)));
    const QString keyName = key.left(key.indexOf(QChar(0)));
    // A name or value that would not read back as the same line is not written.
    if (hasLineBreak(text) || hasLineBreak(sectionName) || hasLineBreak(keyName)
        || sectionName.contains(QLatin1Char(']')) || trimBlanks(sectionName) != sectionName
        || keyName.isEmpty() || keyName.contains(QLatin1Char('=')) || trimBlanks(keyName) != keyName
        || keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';')))
        return false;

    const QString path = profilePath(fileName);
    QByteArray bytes;
    bool exists = false;
    if (!readAll(path, &bytes, &exists))
        return false;
    QList<Line> lines = parse(bytes);
    const QByteArray eol = lineEndOf(lines);
    const QByteArray keyLine = keyName.toUtf8() + '=' + encodeValue(text);

    const qsizetype at = findKey(lines, sectionName, keyName);
    if (at >= 0) {
        Line &line = lines[at];
        line.raw = line.raw.left(line.valueStart) + encodeValue(text) + line.end();
    } else {
        const qsizetype header = findSection(lines, sectionName);
        if (header >= 0) {
            // After the last line of the section that is not blank.
            qsizetype last = header;
            for (qsizetype i = header + 1; i < lines.size() && lines.at(i).kind != Line::Section; ++i) {
                if (!lines.at(i).isBlank())
                    last = i;
            }
            if (lines.at(last).end().isEmpty())
                lines[last].raw += eol;
            Line added;
            added.raw = keyLine + eol;
            lines.insert(last + 1, added);
        } else {
            if (!lines.isEmpty() && lines.last().end().isEmpty())
                lines.last().raw += eol;
            Line added;
            added.raw = '[' + sectionName.toUtf8() + ']' + eol + keyLine + eol;
            lines.append(added);
        }
    }

    QByteArray out;
    out.reserve(bytes.size() + keyLine.size() + sectionName.size() + 8);
    for (const Line &line : std::as_const(lines))
        out += line.raw;

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    AtomicFile file;
    return file.open(path) == AtomicFile::Status::Ok && file.write(out) == AtomicFile::Status::Ok
           && file.commit() == AtomicFile::Status::Ok;
}

} // namespace platform
