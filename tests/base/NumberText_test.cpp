/*
 * Checks the number text routines: formatGeneral against a table of value, precision and exponent
 * width, formatShortest, the fixed-width R form, and parseCellNumber's syntax and its handling of
 * values beyond a double. The same table runs twice, once as it stands and once with both the C
 * library and Qt locales switched to German, so identical expected strings prove the output does
 * not follow the locale. The R-form test passes formatR's text back through parseCellNumber, which
 * ties the writer to the reader.
 */
#include "base/NumberText.h"
#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace corvix;

namespace {

// One expected formatGeneral result: the value, the significant digits, the exponent digit count
// (0 leaves the exponent unpadded, 4 pads it to four digits) and the exact text.
struct FormatRow {
    double v;
    int precision;
    int expDigits;
    const char* text;
};

const FormatRow kFormatRows[] = {
    {0, 8, 0, "0"},
    {1, 8, 0, "1"},
    {-2.25, 8, 0, "-2.25"},
    {0.1 + 0.2, 8, 0, "0.3"},
    {1.0 / 3.0, 8, 0, "0.33333333"},
    {12345678, 8, 0, "12345678"},
    {123456789, 8, 0, "1.2345679E8"},
    {99999999.5, 8, 0, "1E8"},
    {0.00001, 8, 0, "0.00001"},
    {0.000001, 8, 0, "1E-6"},
    {1.5e-6, 8, 4, "1.5E-0006"},
    {2.5e12, 8, 4, "2.5E0012"},
    {1234.5678, 4, 0, "1235"},
    {7.5, 4, 0, "7.5"},
    {-0.000123456789, 8, 0, "-0.00012345679"},
};

// Both format tests share this loop, so the locale test checks the very same rows. The streamed
// value names the failing row.
void checkTable() {
    for (const FormatRow& r : kFormatRows)
        EXPECT_EQ(formatGeneral(r.v, r.precision, r.expDigits), r.text) << r.v;
}

} // namespace

TEST(NumberText, GeneralFormat) {
    checkTable();
}

TEST(NumberText, GeneralFormatIgnoresTheLocale) {
    // The decimal separator is a point whatever the user's regional settings say.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // Locale names are spelled differently between systems, so a second spelling is tried when the
    // first is not installed.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::setlocale(LC_ALL, "de_DE");
    // Qt's default locale is switched too, so formatting that went through Qt would also show a
    // comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    checkTable();
    // Parsing keeps the point as well: under German settings a decimal comma is still not a
    // number.
    EXPECT_EQ(parseCellNumber(std::string_view("1.5")), 1.5);
    EXPECT_FALSE(parseCellNumber(std::string_view("1,5")));
    // Qt's default goes back to C and the C library to the saved name, so later tests in the same
    // process are not affected.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, old.c_str());
}

TEST(NumberText, Shortest) {
    // A whole value prints without a fraction, and a large one uses an upper-case E with no
    // padding or plus sign, as 1e21 shows.
    EXPECT_EQ(formatShortest(5), "5");
    EXPECT_EQ(formatShortest(7.5), "7.5");
    EXPECT_EQ(formatShortest(0), "0");
    EXPECT_EQ(formatShortest(-120), "-120");
    EXPECT_EQ(formatShortest(1e21), "1E21");
}

// Every finite double written in the document's R form reads back finite and close: the
// largest ones are not rounded up past the largest double.
TEST(NumberText, RFormReadsBackFinite) {
    // The values sit at the edges of the range: the largest double and its predecessor, decimals
    // just below it at 15 and 14 digits, the smallest denormal and the negated smallest normal.
    // Rounded normally to 15 digits, max's 1.7976931348623157 would become 1.79769313486232, which
    // is past the largest double. The expected texts below end in 231.
    const double max = std::numeric_limits<double>::max();
    const double values[] = {max,
                             -max,
                             std::nextafter(max, 0.0),
                             1.79769313486231e308,
                             1.7976931348623e308,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::min(),
                             5.0,
                             0.0};
    for (double v : values) {
        const std::string text = formatR(v);
        // Each text is 23 characters: a sign or blank, 15 digits with the point (16), E, the
        // exponent sign and four exponent digits.
        EXPECT_EQ(text.size(), 23u) << text;
        // The reader takes the field without its leading blank.
        const std::optional<double> back =
            parseCellNumber(std::string_view(text).substr(text.find_first_not_of(' ')));
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_TRUE(std::isfinite(*back)) << text;
        // The tolerance is 1e-14 of the value, so zero and the denormal must read back exactly.
        EXPECT_NEAR(*back, v, std::abs(v) * 1e-14) << text;
    }
    EXPECT_EQ(formatR(max), " 1.79769313486231E+0308");
    EXPECT_EQ(formatR(-max), "-1.79769313486231E+0308");
}

// Numbers beyond a double read by their size: too large is infinite, too small is zero, as
// their decimal order says (not only their exponent).
TEST(NumberText, NumbersBeyondADoubleReadByTheirOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    // big is a 1 followed by 399 zeros, 1e399. tiny has 400 zeros after the point before its 1,
    // 1e-401.
    const std::string big = "1" + std::string(399, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // Worked: big + "e-390" is 1e9 and finite, so neither the exponent (negative) nor the digit
    // count (too many) decides by itself. tiny.substr(1) drops the leading 0, so the 000 row reads
    // 000.000…01e10, 1e-391, still zero. The last two rows carry 20-digit exponents, beyond a
    // 64-bit integer, and must still read as infinite and zero.
    const std::pair<std::string, double> rows[] = {
        {"1e400", inf},
        {"-1e400", -inf},
        {big, inf},
        {"-" + big, -inf},
        {big + ".5e-10", inf},
        {big + "e-390", 1e9},
        {"1e-400", 0.0},
        {tiny, 0.0},
        {"000" + tiny.substr(1) + "e10", 0.0},
        {"0.001e99999999999999999999", inf},
        {"5e-99999999999999999999", 0.0},
    };
    for (const auto& [text, expected] : rows) {
        const std::optional<double> v = parseCellNumber(std::string_view(text));
        ASSERT_TRUE(v.has_value()) << text;
        // Infinities are compared exactly. EXPECT_DOUBLE_EQ lets a finite result such as 1e9
        // differ in its last units.
        if (std::isinf(expected))
            EXPECT_EQ(*v, expected) << text;
        else
            EXPECT_DOUBLE_EQ(*v, expected) << text;
    }
}

TEST(NumberText, CellNumberForm) {
    struct Row {
        const char* text;
        bool ok;
        double value;
    };
    // The rows accept an optional sign, digits with at most one point and a digit on at least one
    // side, and an optional exponent with its own sign and at least one digit. They reject blanks,
    // a comma, hex, nan, inf, a bare sign or point, and doubled signs.
    const Row rows[] = {
        {"1", true, 1},     {"-1.5", true, -1.5}, {"+2", true, 2},       {".5", true, 0.5},
        {"5.", true, 5},    {"1e3", true, 1000},  {"1E-3", true, 0.001}, {"1e+3", true, 1000},
        {"-0", true, 0},    {"007", true, 7},     {"", false, 0},        {" 1", false, 0},
        {"1 ", false, 0},   {"nan", false, 0},    {"inf", false, 0},     {"-inf", false, 0},
        {"0x10", false, 0}, {"1e", false, 0},     {"e5", false, 0},      {"+", false, 0},
        {".", false, 0},    {"1,5", false, 0},    {"--1", false, 0},     {"1.2.3", false, 0},
        {"1e5x", false, 0}, {"+-1", false, 0},
    };
    for (const Row& r : rows) {
        const auto v = parseCellNumber(std::string_view(r.text));
        EXPECT_EQ(v.has_value(), r.ok) << r.text;
        // The value is compared only when both the parser and the row agree the text is a number;
        // a disagreement has already failed the line above.
        if (v && r.ok) {
            EXPECT_DOUBLE_EQ(*v, r.value) << r.text;
        }
    }
    // Out of range: overflow is infinite, underflow is zero, never an error.
    EXPECT_TRUE(std::isinf(*parseCellNumber(std::string_view("1e999"))));
    EXPECT_EQ(*parseCellNumber(std::string_view("-1e-999")), 0.0);
    // The QString overload reads the same form.
    EXPECT_EQ(*parseCellNumber(QStringLiteral("2.5")), 2.5);
}
