#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The calculator's numbers as text. A period is always the decimal separator,
// whatever the locale.
namespace NumberText {

// Reads the longest number at the start of `text`: an optional sign, digits with an
// optional "." (digits may be missing on one side of it, not on both) and an optional
// exponent ("E", optional sign, digits). Reading stops at the first character that does
// not fit; a text without a digit there reads as 0. Returns nothing when the number lies
// beyond the range of a double; a number too small for a double reads as 0.
std::optional<double> read(QStringView text);

// Writes a finite value with at most 15 significant digits (the nearest such decimal),
// without trailing zeros or a trailing point, "0" before the point below 1, and in the
// exponent form ("1E-05", "1.5E+20") when the decimal exponent is 15 or more or below -4.
// Zero, negative zero included, is "0".
QString write(double value);

// write(value), or nothing when the value is not finite or its text would read back
// beyond the range of a double (rounding to 15 digits can push it over the top).
std::optional<QString> writeInRange(double value);

} // namespace NumberText
