/*
 * Converts between numbers and text with a point as decimal separator, whatever the locale, on top
 * of std::to_chars and std::from_chars. formatGeneral rounds through scientific notation and then
 * picks fixed or exponent form from the rounded exponent. formatShortest, formatFixed and formatR
 * write the shortest round-trip text and the fixed fields of the stored files. parseCellNumber
 * checks the whole text against its grammar by hand before from_chars converts it, and
 * parseFileInteger reads a 32-bit field digit by digit.
 */
#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace corvix {

namespace {

// Zeros are stripped only from text with a point: "1.500" becomes "1.5" and "2.000" becomes "2",
// while the zeros of "100" are significant and stay.
std::string trimFraction(std::string s) {
    if (s.find('.') == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// For a well-formed number without sign that does not fit a double: whether it is too large
// (its decimal order is above zero) rather than too small.
bool tooLargeForDouble(std::string_view body) {
    const size_t e = body.find_first_of("eE");
    const std::string_view mantissa = body.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        const bool negative = i < body.size() && body[i] == '-';
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        for (; i < body.size(); ++i)
            exponent = std::min<long long>(exponent * 10 + (body[i] - '0'), 1'000'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    long long order = 0;
    // The order is the power of ten of the first non-zero digit: "123.4e2" has order 2, plus
    // exponent 2, so it is too large; "0.0012e-400" has two leading fraction zeros, order -3,
    // total -403, so it is too small.
    if (const size_t first = whole.find_first_not_of('0'); first != std::string_view::npos) {
        order = static_cast<long long>(whole.size() - first) - 1;
    } else {
        const std::string_view fraction =
            point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
        const size_t zeros = fraction.find_first_not_of('0');
        if (zeros == std::string_view::npos)
            return false; // zero
        order = -static_cast<long long>(zeros) - 1;
    }
    return order + exponent > 0;
}

} // namespace

std::string formatGeneral(double v, int precision, int minExpDigits) {
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    if (precision < 1)
        precision = 1;
    if (precision > 17)
        precision = 17;
    if (v == 0.0)
        return "0";

    // Round to the significant digits first; the exponent of the rounded value decides.
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    // to_chars writes the exponent with a sign and at least two digits ("e+08", "e-06"), which
    // atoi reads as 8 or -6.
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out;
    // With precision 8, 123456789 rounds to "1.2345679e+08" with exponent 8 and becomes
    // "1.2345679E8"; 1.5E-6 has exponent -6 and becomes "1.5E-6".
    if (exponent >= precision || exponent < -5) {
        out = trimFraction(mantissa);
        out += 'E';
        if (exponent < 0)
            out += '-';
        // Padded by construction: g++ 12 at -O3 warns (-Wrestrict) on insert(0, "0").
        std::string e = std::to_string(std::abs(exponent));
        // The zeros go after the sign and before the digits: exponent -6 with minExpDigits 4 gives
        // "1.5E-0006".
        if (static_cast<int>(e.size()) < minExpDigits)
            out.append(static_cast<size_t>(minExpDigits - static_cast<int>(e.size())), '0');
        out += e;
    } else if (exponent >= 0) {
        // The first exponent+1 digits form the integer part: 12.5 at precision 8 has digits
        // "12500000" and exponent 1, giving "12.500000", trimmed to "12.5".
        out = digits.substr(0, static_cast<size_t>(exponent) + 1);
        out += '.';
        out += digits.substr(static_cast<size_t>(exponent) + 1);
        out = trimFraction(out);
    } else {
        // Below one, the digits follow -exponent-1 zeros: 0.000015 has exponent -5, giving
        // "0.0000" and "15000000", trimmed to "0.000015".
        out = "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        out = trimFraction(out);
    }
    return negative ? "-" + out : out;
}

QString generalText(double v, int precision, int minExpDigits) {
    return QString::fromStdString(formatGeneral(v, precision, minExpDigits));
}

std::string formatShortest(double v) {
    if (std::isnan(v) || std::isinf(v))
        return formatGeneral(v);
    // Both zeros compare equal to 0.0, so -0.0 is also written "0".
    if (v == 0.0)
        return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    std::string s(buf, res.ptr);
    // to_chars writes "1e+20"; keep the program's own exponent form.
    const auto e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        // atoi drops the exponent's "+" and leading zeros: "1.5e-07" becomes "1.5E-7".
        int exponent = std::atoi(s.c_str() + e + 1);
        return mant + "E" + std::to_string(exponent);
    }
    return s;
}

std::optional<double> parseCellNumber(std::string_view t) {
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    const size_t intStart = i;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        ++i;
    // Digits before and after the point count together, so "5." and ".5" are accepted but a lone
    // "." or a bare sign is not.
    size_t digitCount = i - intStart;
    if (i < n && t[i] == '.') {
        ++i;
        const size_t fracStart = i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i;
        digitCount += i - fracStart;
    }
    // This also rejects empty text, so body.front() below always has a character.
    if (digitCount == 0)
        return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        const size_t expStart = i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i;
        // An exponent marker needs at least one digit: "1e" and "1e+" are rejected.
        if (i == expStart)
            return std::nullopt;
    }
    // Any character left over, such as a blank or a second point, rejects the whole text.
    if (i != n)
        return std::nullopt;

    // The sign is taken off by hand because from_chars does not accept a leading "+"; the value is
    // negated at the end.
    std::string_view body = t;
    bool negate = false;
    if (body.front() == '+') {
        body.remove_prefix(1);
    } else if (body.front() == '-') {
        body.remove_prefix(1);
        negate = true;
    }
    double value = 0.0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow or underflow: decide by the number's
        // decimal order (a 400-digit integer is as large as 1E400).
        value = tooLargeForDouble(body) ? HUGE_VAL : 0.0;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    // Negating after the range case gives -HUGE_VAL for "-1E400" and -0.0 for "-1E-400".
    return negate ? -value : value;
}

std::optional<double> parseCellNumber(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parseCellNumber(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

} // namespace corvix

namespace corvix {

namespace {

std::string padLeft(std::string s, int width) {
    if (static_cast<int>(s.size()) < width)
        return std::string(static_cast<size_t>(width - static_cast<int>(s.size())), ' ') + s;
    return s;
}

std::string nonFinite(double v) {
    if (std::isnan(v))
        return "NAN";
    return v > 0 ? "INF" : "-INF";
}

} // namespace

// 42 becomes eight blanks and "42"; a number wider than 10 characters is written in full.
std::string formatI10(long long v) {
    return padLeft(std::to_string(v), 10);
}

std::string formatFixed(double v, int width, int decimals) {
    if (std::isnan(v) || std::isinf(v))
        return padLeft(nonFinite(v), width);
    if (decimals < 0)
        decimals = 0;
    // 309 integer digits, the point, the decimals and a sign.
    std::string buf(static_cast<size_t>(decimals) + 330, '\0');
    auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    buf.resize(static_cast<size_t>(res.ptr - buf.data()));
    // -0.0004 with 3 decimals gives "-0.000"; only '-', '0' and '.' occur, so the sign is dropped,
    // leaving "0.000".
    if (buf[0] == '-' && buf.find_first_not_of("-0.") == std::string::npos)
        buf.erase(0, 1); // a negative value that rounds to zero
    return padLeft(std::move(buf), width);
}

std::string formatR(double v) {
    if (std::isnan(v) || std::isinf(v))
        return padLeft(nonFinite(v), 23);
    // Fifteen digits round the largest doubles up past the largest double, to a number that
    // reads back as infinite: those are written as the largest fifteen digits that read back.
    constexpr double kLargestWritten = 1.79769313486231e308;
    if (std::abs(v) > kLargestWritten)
        v = std::copysign(kLargestWritten, v);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const int exponent = std::atoi(s.c_str() + e + 1);
    // A positive mantissa gets a leading blank, so it is as wide as a negative one.
    if (mantissa[0] != '-')
        mantissa = ' ' + mantissa;
    std::string digits = std::to_string(std::abs(exponent));
    // 5 has exponent 0, padded to "0000", giving " 5.00000000000000E+0000".
    if (digits.size() < 4)
        digits = std::string(4 - digits.size(), '0') + digits;
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

std::optional<int> parseFileInteger(std::string_view t) {
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i == t.size())
        return std::nullopt;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + (t[i] - '0');
        // Reading stops once the magnitude passes 2^31, so v stays small however many digits
        // follow; 2^31 itself is let through for "-2147483648".
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    // After the sign is applied, "2147483648" is still too large while "-2147483648" fits.
    if (v > 2147483647LL || v < -2147483648LL)
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace corvix
