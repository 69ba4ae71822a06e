#include "notepad/CodePage.h"

#include "notepad/BreakIndex.h"
#include "platform/Settings.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <mutex>
#include <optional>

namespace notepad {

namespace {

const char *const kDefaultCodePage = "windows-1251";

QString decodeAlone(const char *name, QByteArrayView bytes)
{
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// True when some pair of bytes reads as one character: the code page has multi-byte
// characters (UTF-8, Shift-JIS, GBK, Big5, ...).
bool readsPairs(const char *name)
{
    for (int first = 0x80; first < 0x100; ++first) {
        for (const int second : {0x40, 0x80, 0xA1}) {
            const char pair[2] = {char(first), char(second)};
            if (decodeAlone(name, QByteArrayView(pair, 2)).size() == 1)
                return true;
        }
    }
    return false;
}

} // namespace

QString codePage()
{
    const QString name = platform::settings::value(QStringLiteral("Notepad/CodePage")).toString().trimmed();
    return name.isEmpty() ? QString::fromLatin1(kDefaultCodePage) : name;
}

CodePage::CodePage(const QString &name)
    : m_name(name)
    , m_latin1(name.toLatin1())
{
    m_toByte.fill(-1);
    const char *id = m_latin1.constData();
    m_valid = QStringDecoder(id).isValid() && QStringEncoder(id).isValid();
    if (!m_valid)
        return;
    {
        QStringEncoder encoder(id, QStringEncoder::Flag::Stateless);
        const QByteArray breaks = encoder.encode(u"\r\n");
        m_asciiBreaks = breaks == "\r\n" && decodeAlone(id, "a\r\nb") == QStringLiteral("a\r\nb");
    }
    // A single-byte code page: each byte alone reads as one character that writes
    // back as that byte. A byte the code page leaves undefined reads as the character
    // with its own number (0x98 as U+0098), or a private-use character when that one
    // is taken, so that every byte still maps to one character both ways.
    std::array<bool, 256> undefined {};
    bool single = !readsPairs(id);
    for (int b = 0; b < 256 && single; ++b) {
        const char byte = char(b);
        const QString c = decodeAlone(id, QByteArrayView(&byte, 1));
        if (c.size() != 1) {
            single = false;
            break;
        }
        QStringEncoder encoder(id, QStringEncoder::Flag::Stateless);
        const QByteArray back = encoder.encode(c);
        if (back.size() == 1 && back.at(0) == byte && !encoder.hasError() && m_toByte[c.at(0).unicode()] < 0) {
            m_toChar[b] = c.at(0).unicode();
            m_toByte[c.at(0).unicode()] = std::int16_t(b);
        } else {
            undefined[b] = true;
        }
    }
    if (!single) {
        m_toByte.fill(-1);
        findBreakBytes();
        return;
    }
    for (int b = 0; b < 256; ++b) {
        if (!undefined[b])
            continue;
        char16_t c = char16_t(b);
        if (m_toByte[c] >= 0)
            c = char16_t(0xF700 + b);
        m_toChar[b] = c;
        m_toByte[c] = std::int16_t(b);
    }
    m_singleByte = true;
    findBreakBytes();
}

void CodePage::findBreakBytes()
{
    // Where the bytes of a break are that one character wherever they are found: every
    // byte of a single-byte code page, every character of UTF-8, each code unit of a
    // UTF-16 or UTF-32 of a fixed byte order. Elsewhere only CR and LF, when no other
    // character has their bytes. A UTF-16 that reads its order from the file is read
    // whole.
    const std::optional<QStringConverter::Encoding> known = QStringConverter::encodingForName(m_latin1.constData());
    const auto is = [&known](std::initializer_list<QStringConverter::Encoding> encodings) {
        return known && std::find(encodings.begin(), encodings.end(), *known) != encodings.end();
    };
    if (is({QStringConverter::Utf16LE, QStringConverter::Utf16BE}))
        m_breakUnit = 2;
    else if (is({QStringConverter::Utf32LE, QStringConverter::Utf32BE}))
        m_breakUnit = 4;
    else if (!m_singleByte && !is({QStringConverter::Utf8}) && !m_asciiBreaks)
        return;
    const bool allBreaks = m_singleByte || m_breakUnit > 1 || is({QStringConverter::Utf8});
    for (const char16_t c : lineChars()) {
        QByteArray bytes;
        qsizetype bad = -1;
        const bool whole = encode(QStringView(&c, 1), &bytes, &bad) && (m_breakUnit == 1 || bytes.size() == m_breakUnit);
        if (c == u'\r' || c == u'\n') {
            if (!whole) { // no cutting without both
                m_breakBytes.clear();
                return;
            }
        } else if (!whole || !allBreaks) {
            continue;
        }
        m_breakBytes.push_back(bytes);
    }
}

std::shared_ptr<const CodePage> CodePage::forName(const QString &name)
{
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<const CodePage>> cache;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, std::shared_ptr<const CodePage>(new CodePage(name)));
    return it.value();
}

QString CodePage::decode(QByteArrayView bytes, bool *exact) const
{
    if (exact)
        *exact = true;
    if (!m_valid)
        return {};
    if (m_singleByte) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = m_toChar[in[i]];
        return text;
    }
    QStringDecoder decoder(m_latin1.constData(), QStringDecoder::Flag::Stateless | decoderFlags(bytes));
    QString text = decoder.decode(bytes);
    if (exact) {
        QStringEncoder encoder(m_latin1.constData(), QStringEncoder::Flag::Stateless);
        const QByteArray back = encoder.encode(text);
        *exact = !decoder.hasError() && !encoder.hasError() && back == bytes;
    }
    return text;
}

void CodePage::decodeInPieces(QByteArrayView bytes, qsizetype size, const std::function<void(QStringView)> &take) const
{
    if (!m_valid)
        return;
    size = qMax(qsizetype(1), size);
    if (m_singleByte) {
        for (qsizetype at = 0; at < bytes.size(); at += size)
            take(decode(bytes.sliced(at, qMin(size, bytes.size() - at))));
        return;
    }
    // One decoder over all the pieces: a character cut between two pieces comes whole
    // with the second (bytes of one cut off at the very end give nothing).
    QStringDecoder decoder(m_latin1.constData(), decoderFlags(bytes));
    QString buffer;
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        const QByteArrayView piece = bytes.sliced(at, qMin(size, bytes.size() - at));
        const qsizetype need = decoder.requiredSpace(piece.size());
        if (buffer.size() < need)
            buffer.resize(need);
        const QChar *end = decoder.appendToBuffer(buffer.data(), piece);
        take(QStringView(buffer.constData(), end));
    }
}

QStringDecoder::Flags CodePage::decoderFlags(QByteArrayView bytes) const
{
    // A byte order mark stays in the text as U+FEFF, so that a save writes it back.
    // Under that flag Qt reads "UTF-16" in the machine's order whatever the mark says:
    // the mark of the other order reads as U+FFFE. Such a file is read as Qt reads it
    // without the flag, in the order of its mark; the mark goes, and a save would
    // write the machine's order (decode() tells that the bytes do not come back).
    const QStringDecoder::Flags keepMark = QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder start(m_latin1.constData(), QStringDecoder::Flag::Stateless | keepMark);
    const QString first = start.decode(bytes.first(qMin(bytes.size(), qsizetype(8))));
    return first.startsWith(QChar(0xFFFE)) ? QStringDecoder::Flags() : keepMark;
}

bool CodePage::encode(QStringView text, QByteArray *out, qsizetype *badIndex) const
{
    const qsizetype old = out->size();
    if (m_singleByte) {
        out->resize(old + text.size());
        char *o = out->data() + old;
        const char16_t *in = reinterpret_cast<const char16_t *>(text.data());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int b = m_toByte[in[i]];
            if (b < 0) {
                out->resize(old);
                *badIndex = i;
                return false;
            }
            o[i] = char(b);
        }
        return true;
    }
    QStringEncoder encoder(m_latin1.constData(), QStringEncoder::Flag::Stateless);
    out->append(QByteArray(encoder.encode(text)));
    if (!encoder.hasError())
        return true;
    out->resize(old);
    // Find the first character that does not go through (rare: only on failure).
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one(m_latin1.constData(), QStringEncoder::Flag::Stateless);
        const QByteArray probe = one.encode(text.mid(i, n)); // converts only when taken
        if (one.hasError()) {
            *badIndex = i;
            break;
        }
        i += n - 1;
    }
    return false;
}

} // namespace notepad
