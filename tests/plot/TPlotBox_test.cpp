// The plot model: defaults, scales, sizing by block or total, corner moves and presets.
#include "model/TPlotBox.h"
#include <gtest/gtest.h>

using namespace corvix;

// A plot built from a font starts with scales of 10; these are not derived from its size until
// SetScale runs.
TEST(TPlotBox, NewPlot) {
    const TFont font{QStringLiteral("Times New Roman"), fsBold, 12, 0x123456};
    const TPlotBox p(font);
    EXPECT_EQ(p.Type, plotCartesian);
    EXPECT_EQ(p.XTitle.Text, QStringLiteral("X"));
    EXPECT_EQ(p.XTitle.TitleKind, 1);
    EXPECT_EQ(p.YTitle.Text, QStringLiteral("Y"));
    EXPECT_EQ(p.YTitle.TitleKind, 2);
    // The font passed in is copied into the X title and into the legend, and DefaultFont is set.
    EXPECT_EQ(p.XTitle.Font, font);
    EXPECT_EQ(p.LegendFont, font);
    EXPECT_TRUE(p.DefaultFont);
    EXPECT_EQ(p.DrawProps.XScale, 10.0L);
    EXPECT_EQ(p.DrawProps.YScale, 10.0L);
    EXPECT_EQ(p.XOrig(), 0.0);
    EXPECT_EQ(p.YOrig(), 0.0);
    // An 8 × 10 increment frame of 160 × 200 mm: blocks of 20 × 20 mm.
    double bw = 0, bh = 0;
    p.TotalToBlock(bw, bh);
    EXPECT_DOUBLE_EQ(bw, 20);
    EXPECT_DOUBLE_EQ(bh, 20);
    EXPECT_FALSE(p.ShowGridTics);
    EXPECT_EQ(p.XDiv, 10);
    EXPECT_EQ(p.Rows, 10);
    EXPECT_EQ(p.LegendPos, 1);
}

TEST(TPlotBox, AssignKeepsTheDrawnRectangles) {
    TPlotBox src;
    src.Name = QStringLiteral("Plot 2");
    src.XMax = 99;
    src.FrameRect = DeviceRect{1, 2, 3, 4};
    src.LegendRect = DeviceRect{5, 6, 7, 8};
    src.YTitle.Text = QStringLiteral("Speed");
    TPlotBox dst;
    dst.FrameRect = DeviceRect{9, 9, 9, 9};
    dst.assignFrom(src);
    EXPECT_EQ(dst.Name, src.Name);
    EXPECT_EQ(dst.XMax, 99);
    EXPECT_EQ(dst.YTitle.Text, QStringLiteral("Speed"));
    // assignFrom copies the model fields but not the drawn rectangles. The destination keeps its
    // frame of 9s, and its empty legend rectangle does not take the source's 5 to 8.
    EXPECT_EQ(dst.FrameRect, (DeviceRect{9, 9, 9, 9}));
    EXPECT_EQ(dst.LegendRect, DeviceRect{});
}

TEST(TPlotBox, ScalesFollowRangesAndSize) {
    TPlotBox p;
    // The default 160 × 200 mm frame over ranges of 8 and 10 gives 160 / 8 = 20 and 200 / 10 = 20.
    p.SetScale();
    EXPECT_EQ(p.DrawProps.XScale, 20.0L);
    EXPECT_EQ(p.DrawProps.YScale, 20.0L);
    // An empty range gives a scale of 1 rather than a division by zero.
    p.XMax = p.XMin = 3;
    p.SetScale();
    EXPECT_EQ(p.DrawProps.XScale, 1.0L);
    // A reversed range gives a negative scale.
    p.XMin = 8;
    p.XMax = 0;
    p.SetScale();
    EXPECT_EQ(p.DrawProps.XScale, -20.0L);
    // Polar: Width follows Height, both scales the radial one.
    TPlotBox polar;
    polar.Type = plotPolar;
    polar.XMax = 360;
    polar.Height = 50;
    polar.SetScale();
    EXPECT_EQ(polar.Width, 50);
    // The 50 mm height over the same 10-unit range that gave 20 from 200 mm yields 5. An XMax of
    // 360 would not give 5 as a divisor of 50.
    EXPECT_EQ(polar.DrawProps.XScale, 5.0L);
    EXPECT_EQ(polar.DrawProps.YScale, 5.0L);
}

TEST(TPlotBox, BlockAndTotalSizes) {
    TPlotBox p;
    p.XMin = -2;
    p.XMax = 6;
    p.XInc = 2; // 4 increments
    p.YMin = 0;
    p.YMax = 1;
    p.YInc = 0.25; // 4 increments
    // Each axis has four increments: (6 − −2) / 2 and 1 / 0.25. That makes 4 × 15 = 60 mm wide and
    // 4 × 10 = 40 mm high; TotalToBlock then divides back.
    p.BlockToTotal(15, 10);
    EXPECT_DOUBLE_EQ(p.Width, 60);
    EXPECT_DOUBLE_EQ(p.Height, 40);
    double bw = 0, bh = 0;
    p.TotalToBlock(bw, bh);
    EXPECT_DOUBLE_EQ(bw, 15);
    EXPECT_DOUBLE_EQ(bh, 10);
    // Degenerate: a zero increment gives a 100 mm size, an empty range a 20 mm block.
    p.XInc = 0;
    p.BlockToTotal(15, 10);
    EXPECT_DOUBLE_EQ(p.Width, 100);
    p.YMax = p.YMin;
    p.TotalToBlock(bw, bh);
    EXPECT_DOUBLE_EQ(bh, 20);
}

TEST(TPlotBox, CornersAndCornerMoves) {
    auto make = [] {
        TPlotBox p;
        // The origin is the bottom-left corner and y grows downward, so the top edge is 150 − 80 =
        // 70.
        p.setOrigin(50, 150);
        p.Width = 100;
        p.Height = 80;
        return p;
    };
    const TPlotBox p = make();
    EXPECT_EQ(p.CornerX(1), 50);
    EXPECT_EQ(p.CornerY(1), 70);
    EXPECT_EQ(p.CornerX(2), 150);
    EXPECT_EQ(p.CornerY(2), 70);
    EXPECT_EQ(p.CornerX(3), 150);
    EXPECT_EQ(p.CornerY(3), 150);
    EXPECT_EQ(p.CornerX(4), 50);
    EXPECT_EQ(p.CornerY(4), 150);

    // Each case holds the pointer position for one corner and the origin and size expected
    // afterwards.
    struct Case {
        const char* what;
        int corner;
        double x, y;
        double xOrig, yOrig, width, height;
    };
    // Corner 0 moves the origin and keeps the size. In each other case the opposite edges stay
    // put. For example, top-right dragged to (170, 90) gives width 170 − 50 = 120 and height 150 −
    // 90 = 60.
    const Case cases[] = {
        {"whole plot", 0, 10, 20, 10, 20, 100, 80},
        {"top left", 1, 60, 60, 60, 150, 90, 90},
        {"top right", 2, 170, 90, 50, 150, 120, 60},
        {"bottom right", 3, 120, 160, 50, 160, 70, 90},
        {"bottom left", 4, 40, 140, 40, 140, 110, 70},
        // The top-left corner dragged past the bottom-right one: a 1 × 1 mm frame whose left
        // edge is at the pointer and whose bottom edge stays.
        {"top left past bottom right", 1, 200, 190, 200, 150, 1, 1},
        {"bottom right past top left", 3, 10, 10, 50, 10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlotBox q = make();
        q.MoveCorner(c.corner, c.x, c.y);
        EXPECT_DOUBLE_EQ(q.XOrig(), c.xOrig);
        EXPECT_DOUBLE_EQ(q.YOrig(), c.yOrig);
        EXPECT_DOUBLE_EQ(q.Width, c.width);
        EXPECT_DOUBLE_EQ(q.Height, c.height);
        // The scales follow the new size.
        EXPECT_DOUBLE_EQ(static_cast<double>(q.DrawProps.XScale), c.width / 8);
        EXPECT_DOUBLE_EQ(static_cast<double>(q.DrawProps.YScale), c.height / 10);
    }
}

TEST(TPlotBox, Presets) {
    struct Row {
        int kind;
        bool grid, half, minor, axisTics, gridTics;
        int div;
        std::uint8_t type;
    };
    // Each row lists, for one preset, the grid, half, minor and tic switches, the divisions and
    // the plot type. X and Y always get the same value.
    const Row rows[] = {
        {presetGraphPaper, true, true, true, false, false, 10, plotCartesian},
        {presetCoarseGraphPaper, true, false, true, false, false, 5, plotCartesian},
        {presetGrid, true, false, false, false, false, 10, plotCartesian},
        {presetTics, false, false, false, true, true, 10, plotCartesian},
        {presetAxesOnly, false, false, false, true, false, 10, plotCartesian},
        {presetPolar, true, true, false, false, false, 10, plotPolar},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        TPlotBox p;
        p.ApplyPreset(r.kind);
        EXPECT_EQ(p.ShowXGrid, r.grid);
        EXPECT_EQ(p.ShowYGrid, r.grid);
        EXPECT_EQ(p.ShowXHalf, r.half);
        EXPECT_EQ(p.ShowYHalf, r.half);
        EXPECT_EQ(p.XMinorGrid, r.minor);
        EXPECT_EQ(p.YMinorGrid, r.minor);
        EXPECT_EQ(p.ShowAxisTics, r.axisTics);
        EXPECT_EQ(p.ShowGridTics, r.gridTics);
        EXPECT_EQ(p.XDiv, r.div);
        EXPECT_EQ(p.YDiv, r.div);
        EXPECT_EQ(p.Type, r.type);
        // Everything else keeps its default.
        TPlotBox q = p;
        TPlotBox defaults;
        q.ShowXGrid = defaults.ShowXGrid;
        q.ShowYGrid = defaults.ShowYGrid;
        q.ShowXHalf = defaults.ShowXHalf;
        q.ShowYHalf = defaults.ShowYHalf;
        q.XMinorGrid = defaults.XMinorGrid;
        q.YMinorGrid = defaults.YMinorGrid;
        q.ShowAxisTics = defaults.ShowAxisTics;
        q.ShowGridTics = defaults.ShowGridTics;
        q.XDiv = defaults.XDiv;
        q.YDiv = defaults.YDiv;
        q.Type = defaults.Type;
        EXPECT_EQ(q, defaults);
    }
    TPlotBox p;
    // Neither kind 0 nor kind 7 changes any field, so the plot still equals a new one.
    p.ApplyPreset(0);
    p.ApplyPreset(7);
    EXPECT_EQ(p, TPlotBox());
}
