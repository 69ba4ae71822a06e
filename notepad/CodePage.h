#pragma once
// The code page of the notepad's text files: one byte per character both ways for a
// single-byte code page (every byte value included), or Qt's converter for one with
// multi-byte characters. Line breaks go through it like every other character, and so
// does a byte order mark: it reads as the character U+FEFF and writes back as it was.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace notepad {

// The name of the notepad's code page: setting [Notepad] CodePage in the program's INI,
// default "windows-1251".
QString codePage();

class CodePage
{
public:
    // The converter for a code page name ("windows-1251", "KOI8-R", ...). Shared and
    // built once per name; never null, but isValid() is false for an unknown name.
    static std::shared_ptr<const CodePage> forName(const QString &name);

    QString name() const { return m_name; }
    bool isValid() const { return m_valid; }
    bool isSingleByte() const { return m_singleByte; }
    // Whether CR and LF are the bytes 0x0D and 0x0A, never part of another character,
    // so that text can be cut after them.
    bool hasAsciiBreaks() const { return m_asciiBreaks; }
    // The bytes of the characters that begin a line in the notepad, where text may be
    // cut after them: each found at a multiple of breakUnit() bytes from the start of
    // the text is that one character, never part of another. CR and LF come first, when
    // they are found at all; none when no break can be told in bytes.
    const std::vector<QByteArray> &breakBytes() const { return m_breakBytes; }
    qsizetype breakUnit() const { return m_breakUnit; }

    // The text of the bytes: one character per byte in a single-byte code page. For a
    // multi-byte code page, *exact (when given) tells whether encoding the text gives
    // the same bytes back (a byte that is no character, a byte order mark, ...).
    QString decode(QByteArrayView bytes, bool *exact = nullptr) const;
    // The text of the bytes as decode() reads them whole, given to `take` piece by
    // piece, each the text of about `size` bytes and valid only during its call.
    void decodeInPieces(QByteArrayView bytes, qsizetype size, const std::function<void(QStringView)> &take) const;

    // Appends the text's bytes to *out; false when a character cannot be written, with
    // its index, and *out as it was.
    bool encode(QStringView text, QByteArray *out, qsizetype *badIndex) const;

private:
    explicit CodePage(const QString &name);
    QStringDecoder::Flags decoderFlags(QByteArrayView bytes) const;
    void findBreakBytes();

    QString m_name;
    QByteArray m_latin1;
    bool m_valid = false;
    bool m_singleByte = false;
    bool m_asciiBreaks = false;
    std::vector<QByteArray> m_breakBytes;
    qsizetype m_breakUnit = 1;
    std::array<char16_t, 256> m_toChar {};
    std::array<std::int16_t, 65536> m_toByte {};
};

} // namespace notepad
