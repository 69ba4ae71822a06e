/*
 * Converts between the calculator's numbers and text. read() rebuilds whatever it accepts as a
 * canonical "int.frac e exponent" string, hands it to std::from_chars, and uses leadingExponent()
 * to tell overflow from underflow when that fails. write() splits std::to_chars's
 * 15-significant-digit scientific form into digits and an exponent, then lays them out again in
 * plain or E notation. writeInRange() checks write()'s text by reading it back with read().
 */
#include "calculator/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace NumberText {

namespace {

// write() asks to_chars for one digit fewer than this, because scientific precision counts only
// the digits after the point.
constexpr int kSignificantDigits = 15;
// Exponents are read up to this size; anything larger is out of range either way.
constexpr long long kExponentCap = 100'000'000;

// Bounds-checked, so callers may probe one past the end of the text.
bool isDigitAt(QStringView text, qsizetype at)
{
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

// Takes the digits starting at `at` into `digits` and returns the position after them.
qsizetype takeDigits(QStringView text, qsizetype at, std::string &digits)
{
    while (isDigitAt(text, at)) {
        digits += char(text[at].unicode());
        ++at;
    }
    return at;
}

// Decimal exponent of the leading digit of int.frac x 10^exponent; the digits are not all zero.
long long leadingExponent(const std::string &intDigits, const std::string &fracDigits,
                          long long exponent)
{
    // Example: "0012" with exponent 3 has its first nonzero digit at index 2, giving 4 - 2 - 1 + 3
    // = 4, as 12e3 is 1.2e4. For "0.05" no integer digit is nonzero; the first nonzero fraction
    // digit is at index 1, giving -1 - 1 = -2.
    const auto firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string::npos)
        return static_cast<long long>(intDigits.size() - firstInt) - 1 + exponent;
    const auto firstFrac = fracDigits.find_first_not_of('0');
    return -static_cast<long long>(firstFrac) - 1 + exponent;
}

} // namespace

std::optional<double> read(QStringView text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }

    std::string intDigits;
    std::string fracDigits;
    at = takeDigits(text, at, intDigits);
    if (at < text.size() && text[at] == u'.') {
        // A "." with no digits on either side is left unread, so the position stays before it.
        const qsizetype afterFraction = takeDigits(text, at + 1, fracDigits);
        if (!intDigits.empty() || !fracDigits.empty())
            at = afterFraction;
    }
    if (intDigits.empty() && fracDigits.empty())
        return 0.0;

    long long exponent = 0;
    if (at < text.size() && (text[at] == u'E' || text[at] == u'e')) {
        qsizetype e = at + 1;
        bool exponentNegative = false;
        if (e < text.size() && (text[e] == u'-' || text[e] == u'+')) {
            exponentNegative = text[e] == u'-';
            ++e;
        }
        // An "E" with no digits after it leaves the exponent at 0; reading simply stops at the
        // "E".
        if (isDigitAt(text, e)) {
            for (; isDigitAt(text, e); ++e) {
                // Digits past the cap are still consumed but no longer added, so a long exponent
                // cannot overflow long long and stays far beyond a double's range.
                if (exponent < kExponentCap)
                    exponent = exponent * 10 + (text[e].unicode() - u'0');
            }
            if (exponentNegative)
                exponent = -exponent;
        }
    }

    // A missing side becomes "0", so from_chars always sees digits on both sides: "-.5e2" becomes
    // "-0.5e2" and "+7" becomes "7.0e0".
    const std::string normal = std::string(negative ? "-" : "")
        + (intDigits.empty() ? std::string("0") : intDigits) + '.'
        + (fracDigits.empty() ? std::string("0") : fracDigits) + 'e' + std::to_string(exponent);

    double value = 0.0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    (void)end;
    // A leading exponent of 0 or more means too large: "1e400" becomes "1.0e400" and gives
    // nothing. Otherwise the value is too small, as with "1e-400", and reads as a zero that keeps
    // its sign.
    if (error == std::errc::result_out_of_range) {
        if (leadingExponent(intDigits, fracDigits, exponent) >= 0)
            return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc())
        return std::nullopt; // cannot happen with the text built above
    return value;
}

QString write(double value)
{
    Q_ASSERT(std::isfinite(value));
    // Also catches -0.0, since -0.0 == 0.0.
    if (value == 0.0)
        return QStringLiteral("0");

    // d.dddddddddddddde±x: the nearest 15-digit decimal and its exponent.
    char buffer[64];
    // Example: 1234.5 gives "1.23450000000000e+03".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string scientific(buffer, result.ptr);

    const bool negative = scientific.front() == '-';
    const std::string::size_type mantissaStart = negative ? 1 : 0;
    const std::string::size_type ePos = scientific.find('e');
    std::string digits;
    // Drops the sign and the point, which leaves the digits "123450000000000" and the exponent 3.
    for (auto i = mantissaStart; i < ePos; ++i) {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    // Trailing zeros go, leaving "12345". The first digit is nonzero here, so at least one digit
    // stays.
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = negative ? "-" : "";
    // Example: 1.5e20 becomes "1.5E+20", and 0.00001 (exponent -5) becomes "1E-05". The exponent
    // is padded to two digits.
    if (exponent >= kSignificantDigits || exponent < -4) {
        text += digits[0];
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        text += exponent < 0 ? "E-" : "E+";
        const std::string magnitude = std::to_string(std::abs(exponent));
        if (magnitude.size() < 2)
            text += '0';
        text += magnitude;
    } else if (exponent < 0) {
        // Example: 0.05 has exponent -2, so one zero goes between "0." and "5".
        text += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        const auto intLength = std::size_t(exponent) + 1;
        // Example: 1e14 has the digits "1" and intLength 15, so it is padded with 14 zeros. For
        // 1234.5, intLength 4 gives "1234" + "." + "5".
        if (digits.size() <= intLength) {
            text += digits + std::string(intLength - digits.size(), '0');
        } else {
            text += digits.substr(0, intLength) + '.' + digits.substr(intLength);
        }
    }
    return QString::fromLatin1(text);
}

std::optional<QString> writeInRange(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    QString text = write(value);
    // Rounding to 15 digits can go past the largest double; reading the text back catches that.
    if (!read(text))
        return std::nullopt;
    return text;
}

} // namespace NumberText
