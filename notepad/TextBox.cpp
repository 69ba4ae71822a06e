#include "notepad/TextBox.h"

#include "notepad/CodePage.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSettings>
#include <QTextBlock>

namespace notepad {

namespace {

// The largest file the notepad opens: its text, the editor's copy and layout take
// about ten times the file's size in memory.
constexpr qint64 kMaxFileSize = qint64(256) << 20;

const char *const kDefaultCodePage = "windows-1251";

// Shows the hourglass for the life of the object.
class Hourglass
{
public:
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

QString breakText(Break kind)
{
    switch (kind) {
    case Break::CrLf:
        return QStringLiteral("\r\n");
    case Break::Lf:
        return QStringLiteral("\n");
    case Break::Cr:
        return QStringLiteral("\r");
    case Break::None:
        break;
    }
    return {};
}

// Characters that the editor takes as a paragraph break of its own.
bool isEditorBreak(char16_t c)
{
    return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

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

QString cantOpen(const QString &path)
{
    return QStringLiteral("Can't open file: ") + path;
}

QString cantSave(const QString &path, const QString &reason)
{
    return QStringLiteral("Can't save file: %1\n%2").arg(path, reason);
}

// The file a save writes: the final target of a symbolic link, else the path itself.
QString writeTarget(const QString &path)
{
    QString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

} // namespace

QString codePage()
{
    const QSettings ini(platform::settings::iniPath(), QSettings::IniFormat);
    const QString name = ini.value(QStringLiteral("Notepad/CodePage")).toString().trimmed();
    return name.isEmpty() ? QString::fromLatin1(kDefaultCodePage) : name;
}

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this, &TextBox::onContentsChange);
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::changed);
}

bool TextBox::loadFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = cantOpen(path);
        return false;
    }
    if (file.size() > kMaxFileSize) {
        *error = cantOpen(path) + QStringLiteral("\nThe file is too big for the notepad: %1 MB (at most %2 MB).")
                                      .arg(file.size() >> 20)
                                      .arg(kMaxFileSize >> 20);
        return false;
    }
    const Hourglass hourglass;
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        *error = cantOpen(path) + QStringLiteral("\nThe file is too big for the notepad (at most %1 MB).").arg(kMaxFileSize >> 20);
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = cantOpen(path) + QLatin1Char('\n') + file.errorString();
        return false;
    }
    const auto cp = CodePage::forName(codePage());
    if (!cp->isValid()) {
        *error = cantOpen(path) + QStringLiteral("\nThe code page \"%1\" is unknown.").arg(cp->name());
        return false;
    }
    bool exact = true;
    const QString text = cp->decode(bytes, &exact);

    // The kind of the break before each line.
    std::vector<Break> kinds {Break::None};
    qsizetype oddChar = -1;
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'\n') {
            kinds.push_back(Break::Lf);
        } else if (c == u'\r') {
            if (i + 1 < n && p[i + 1] == u'\n') {
                kinds.push_back(Break::CrLf);
                ++i;
            } else {
                kinds.push_back(Break::Cr);
            }
        } else if (isEditorBreak(c)) {
            kinds.push_back(Break::None); // settled below
            if (oddChar < 0)
                oddChar = i;
        }
    }
    Break first = Break::CrLf;
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        if (kinds[i] != Break::None) {
            first = kinds[i];
            break;
        }
    }
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        if (kinds[i] == Break::None)
            kinds[i] = first;
    }

    m_loading = true;
    setPlainText(text);
    m_loading = false;
    m_newBreak = first;
    m_blockCount = document()->blockCount();
    Q_ASSERT(std::size_t(m_blockCount) == kinds.size());
    int line = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++line)
        b.setUserState(line > 0 && kinds[std::size_t(line)] != first ? int(kinds[std::size_t(line)]) : -1);
    m_breaks.reset(kinds);

    m_loadWarning.clear();
    if (!exact) {
        m_loadWarning = QStringLiteral("Some bytes of this file are not characters of the code page %1: "
                                       "saving the file would change them.")
                            .arg(cp->name());
    } else if (oddChar >= 0) {
        m_loadWarning = QStringLiteral("The character %1 in line %2 becomes a line break in the notepad: "
                                       "saving the file would change it.")
                            .arg(describeChar(text, oddChar))
                            .arg(lineAt(oddChar) + 1);
    }
    return true;
}

bool TextBox::saveFile(const QString &path, QString *error) const
{
    const auto cp = CodePage::forName(codePage());
    if (!cp->isValid()) {
        *error = cantSave(path, QStringLiteral("The code page \"%1\" is unknown.").arg(cp->name()));
        return false;
    }
    const Hourglass hourglass;
    // The editor's text has U+2029 between blocks; each becomes the break it stands for.
    const QString raw = document()->toRawText();
    QByteArray bytes;
    qsizetype bad = -1;
    int badLine = 0;
    if (cp->isSingleByte()) {
        bytes.resize(raw.size() + m_breaks.crlfTotal());
        char *out = bytes.data();
        int line = 0;
        const char16_t *in = reinterpret_cast<const char16_t *>(raw.constData());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char16_t c = in[i];
            if (c == 0x2029) {
                switch (m_breaks.at(++line)) {
                case Break::CrLf:
                    *out++ = '\r';
                    *out++ = '\n';
                    break;
                case Break::Cr:
                    *out++ = '\r';
                    break;
                default:
                    *out++ = '\n';
                    break;
                }
                continue;
            }
            const int b = cp->byteOf(c);
            if (b < 0) {
                bad = i;
                badLine = line;
                break;
            }
            *out++ = char(b);
        }
        if (bad < 0)
            bytes.resize(out - bytes.constData());
    } else {
        QString text;
        text.reserve(raw.size() + m_breaks.crlfTotal());
        int line = 0;
        for (const QChar c : raw) {
            if (c.unicode() == 0x2029)
                text += breakText(m_breaks.at(++line));
            else
                text += c;
        }
        qsizetype at = -1;
        if (!cp->encode(text, &bytes, &at)) {
            badLine = lineAt(at);
            bad = at - lineStart(badLine) + document()->findBlockByNumber(badLine).position();
        }
    }
    if (bad >= 0) {
        *error = cantSave(path, QStringLiteral("The character %1 in line %2 cannot be written in the code page %3.")
                                    .arg(describeChar(raw, bad))
                                    .arg(badLine + 1)
                                    .arg(cp->name()));
        return false;
    }

    const QString target = writeTarget(path);
    const QFileInfo info(target);
    if (info.isDir()) {
        *error = cantSave(path, QStringLiteral("It is a folder."));
        return false;
    }
    const bool exists = info.exists();
    const QFileDevice::Permissions anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (exists && (!info.isWritable() || !(info.permissions() & anyWrite))) {
        *error = cantSave(path, QStringLiteral("The file is read-only."));
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = cantSave(path, file.errorString());
        return false;
    }
    if (exists)
        file.setPermissions(info.permissions());
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = cantSave(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

Break TextBox::kindOf(const QTextBlock &block) const
{
    const int state = block.userState();
    return state < 0 ? m_newBreak : Break(state);
}

void TextBox::onContentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    if (m_loading)
        return;
    const QTextDocument *doc = document();
    const int count = doc->blockCount();
    QTextBlock first = doc->findBlock(position);
    const QTextBlock last = doc->findBlock(qMin(position + charsAdded, doc->characterCount() - 1));
    const int b0 = first.blockNumber();
    const int b1 = last.blockNumber();
    const int removed = (b1 - b0) - (count - m_blockCount);
    m_blockCount = count;
    // The first line keeps the break before it, whichever block data the editor kept
    // when it joined lines.
    const Break keep = m_breaks.at(b0);
    first.setUserState(b0 > 0 && keep != m_newBreak ? int(keep) : -1);
    m_breaks.erase(b0 + 1, qMax(0, removed));
    // Lines made by the change: new breaks take the kind of new breaks; lines that the
    // change only touched keep theirs.
    std::vector<Break> kinds;
    kinds.reserve(std::size_t(b1 - b0));
    for (QTextBlock b = first.next(); b.isValid() && kinds.size() < std::size_t(b1 - b0); b = b.next())
        kinds.push_back(kindOf(b));
    m_breaks.insert(b0 + 1, kinds.data(), int(kinds.size()));
}

qint64 TextBox::textLength() const
{
    return document()->characterCount() - 1 + m_breaks.crlfTotal();
}

qint64 TextBox::toProgram(int editorPos) const
{
    return editorPos + m_breaks.crlfBefore(document()->findBlock(editorPos).blockNumber());
}

int TextBox::toEditor(qint64 pos, bool afterBreak) const
{
    pos = qBound(qint64(0), pos, textLength());
    const int line = lineAt(pos);
    const QTextBlock block = document()->findBlockByNumber(line);
    const qint64 offset = pos - lineStart(line);
    const int length = block.length() - 1;
    if (offset > length) // between the CR and the LF of a CR LF break
        return block.position() + length + (afterBreak ? 1 : 0);
    return block.position() + int(offset);
}

qint64 TextBox::selStart() const
{
    return toProgram(textCursor().selectionStart());
}

qint64 TextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return toProgram(c.selectionEnd()) - toProgram(c.selectionStart());
}

void TextBox::setSelStart(qint64 pos)
{
    QTextCursor c = textCursor();
    c.setPosition(toEditor(pos, false));
    setTextCursor(c);
}

void TextBox::setSelLength(qint64 length)
{
    const qint64 start = selStart();
    QTextCursor c = textCursor();
    c.setPosition(toEditor(start, false));
    c.setPosition(toEditor(start + qMax(qint64(0), length), true), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextBox::selText() const
{
    const QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    QString out;
    QTextBlock b = document()->findBlock(start);
    int line = b.blockNumber();
    for (; b.isValid() && b.position() <= end; b = b.next(), ++line) {
        const int at = b.position();
        const int length = b.length() - 1;
        const int from = qMax(start, at) - at;
        const int to = qMin(end, at + length) - at;
        if (to > from)
            out += QStringView(b.text()).mid(from, to - from);
        if (end > at + length)
            out += breakText(m_breaks.at(line + 1));
    }
    return out;
}

void TextBox::replaceSelection(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor c = textCursor();
    c.insertText(plain);
    setTextCursor(c);
}

int TextBox::lineCount() const
{
    return document()->blockCount();
}

QString TextBox::lineText(int line) const
{
    return document()->findBlockByNumber(line).text();
}

QString TextBox::lineBreak(int line) const
{
    if (line < 0 || line + 1 >= lineCount())
        return {};
    return breakText(m_breaks.at(line + 1));
}

qint64 TextBox::lineStart(int line) const
{
    line = qBound(0, line, lineCount() - 1);
    return document()->findBlockByNumber(line).position() + m_breaks.crlfBefore(line);
}

int TextBox::lineAt(qint64 pos) const
{
    int low = 0;
    int high = lineCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (lineStart(mid) <= pos)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace notepad
