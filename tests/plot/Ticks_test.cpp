#include "plot/Ticks.h"
#include <QLocale>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace corvix;

TEST(Ticks, NiceStepRoundsIncrementsAndBounds) {
    struct Row {
        int mode;
        double x;
        double incIn;
        double value; // expected value (modes 1..3)
        double inc;   // expected increment
    };
    const double keep = -12345; // marks "value untouched"
    const std::vector<Row> rows = {
        // r = 0.99·7.3 = 7.227, p = 1: 10p ≥ r gives 1.
        {niceIncrementOnly, 7.3, 0, keep, 1},
        // r = 34.65, p = 10: 5p ≥ r gives 5.
        {niceIncrementOnly, 35, 0, keep, 5},
        // r = 9.9, p = 1: 10p ≥ r.
        {niceIncrementOnly, 10, 0, keep, 1},
        // r = 0.495: t = trunc(log10(r) − 1) = −1, p = 0.1; 5p ≥ r gives 0.05.
        {niceIncrementOnly, 0.5, 0, keep, 0.05},
        // Tiny: r = 0.00495, p = 0.001, 0.0005.
        {niceIncrementOnly, 0.005, 0, keep, 0.0005},
        // Huge: r = 2.97E12, p = 1E12, 5p ≥ r.
        {niceIncrementOnly, 3e12, 0, keep, 5e11},
        // r = 1.485, p = 1: 2p ≥ r gives 0.2.
        {niceIncrementOnly, 1.5, 0, keep, 0.2},
        // r = 29.7, p = 10: 2p = 20 < r, 5p = 50 ≥ r gives 5.
        {niceIncrementOnly, 30, 0, keep, 5},
        // r = 95.04: 10p = 100 ≥ r (p = 10) gives 10.
        {niceIncrementOnly, 96, 0, keep, 10},
        // A given increment stays.
        {niceIncrementOnly, 7.3, 3, keep, 3},
        // Negative extents use |x|.
        {niceIncrementOnly, -35, 0, keep, 5},
        // Mode 1: the bound itself.
        {niceBound, 7.3, 0, 10, 1},
        {niceBound, 1.5, 0, 2, 0.2},
        {niceBound, 35, 0, 50, 5},
        // Within 1 % above a multiple stays on it; a positive minimum on a multiple drops.
        {niceRoundUp, 8, 2, 8, 2},
        {niceRoundUp, 10.1, 2, 10, 2},
        {niceRoundUp, 10.5, 2, 12, 2},
        {niceRoundDown, 4, 2, 2, 2},
        {niceRoundDown, 0.3, 1, 0, 1},
        {niceRoundUp, 7.6, 1, 8, 1},
        // Negative values: round up goes inward, round down outward.
        {niceRoundUp, -12, 5, -10, 5},
        {niceRoundDown, -47, 5, -50, 5},
        // x = 0: value 0, increment untouched (even 0).
        {niceRoundUp, 0, 0, 0, 0},
        {niceRoundDown, 0, 7, 0, 7},
        // A negative increment given for a reversed axis still rounds outwards.
        {niceRoundUp, 7.6, -1, 8, -1},
        {niceRoundDown, -0.5, -1, -1, -1},
    };
    for (const Row& r : rows) {
        double value = keep, inc = r.incIn;
        NiceStep(r.mode, value, inc, r.x);
        EXPECT_DOUBLE_EQ(inc, r.inc) << "mode " << r.mode << " x " << r.x;
        EXPECT_DOUBLE_EQ(value, r.value) << "mode " << r.mode << " x " << r.x;
    }
}

TEST(Ticks, NiceStepNeverDividesByAZeroIncrement) {
    // 5E-324 has no power of ten below it: the increment stays 0 and the bound stays put.
    double value = 0, inc = 0;
    const double x = std::numeric_limits<double>::denorm_min();
    NiceStep(niceRoundUp, value, inc, x);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, x);
}

TEST(Ticks, NiceRangeRoundsBothAxes) {
    struct Row {
        AxisRanges in;
        AxisRanges out;
    };
    const std::vector<Row> rows = {
        // Data x 0.3..7.6, y 12..47.
        {{0.3, 7.6, 0, 12, 47, 0}, {0, 8, 1, 10, 50, 5}},
        // All negative.
        {{-47, -12, 0, -47, -12, 0}, {-50, -10, 5, -50, -10, 5}},
        // The empty plot's ranges.
        {{0, 8, 0, 0, 10, 0}, {0, 8, 1, 0, 10, 1}},
        // Straddling zero: the bound nearer zero goes first.
        {{-3.2, 12.5, 0, -120, 40, 0}, {-4, 14, 2, -120, 40, 20}},
        // Given increments are kept.
        {{0.3, 7.6, 2, 12, 47, 10}, {0, 8, 2, 10, 50, 10}},
        // Reversed: the increment takes the sign of max − min.
        {{8, 0, 0, 10, 0, 0}, {7, 0, -1, 9, 0, -1}},
        // Tiny and huge.
        {{0.0011, 0.0049, 0, 1e9, 9e9, 0}, {0.001, 0.005, 0.0005, 0, 9e9, 1e9}},
    };
    for (const Row& r : rows) {
        AxisRanges a = r.in;
        NiceRange(a);
        EXPECT_DOUBLE_EQ(a.xMin, r.out.xMin) << r.in.xMin << ".." << r.in.xMax;
        EXPECT_DOUBLE_EQ(a.xMax, r.out.xMax) << r.in.xMin << ".." << r.in.xMax;
        EXPECT_DOUBLE_EQ(a.xInc, r.out.xInc) << r.in.xMin << ".." << r.in.xMax;
        EXPECT_DOUBLE_EQ(a.yMin, r.out.yMin) << r.in.yMin << ".." << r.in.yMax;
        EXPECT_DOUBLE_EQ(a.yMax, r.out.yMax) << r.in.yMin << ".." << r.in.yMax;
        EXPECT_DOUBLE_EQ(a.yInc, r.out.yInc) << r.in.yMin << ".." << r.in.yMax;
    }
}

TEST(Ticks, TickCount) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double min, max, inc;
        std::int64_t count;
    };
    const std::vector<Row> rows = {
        {0, 8, 1, 8},
        {0, 1, 0.1, 10},
        {0, 0.3, 0.1, 3}, // 2.9999999999999996 + 1e-6
        {0, 7.999998, 1, 7},
        {0, 7.9999995, 1, 8}, // within the tolerance
        {-50, -10, 5, 8},
        {0, 8, 0, 0},
        {0, 8, -1, 0},
        {8, 0, 1, -8}, // max below min: no ticks at all
        {5, 5, 1, 0},
        {0, 1e300, 1e-300, kMaxTickCount},
        {-1e300, 1e300, 1e-300, kMaxTickCount},
        {0, 8, inf, 0},
        {0, nan, 1, 0},
        {nan, 8, 1, 0},
        {0, 8, nan, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TickCount(r.min, r.max, r.inc), r.count) << r.min << " " << r.max << " " << r.inc;
}

TEST(Ticks, WalkAddsTheIncrementToThePreviousValue) {
    TickWalk w(0, 0.1, TickCount(0, 1, 0.1), 1000);
    std::vector<double> got;
    for (double v; w.next(v);)
        got.push_back(v);
    ASSERT_EQ(got.size(), 11u);
    double expect = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expect) << i; // exactly the sum, 0.30000000000000004 at i = 3
        expect += 0.1;
    }
    EXPECT_EQ(got[3], 0.30000000000000004);
    EXPECT_FALSE(w.sampled());

    TickWalk none(0, 1, -3, 1000);
    double v;
    EXPECT_FALSE(none.next(v));
}

TEST(Ticks, WalkOfAnAbsurdCountIsBoundedByTheDevice) {
    // A range of 1E+300 by 1E-300 would need 1E+600 lines; a device 4000 pixels across
    // shows one per pixel.
    const std::int64_t n = TickCount(0, 1e300, 1e-300);
    TickWalk w(0, 1e-300, n, tickLimitForPixels(4000));
    std::vector<double> got;
    for (double v; w.next(v);)
        got.push_back(v);
    EXPECT_TRUE(w.sampled());
    ASSERT_EQ(got.size(), 4001u);
    EXPECT_EQ(got.front(), 0.0);
    EXPECT_DOUBLE_EQ(got.back(), static_cast<double>(n) * 1e-300);
    for (std::size_t i = 1; i < got.size(); ++i)
        EXPECT_LT(got[i - 1], got[i]);

    EXPECT_EQ(tickLimitForPixels(0), 1);
    EXPECT_EQ(tickLimitForPixels(-99.2), 100);
    EXPECT_EQ(tickLimitForPixels(std::numeric_limits<double>::infinity()), 65536);
    EXPECT_EQ(tickLimitForPixels(std::numeric_limits<double>::quiet_NaN()), 65536);
}

TEST(Ticks, VisibleWalkKeepsToTheDeviceWindow) {
    // Ticks 0, 1, … 10 at device positions 100 + 50·i.
    struct Row {
        const char* name;
        double lo, step;
        std::int64_t count;
        long double p0, q, w0, w1;
        std::vector<double> want; // empty: compare with the whole walk
        std::size_t size;
    };
    const Row rows[] = {
        {"wholly inside: the plain walk", 0, 0.1, 10, 100, 50, 0, 1000, {}, 11},
        {"cut on the right", 0, 1, 10, 100, 50, 0, 260, {0, 1, 2, 3}, 4},
        {"cut on the left", 0, 1, 10, 100, 50, 390, 1000, {6, 7, 8, 9, 10}, 5},
        {"reversed axis", 0, 1, 10, 600, -50, 0, 260, {7, 8, 9, 10}, 4},
        {"nothing inside", 0, 1, 10, 100, 50, 700, 1000, {}, 0},
        {"all on one pixel outside", 0, 1, 10, 5000, 0, 0, 1000, {}, 0},
        {"positions not a number",
         0,
         1,
         10,
         std::numeric_limits<long double>::quiet_NaN(),
         50,
         0,
         1000,
         {},
         0},
        {"an axis without end seen through 1000 px",
         10,
         1,
         kMaxTickCount,
         100,
         50,
         0,
         1000,
         {},
         19},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TickWalk w = visibleTickWalk(r.lo, r.step, r.count, r.p0, r.q, r.w0, r.w1, 1000);
        std::vector<double> got;
        for (double v; w.next(v);)
            got.push_back(v);
        EXPECT_EQ(got.size(), r.size);
        EXPECT_EQ(static_cast<std::size_t>(w.size()), r.size);
        if (!r.want.empty())
            EXPECT_EQ(got, r.want);
        else if (r.size == 11) {
            TickWalk plain(r.lo, r.step, r.count, 1000);
            std::vector<double> ref;
            for (double v; plain.next(v);)
                ref.push_back(v);
            EXPECT_EQ(got, ref); // the same sums, 0.30000000000000004 and all
        }
    }
}

TEST(Ticks, LabelDecimals) {
    struct Row {
        double q;
        int d;
    };
    for (const Row& r :
         {Row{0, 0}, Row{1, 0}, Row{2, 0}, Row{1e20, 0}, Row{0.25, 2}, Row{0.1, 1}, Row{0.5, 1},
          Row{0.05, 2}, Row{0.001, 3}, Row{2.5, 1}, Row{-0.25, 2}, Row{1.0 / 3, 7}, Row{1e-7, 7},
          Row{1e-8, 8}, Row{1e-300, 300}, Row{0.30000000000000004, 1}, Row{12.125, 3}})
        EXPECT_EQ(LabelDecimals(r.q), r.d) << r.q;
}

TEST(Ticks, FormatLabel) {
    struct Row {
        double start, inc, value;
        const char* text;
    };
    const std::vector<Row> rows = {
        {0, 0.25, 0, "0.00"},
        {0, 0.25, 0.25, "0.25"},
        {0, 0.25, 0.5, "0.50"},
        {0, 2, 0, "0"},
        {0, 2, 4, "4"},
        {0.1, 1, 0.1, "0.1"},
        {0.1, 1, 1.1, "1.1"},
        {0, 0.1, 0.30000000000000004, "0.3"},
        {-1, 0.5, -0.5, "-0.5"},
        // The walk from −1 by 0.1 reaches −1.4E-16 rather than 0.
        {-1, 0.1, -1.3877787807814457e-16, "0.0"},
        {-10, 5, -10, "-10"},
        // Seven significant digits at most, then zeros.
        {0, 0.001, 1234.567, "1234.567"},
        {0, 0.0001, 1234.5678, "1234.5680"},
        {0, 0.0001, 123456.7891, "123456.8000"},
        {0, 100000, 1234567, "1234567"},
        // 10^7 and more: the general form.
        {0, 1e7, 2e7, "2E7"},
        {0, 1, 12345678, "1.234568E7"},
        {0, 1e20, 3e20, "3E20"},
        // Seven decimals or more: exponent notation, 2 digits, signed 4-digit exponent.
        {0, 1e-8, 1.5e-8, "1.5E-0008"},
        {0, 1e-7, 1.5e-7, "1.5E-0007"},
        {0, 1e-8, 0, "0.0E+0000"},
        {0, 1e-8, -2.5e-8, "-2.5E-0008"},
        {1e-300, 1, 5, "5.0E+0000"},
        {0, 1.0 / 3, 1.0, "1.0E+0000"},
        // The start's decimals count too.
        {0.125, 1, 2.125, "2.125"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatLabel(r.start, r.inc, r.value).toStdString(), r.text)
            << r.start << " " << r.inc << " " << r.value;
}

TEST(Ticks, FormatLabelIgnoresTheLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatLabel(0, 0.25, 0.75), QStringLiteral("0.75"));
    EXPECT_EQ(FormatLabel(0, 1, 12345678), QStringLiteral("1.234568E7"));
    EXPECT_EQ(FormatLabel(0, 1e-8, 1.5e-8), QStringLiteral("1.5E-0008"));
    QLocale::setDefault(previous);
    std::setlocale(LC_ALL, before.c_str());
}
