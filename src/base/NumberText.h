#pragma once
// Number <-> text with a point as decimal separator whatever the locale.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace corvix {

// General format: the shortest of fixed and exponent notation with at most `precision`
// significant digits, trailing zeros removed. Exponent notation is used when the value has
// more integer digits than `precision` or is below 0.00001; its exponent has no "+" and at
// least `minExpDigits` digits ("1.5E-6", "1.5E-0006" with 4).
std::string formatGeneral(double v, int precision = 8, int minExpDigits = 0);
QString generalText(double v, int precision = 8, int minExpDigits = 0);

// Shortest text that reads back as the same double (whole values without decimals).
std::string formatShortest(double v);

// A cell number: optional sign, digits, optional fraction, optional exponent. No blanks,
// no "nan", "inf" or hex. Returns nothing for any other text.
std::optional<double> parseCellNumber(std::string_view text);
std::optional<double> parseCellNumber(const QString& text);

} // namespace corvix

namespace corvix {

// Fixed number forms of the stored text files (documents, series templates).

// I10: an integer right-aligned in 10 characters; a wider number is written in full.
std::string formatI10(long long v);

// Fixed notation with `decimals` decimals, right-aligned in `width` characters (F10.3 is
// formatFixed(v, 10, 3)); a wider number is written in full. Never writes "-0.000".
std::string formatFixed(double v, int width, int decimals);

// R: 23 characters, a blank or minus sign, one digit, a point, 14 digits, "E", the
// exponent's sign and 4 exponent digits (" 5.00000000000000E+0000").
std::string formatR(double v);

// An integer field: optional sign and decimal digits, nothing else; nothing when it does not
// fit in 32 bits.
std::optional<int> parseFileInteger(std::string_view text);

} // namespace corvix
