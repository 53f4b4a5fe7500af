// Placing a new object on the page grid: each kind follows its own switch, a grid that is not
// a positive number never snaps, and whole millimetres round ties to even.
#include "model/Snap.h"
#include <gtest/gtest.h>
#include <limits>

using namespace corvix;

TEST(Snap, PlaceMmFollowsTheKindsSwitchAndTheGrid) {
    struct Case {
        SnapKind kind;
        bool on;
        double precision;
        double mm;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {SnapKind::Text, true, 5.0, 107.4, 105.0}, // nearest multiple of the grid
        {SnapKind::Text, true, 5.0, 107.6, 110.0},
        {SnapKind::Text, false, 5.0, 107.4, 107.0}, // switch off: whole millimetres
        {SnapKind::Shape, true, 2.5, 8.8, 10.0},
        {SnapKind::Picture, true, 5.0, 12.5, 10.0}, // a tie on the grid goes to even
        {SnapKind::Plot, true, 5.0, -7.6, -10.0},
        {SnapKind::Plot, false, 5.0, 2.5, 2.0},     // a tie in millimetres goes to even
        {SnapKind::Shape, true, 0.0, 107.6, 108.0}, // no grid: whole millimetres
        {SnapKind::Shape, true, -5.0, 107.6, 108.0},
        {SnapKind::Shape, true, nan, 107.6, 108.0},
        {SnapKind::Shape, true, inf, 107.6, 108.0},
    };
    for (const Case& c : cases) {
        DocumentSettings s;
        s.SnapPlot = s.SnapText = s.SnapShape = s.SnapPicture = !c.on;
        switch (c.kind) {
        case SnapKind::Plot:
            s.SnapPlot = c.on;
            break;
        case SnapKind::Text:
            s.SnapText = c.on;
            break;
        case SnapKind::Shape:
            s.SnapShape = c.on;
            break;
        case SnapKind::Picture:
            s.SnapPicture = c.on;
            break;
        }
        s.Precision = c.precision;
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " on " << c.on
                                        << " grid " << c.precision << " at " << c.mm);
        EXPECT_DOUBLE_EQ(placeMm(c.mm, s, c.kind), c.expected);
        EXPECT_EQ(snaps(s, c.kind), c.on && c.precision > 0 && c.precision < inf);
    }
}

TEST(Snap, DefaultsSnapAllButTexts) {
    const DocumentSettings s;
    EXPECT_TRUE(snaps(s, SnapKind::Plot));
    EXPECT_FALSE(snaps(s, SnapKind::Text));
    EXPECT_TRUE(snaps(s, SnapKind::Shape));
    EXPECT_TRUE(snaps(s, SnapKind::Picture));
}
