// The cell-number form and the fixed number forms of stored files.
#include "base/NumberText.h"
#include "data/ColumnBuilder.h"
#include "data/TDataArray.h"
#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace corvix;

namespace {

// Each row pairs a cell text with whether it should count as a number and, only when it does, the
// value expected from it.
struct CellCase {
    const char* text;
    bool isNumber;
    double value;
};

// Accepted rows have an optional sign, digits with at most one point (digits may be missing on one
// side), and an optional E or e exponent that must carry digits. Every other shape is refused,
// including named values, hexadecimal and digit separators.
const CellCase kCellCases[] = {
    {"0", true, 0.0},
    {"12", true, 12.0},
    {"-12.5", true, -12.5},
    {"+3", true, 3.0},
    {".5", true, 0.5},
    {"5.", true, 5.0},
    {"1E3", true, 1000.0},
    {"1e-3", true, 0.001},
    {"-2.5E+02", true, -250.0},
    {"1.2345678E-05", true, 1.2345678e-05},
    {"", false, 0},
    {" 1", false, 0},  // a leading blank
    {"1 ", false, 0},  // a trailing blank
    {"1,5", false, 0}, // a comma is never a decimal separator
    {"1.2.3", false, 0},
    {"E5", false, 0},
    {"1E", false, 0},
    {"1E+", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"--1", false, 0},
    {"nan", false, 0},
    {"inf", false, 0},
    {"0x10", false, 0},
    {"1_000", false, 0},
    {"Name", false, 0},
};

// The per-cell test of a column and the free parseCellNumber are checked against the same table,
// so the two must agree on every text. The value is compared only for rows marked as numbers.
void checkCellCases() {
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(c.text);
        TDataArray col;
        col.setCell(0, QString::fromLatin1(c.text));
        EXPECT_EQ(col.isNumber(0), c.isNumber);
        if (c.isNumber) {
            EXPECT_DOUBLE_EQ(col.value(0), c.value);
        }
        EXPECT_EQ(parseCellNumber(std::string_view(c.text)).has_value(), c.isNumber);
    }
}

} // namespace

TEST(CellNumber, AcceptsOnlyTheStrictForm) {
    checkCellCases();
}

// Both the Qt default locale and the C library locale are set to German, where a comma is the
// decimal separator, so passing the same table shows that parsing follows neither locale. If
// de_DE.UTF-8 is not installed, setlocale returns null and only the Qt locale changes.
TEST(CellNumber, SameUnderAGermanLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8"); // when the system has it
    checkCellCases();
    // The C locale is reset only when the switch succeeded; the Qt default comes back from the
    // copy taken before it changed.
    if (cLocale)
        std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
}

// formatI10 and formatFixed right-align in the given width and widen rather than cut a longer
// number, so 12345678901 takes 11 characters. Rounding -0.0001 to 3 decimals prints no minus sign.
// formatR gives a sign column (blank for non-negative values), a mantissa with 14 decimals and a
// signed four-digit exponent, so it is 23 characters even for 1e300.
TEST(FileForms, WriteFixedWidths) {
    EXPECT_EQ(formatI10(17), "        17");
    EXPECT_EQ(formatI10(-5), "        -5");
    EXPECT_EQ(formatI10(12345678901LL), "12345678901");
    EXPECT_EQ(formatFixed(25.4, 10, 3), "    25.400");
    EXPECT_EQ(formatFixed(-0.0001, 10, 3), "     0.000");
    EXPECT_EQ(formatFixed(1.5, 15, 7), "      1.5000000");
    EXPECT_EQ(formatFixed(123456789.0, 10, 3), "123456789.000");
    EXPECT_EQ(formatR(5.0), " 5.00000000000000E+0000");
    EXPECT_EQ(formatR(-0.00125), "-1.25000000000000E-0003");
    EXPECT_EQ(formatR(0.0), " 0.00000000000000E+0000");
    EXPECT_EQ(formatR(1e300).size(), 23u);
}

// The blank that formatR puts before a non-negative value is dropped, because the strict cell form
// refuses a leading blank. The exact same double must then come back, including values near both
// ends of the double range.
TEST(FileForms, RReadsBackTheSameValue) {
    for (double v : {0.0, 1.5, -3.25, 0.1, 6.02214076e23, 1e-300, -7.5e300}) {
        std::string s = formatR(v);
        if (s[0] == ' ')
            s.erase(0, 1);
        const auto back = parseCellNumber(std::string_view(s));
        ASSERT_TRUE(back.has_value()) << s;
        EXPECT_EQ(*back, v) << s;
    }
}

// The accepted range is that of a signed 32-bit integer: -2147483648 is read, but 2147483648 is
// refused, as is a value too large for 64 bits.
TEST(FileForms, ParseInteger) {
    EXPECT_EQ(parseFileInteger("17"), 17);
    EXPECT_EQ(parseFileInteger("-2147483648"), -2147483648LL);
    EXPECT_EQ(parseFileInteger("+4"), 4);
    EXPECT_FALSE(parseFileInteger("2147483648").has_value());
    EXPECT_FALSE(parseFileInteger("1.0").has_value());
    EXPECT_FALSE(parseFileInteger("").has_value());
    EXPECT_FALSE(parseFileInteger("-").has_value());
    EXPECT_FALSE(parseFileInteger("99999999999999999999").has_value());
}

// The import's quick path for short decimal numbers gives exactly what the full conversion
// gives, and refuses exactly what it refuses.
TEST(CellNumber, QuickPathAgreesWithTheFullConversion) {
    // With a fixed seed, every run generates the same texts, so a failure can be repeated.
    std::uint64_t state = 12345;
    // Each step is a 64-bit linear congruential update; the top 31 bits of the state are returned.
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    };
    // The digits are repeated so that number-like texts are common. Points, exponent letters,
    // signs, an x and a blank make malformed texts arise as well.
    const char alphabet[] = "0123456789012345678901234567890123456789..eE+-x ";
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        const int len = 1 + static_cast<int>(next() % 24);
        for (int k = 0; k < len; ++k)
            t += alphabet[next() % (sizeof alphabet - 1)];
        const auto full = parseCellNumber(std::string_view(t));
        const double quick = cellValue(t);
        // Where the full conversion refuses a text, the quick path must give NaN. Where it
        // accepts, both must give the same double with the same sign bit, since ASSERT_EQ alone
        // treats -0 and 0 as equal.
        if (!full) {
            ASSERT_TRUE(std::isnan(quick)) << t;
        } else {
            ASSERT_EQ(quick, *full) << t;
            ASSERT_EQ(std::signbit(quick), std::signbit(*full)) << t;
        }
    }
    // Typical texts of 8 significant digits.
    for (int i = 0; i < 100000; ++i) {
        // next() is below 2^31, so dividing by 2^32 gives [0, 0.5), and subtracting 0.25 gives
        // [-0.25, 0.25). That range is then scaled by a power of ten from 1e-20 to 1e19.
        const double v = (static_cast<double>(next()) / 4294967296.0 - 0.25) *
                         std::pow(10.0, static_cast<int>(next() % 40) - 20);
        const std::string t = formatGeneral(v);
        ASSERT_EQ(cellValue(t), *parseCellNumber(std::string_view(t))) << t;
    }
}
