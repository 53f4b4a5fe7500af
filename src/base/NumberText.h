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
