// Automatic ranges, increments and crossing points from the series a plot shows, and the
// re-layout of a page's plots.
#include "model/Document.h"
#include "plot/AxisRanges.h"
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

TDataArray column(int role, const QStringList& cells, QList<TPlotRef> plots = {}) {
    TDataArray c;
    c.Role = role;
    c.setCells(cells);
    c.Plots = std::move(plots);
    return c;
}

QStringList numbers(const QList<double>& v) {
    QStringList out;
    for (double d : v)
        out << QString::number(d, 'g', 17);
    return out;
}

// One data set: X column 0, one series in column 1 shown in plot (0, 0).
TPlotData dataSet(const QList<double>& x, const QList<double>& y,
                  QList<TPlotRef> plots = {TPlotRef(0, 0)}) {
    TPlotData d;
    d.Columns = {column(roleNone, numbers(x)), column(roleSeries, numbers(y), plots)};
    d.XColumn = 0;
    return d;
}

struct Expect {
    double xMin, xMax, xInc, yMin, yMax, yInc;
    double xCross, yCross;
    int xLabels, yLabels;
};

void expectRanges(const TPlotBox& p, const Expect& e) {
    EXPECT_DOUBLE_EQ(p.XMin, e.xMin);
    EXPECT_DOUBLE_EQ(p.XMax, e.xMax);
    EXPECT_DOUBLE_EQ(p.XInc, e.xInc);
    EXPECT_DOUBLE_EQ(p.YMin, e.yMin);
    EXPECT_DOUBLE_EQ(p.YMax, e.yMax);
    EXPECT_DOUBLE_EQ(p.YInc, e.yInc);
    EXPECT_DOUBLE_EQ(p.XCross, e.xCross);
    EXPECT_DOUBLE_EQ(p.YCross, e.yCross);
    EXPECT_EQ(p.XLabels, e.xLabels);
    EXPECT_EQ(p.YLabels, e.yLabels);
}

} // namespace

TEST(SetAutoRange, FromTheSeriesOfThePlot) {
    struct Case {
        const char* what;
        bool polar;
        QList<double> x, y;
        Expect e;
    };
    const Case cases[] = {
        {"empty plot", false, {}, {}, {0, 8, 1, 0, 10, 1, 0, 0, 0, 0}},
        {"empty polar plot", true, {}, {}, {0, 90, 15, 0, 10, 2, 0, 0, 0, 0}},
        // x 0.3..7.6 gives 0..8 by 1; y 12..47 gives 10..50 by 5; the X axis runs along the
        // bottom edge, nearest to 0.
        {"positive", false, {0.3, 7.6}, {47, 12}, {0, 8, 1, 10, 50, 5, 10, 0, 0, 0}},
        // All negative y: the X axis at the top edge with its labels above it.
        {"negative y", false, {0.3, 7.6}, {-47, -12}, {0, 8, 1, -50, -10, 5, -10, 0, 1, 0}},
        // All negative x: the Y axis at the right edge with its labels right of it.
        {"negative x", false, {-7.6, -0.3}, {1, 9}, {-8, 0, 1, 0, 9, 1, 0, 0, 0, 1}},
        // A single point: extents 5..6 before rounding, by 0.1.
        {"single point", false, {5}, {5}, {4.9, 6, 0.1, 4.9, 6, 0.1, 4.9, 4.9, 0, 0}},
        // Angles 100..200 snap to the quadrants 90..270; the radial increment doubles.
        {"polar angles", true, {100, 200}, {0, 10}, {90, 270, 15, 0, 10, 2, 0, 90, 0, 0}},
        {"polar full circle", true, {10, 350}, {0, 1}, {0, 360, 15, 0, 1, 0.2, 0, 0, 0, 0}},
        // Data wholly beyond ±1 000 000 keeps its own extents (a minimum on a multiple
        // drops one increment, as everywhere).
        {"far from zero",
         false,
         {2e6, 3e6},
         {-9e6, -8e6},
         {1.9e6, 3e6, 1e5, -9e6, -7.9e6, 1e5, -7.9e6, 1.9e6, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlotBox p;
        p.Type = c.polar ? plotPolar : plotCartesian;
        QList<TPlotData> sets;
        if (!c.x.isEmpty())
            sets.append(dataSet(c.x, c.y));
        SetAutoRange(p, sets, 0, 0);
        expectRanges(p, c.e);
    }
}

TEST(SetAutoRange, OnlyVisibleSeriesOfThisPlotCount) {
    QList<TPlotData> sets;
    sets.append(dataSet({1, 2}, {1, 2}));                             // in the plot
    sets.append(dataSet({100, 200}, {100, 200}, {TPlotRef(0, 1)}));   // another plot
    sets.append(dataSet({-100, 200}, {-100, 200}, {TPlotRef(1, 0)})); // another page
    TPlotData hidden = dataSet({-500, 500}, {-500, 500});
    hidden.Visible = false;
    sets.append(hidden);
    // The X column does not count as a series even when its role says so; text cells and
    // labels give no points.
    TPlotData odd;
    odd.Columns = {column(roleSeries, {"X", "3", "x", "4"}, {TPlotRef(0, 0)}),
                   column(roleLabels, {"a", "-900", "b", "c"}, {TPlotRef(0, 0)}),
                   column(roleSeries, {"Y", "3", "7", "abc"}, {TPlotRef(0, 0)})};
    odd.XColumn = 0;
    sets.append(odd);

    TPlotBox p;
    SetAutoRange(p, sets, 0, 0);
    // x 1..3, y 1..3: extent 2, r = 1.98, p = 1, 2p ≥ r gives 0.2; the minimum 1 drops to 0.8.
    expectRanges(p, {0.8, 3, 0.2, 0.8, 3, 0.2, 0.8, 0.8, 0, 0});
}

TEST(SetAutoRange, FixedAxesIncrementsAndCrossings) {
    QList<TPlotData> sets;
    sets.append(dataSet({0.3, 7.6}, {12, 47}));

    // Nothing automatic: nothing changes.
    TPlotBox none;
    none.AutoXAxis = none.AutoYAxis = none.AutoXInc = none.AutoYInc = false;
    none.AutoXCross = none.AutoYCross = false;
    none.XCross = 3;
    TPlotBox before = none;
    SetAutoRange(none, sets, 0, 0);
    EXPECT_EQ(none, before);

    // A fixed X range gets an automatic increment; a fixed increment is kept.
    TPlotBox p;
    p.AutoXAxis = false;
    p.XMin = -20;
    p.XMax = 20;
    p.AutoYInc = false;
    p.YInc = 10;
    SetAutoRange(p, sets, 0, 0);
    expectRanges(p, {-20, 20, 5, 10, 50, 10, 10, 0, 0, 0});

    // A fixed reversed X range: the increment turns negative and the Y axis crosses at the
    // larger end with its labels to the right.
    TPlotBox r;
    r.AutoXAxis = false;
    r.XMin = 10;
    r.XMax = 0;
    SetAutoRange(r, sets, 0, 0);
    EXPECT_DOUBLE_EQ(r.XMin, 10);
    EXPECT_DOUBLE_EQ(r.XMax, 0);
    EXPECT_DOUBLE_EQ(r.XInc, -1);
    EXPECT_DOUBLE_EQ(r.YCross, 0);
    EXPECT_EQ(r.YLabels, 1);

    // Only the crossing automatic: ranges stay, the axes move.
    TPlotBox c;
    c.AutoXAxis = c.AutoYAxis = c.AutoXInc = c.AutoYInc = false;
    c.YMin = 5;
    c.YMax = 25;
    c.XCross = 100;
    c.XLabels = 1;
    SetAutoRange(c, sets, 0, 0);
    EXPECT_DOUBLE_EQ(c.YMin, 5);
    EXPECT_DOUBLE_EQ(c.XCross, 5);
    EXPECT_EQ(c.XLabels, 0);
}

TEST(SetAutoRange, ExtremeDataStaysFinite) {
    QList<TPlotData> sets;
    sets.append(dataSet({-1.7e308, 1.7e308}, {1e-310, 2e-310}));
    TPlotBox p;
    SetAutoRange(p, sets, 0, 0);
    for (double v : {p.XMin, p.XMax, p.XInc, p.YMin, p.YMax, p.YInc})
        EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_LE(p.XMin, -0.99e300);
    EXPECT_GE(p.XMax, 0.99e300);
    EXPECT_GT(p.XInc, 0);
}

TEST(SizePlots, KeepsTheIncrementBlockOrTheTotalSize) {
    Document doc = CreateData();
    TPlotBox byBlock; // 160 × 200 mm over 8 × 10 increments: 20 mm blocks
    TPlotBox bySize;
    bySize.SizeBy = false;
    doc.pages()[0].Plots = {byBlock, bySize};
    TPlotData d = dataSet({0.3, 7.6}, {12, 47}, {TPlotRef(0, 0), TPlotRef(0, 1)});
    doc.plotDatas().append(d);

    SizePlots(doc, 0);
    const TPlotBox& a = doc.pages()[0].Plots[0];
    const TPlotBox& b = doc.pages()[0].Plots[1];
    // Y 10..50 by 5 is 8 increments: the block plot shrinks to 160 mm high.
    EXPECT_DOUBLE_EQ(a.Width, 160);
    EXPECT_DOUBLE_EQ(a.Height, 160);
    EXPECT_DOUBLE_EQ(static_cast<double>(a.DrawProps.XScale), 20);
    EXPECT_DOUBLE_EQ(static_cast<double>(a.DrawProps.YScale), 4);
    // The other keeps its size; its scale follows the range.
    EXPECT_DOUBLE_EQ(b.Width, 160);
    EXPECT_DOUBLE_EQ(b.Height, 200);
    EXPECT_DOUBLE_EQ(static_cast<double>(b.DrawProps.YScale), 5);
    // A page index out of range is no page.
    SizePlots(doc, 7);
}

TEST(SizePlots, ExtremeStoredValuesLeaveEverySizeAndScaleStorable) {
    // What SizePlots leaves is saved: a size or scale that is not a finite number would make
    // a file the reader refuses. None of these plots shows data.
    constexpr double big = 1e308;
    struct Row {
        const char* name;
        void (*change)(TPlotBox&);
    };
    const Row rows[] = {
        {"XMin 1E+308, automatic X axis", [](TPlotBox& p) { p.XMin = big, p.XMax = 10; }},
        {"ranges ±1E+308, fixed",
         [](TPlotBox& p) {
             p.AutoXAxis = p.AutoYAxis = false;
             p.XMin = p.YMin = -big, p.XMax = p.YMax = big;
         }},
        {"ranges ±1E+308, fixed, by size",
         [](TPlotBox& p) {
             p.AutoXAxis = p.AutoYAxis = false, p.SizeBy = false;
             p.XMin = p.YMin = -big, p.XMax = p.YMax = big;
         }},
        {"range 5E-324 wide",
         [](TPlotBox& p) {
             p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false, p.SizeBy = false;
             p.XMax = p.YMax = 4.9e-324, p.XInc = p.YInc = 4.9e-324;
         }},
        {"size 1E+308 by block",
         [](TPlotBox& p) {
             p.Width = p.Height = big;
             p.AutoXInc = p.AutoYInc = false, p.XInc = p.YInc = big;
         }},
        {"polar radius ±1E+308",
         [](TPlotBox& p) {
             p.ApplyPreset(presetPolar);
             p.AutoYAxis = false;
             p.YMin = -big, p.YMax = big;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Document doc = CreateData();
        TPlotBox p;
        r.change(p);
        doc.pages()[0].Plots = {p};
        SizePlots(doc, 0);
        const TPlotBox& q = doc.pages()[0].Plots[0];
        for (double v :
             {q.Width, q.Height, q.XMin, q.XMax, q.YMin, q.YMax, q.XInc, q.YInc, q.XCross, q.YCross,
              static_cast<double>(q.DrawProps.XScale), static_cast<double>(q.DrawProps.YScale)})
            EXPECT_TRUE(std::isfinite(v)) << v;
    }
}
