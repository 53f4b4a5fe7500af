// The shape value: defaults, copies, corners and the corner-resize rule as one table.
#include "model/TGShape.h"
#include "model/TPlotPage.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace corvix;

namespace {

// Position and signed size of a shape, in the order shape() writes them to XOrig, YOrig, Width and
// Height.
struct Geo {
    double x, y, w, h;
};

// Builds a shape of the given type and geometry, with aspect lock and ratio optional; every other
// field keeps the TGShape default.
TGShape shape(std::uint8_t type, Geo g, bool ar = false, double ratio = 1.0) {
    TGShape s;
    s.Type = type;
    s.XOrig = g.x;
    s.YOrig = g.y;
    s.Width = g.w;
    s.Height = g.h;
    s.AR = ar;
    s.Ratio = ratio;
    return s;
}

} // namespace

TEST(TGShape, DefaultsAndCopies) {
    const TGShape s;
    EXPECT_EQ(s.Type, stLine);
    EXPECT_EQ(s.XOrig, 0);
    EXPECT_EQ(s.YOrig, 0);
    EXPECT_EQ(s.Width, 10);
    EXPECT_EQ(s.Height, 10);
    EXPECT_EQ(s.Ratio, 1.0);
    EXPECT_EQ(s.Drawn, DeviceRect{});
    EXPECT_EQ(s.Brush, (TBrush{clWhite, bsClear}));
    EXPECT_EQ(s.Pen, (TPen{2, clBlack, psSolid}));
    EXPECT_EQ(s.Plot, -1);
    EXPECT_FALSE(s.AR);

    // A page copy holds shapes that share nothing with the source's.
    TPlotPage a;
    // Each field checked above is given a non-default value, so the comparisons below catch any
    // one that assignFrom drops.
    TGShape r = shape(stRectangle, {1, 2, 3, 4}, true, 0.25);
    r.Brush = TBrush{rgb(1, 2, 3), bsSolid};
    r.Pen = TPen{7, rgb(4, 5, 6), psDashDot};
    r.Plot = 2;
    r.Drawn = DeviceRect{1, 2, 3, 4};
    a.Shapes.append(r);
    TPlotPage b;
    b.assignFrom(a);
    ASSERT_EQ(b.Shapes.size(), 1);
    EXPECT_EQ(b.Shapes[0], r);
    // Editing the copy's pen and brush must leave the source still equal to r.
    b.Shapes[0].Pen.Width = 9;
    b.Shapes[0].Brush.Color = clBlack;
    EXPECT_EQ(a.Shapes[0], r);
}

// Corners 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left; a line runs from 4 to 2
// with its signed sizes.
TEST(TGShape, Corners) {
    // From (50, 100) with Width -20 and Height 10, corner 2 is (50 - 20, 100 - 10) = (30, 90): Y
    // grows downward, so the top is YOrig minus Height.
    const TGShape line = shape(stLine, {50, 100, -20, 10});
    EXPECT_EQ(line.CornerX(4), 50);
    EXPECT_EQ(line.CornerY(4), 100);
    EXPECT_EQ(line.CornerX(2), 30);
    EXPECT_EQ(line.CornerY(2), 90);

    const TGShape r = shape(stRectangle, {10, 50, 40, 20});
    // Corner 0 gives the origin, like corner 4; for the 40 x 20 box at (10, 50) the top is 50 - 20
    // = 30 and the right is 10 + 40 = 50.
    const double want[5][2] = {{10, 50}, {10, 30}, {50, 30}, {50, 50}, {10, 50}};
    for (int c = 0; c <= 4; ++c) {
        EXPECT_EQ(r.CornerX(c), want[c][0]) << c;
        EXPECT_EQ(r.CornerY(c), want[c][1]) << c;
    }
}

TEST(TGShape, MoveCorner) {
    struct Row {
        const char* name;
        std::uint8_t type;
        bool ar;
        double ratio;
        Geo from;
        int corner;
        double x, y;
        Geo want;
    };
    // A corner outside 0 to 4, or an infinite or NaN point, leaves the shape as it was.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // The 40 x 20 rectangle with its left edge at 10, lower edge at 50: right 50, top 30.
    const Geo box{10, 50, 40, 20};
    // Corner 0 moves the whole shape; other corners keep the opposite edges. For corner 3 at (70,
    // 60) the left 10 and top 30 stay, so Width = 70 - 10 = 60, YOrig = 60 and Height = 60 - 30 =
    // 30. Rectangles and ellipses clamp each side to at least 1, while lines and arrows keep
    // signed sizes. With AR the sides keep Height = Width x Ratio, as in corner 3 widened: 60 x
    // 0.5 = 30. A Ratio of 0 leaves the height as dragged.
    const Row rows[] = {
        {"move", stRectangle, false, 1, box, 0, 5, 60, {5, 60, 40, 20}},
        {"corner 2", stRectangle, false, 1, box, 2, 70, 20, {10, 50, 60, 30}},
        {"corner 3 keeps the top", stRectangle, false, 1, box, 3, 70, 60, {10, 60, 60, 30}},
        {"corner 1 keeps the right", stRectangle, false, 1, box, 1, 0, 25, {0, 50, 50, 25}},
        {"corner 4", stRectangle, false, 1, box, 4, 20, 55, {20, 55, 30, 25}},
        {"corner 1 past the right edge", stRectangle, false, 1, box, 1, 60, 30, {60, 50, 1, 20}},
        {"corner 3 above the top edge", stRectangle, false, 1, box, 3, 70, 10, {10, 10, 60, 1}},
        {"ellipse at least 1 mm", stEllipse, false, 1, box, 2, 5, 60, {10, 50, 1, 1}},
        {"AR corner 3 widened", stRectangle, true, 0.5, box, 3, 70, 50, {10, 60, 60, 30}},
        {"AR corner 1 keeps the right edge",
         stRectangle,
         true,
         0.5,
         box,
         1,
         0,
         30,
         {0, 50, 50, 25}},
        {"AR corner 4 keeps right and top",
         stRectangle,
         true,
         0.5,
         box,
         4,
         30,
         70,
         {-30, 70, 80, 40}},
        {"AR corner 2 shrunk", stRectangle, true, 0.5, box, 2, 30, 45, {10, 50, 20, 10}},
        {"AR without a usable ratio", stRectangle, true, 0, box, 3, 70, 50, {10, 50, 60, 20}},
        {"AR move keeps the size",
         stLine,
         true,
         1,
         {50, 100, -20, 10},
         0,
         60,
         90,
         {60, 90, -20, 10}},
        {"line end to the left",
         stLine,
         false,
         1,
         {50, 100, 10, 10},
         2,
         30,
         90,
         {50, 100, -20, 10}},
        {"line start moved, end kept",
         stLine,
         false,
         1,
         {50, 100, -20, 10},
         4,
         60,
         110,
         {60, 110, -30, 20}},
        {"arrow has no minimum",
         stArrow,
         false,
         1,
         {50, 100, 10, 10},
         2,
         50.5,
         99.75,
         {50, 100, 0.5, 0.25}},
        {"no corner 5", stRectangle, false, 1, box, 5, 0, 0, box},
        {"infinite point", stRectangle, false, 1, box, 2, inf, 0, box},
        {"NaN point", stRectangle, false, 1, box, 0, 0, nan, box},
    };
    // The row's shape is rebuilt for each case, so no row sees another's move.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TGShape s = shape(row.type, row.from, row.ar, row.ratio);
        s.MoveCorner(row.corner, row.x, row.y);
        EXPECT_DOUBLE_EQ(s.XOrig, row.want.x);
        EXPECT_DOUBLE_EQ(s.YOrig, row.want.y);
        EXPECT_DOUBLE_EQ(s.Width, row.want.w);
        EXPECT_DOUBLE_EQ(s.Height, row.want.h);
        // In every row MoveCorner leaves Ratio as built, even when AR rescales a side or the ratio
        // is 0.
        EXPECT_EQ(s.Ratio, row.ratio);
    }
}
