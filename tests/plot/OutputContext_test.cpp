/*
 * Checks how an OutputContext built for the printer or for the screen turns pen widths, font sizes
 * and page positions into device pixels. Printer contexts take a resolution and an offset; screen
 * contexts take a TDrawProps mapping and a resolution, and scale every result by the mapping.
 */
#include "plot/OutputContext.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Builds a uniform mapping with the same scale on both axes; the other TDrawProps fields keep
// their defaults.
TDrawProps screenMapping(long double scale, long double offX, long double offY) {
    TDrawProps d;
    d.XScale = scale;
    d.YScale = scale;
    d.XOffset = offX;
    d.YOffset = offY;
    return d;
}

} // namespace

// For example, 25 tenths on the printer gives 59.06, so 59; at screen scale 0.1 it gives 5.9, so
// 6.
TEST(OutputContext, PenWidths) {
    const OutputContext printer = OutputContext::printer(600, 600, 100, 100);
    const OutputContext screen = OutputContext::screen(screenMapping(0.1L, 0, 0), 600, 600);
    struct Row {
        int tenths;
        int printerPx;
        int screenPx;
    };
    // round(23.622 × w × scale / 10), at least one pixel.
    for (const Row& r :
         {Row{0, 1, 1}, Row{1, 2, 1}, Row{2, 5, 1}, Row{4, 9, 1}, Row{10, 24, 2}, Row{25, 59, 6}}) {
        EXPECT_EQ(printer.penWidth(r.tenths), r.printerPx) << r.tenths;
        EXPECT_EQ(screen.penWidth(r.tenths), r.screenPx) << r.tenths;
    }
    EXPECT_DOUBLE_EQ(printer.lineScale(), 1.0);
    EXPECT_DOUBLE_EQ(screen.lineScale(), 0.1);
    EXPECT_DOUBLE_EQ(screen.dashScale(), 600 * 12 / 304.8 * 0.1);
}

TEST(OutputContext, FontHeights) {
    const OutputContext printer = OutputContext::printer(600, 600, 0, 0);
    const OutputContext screen = OutputContext::screen(screenMapping(0.1L, 3, 7), 600, 600);
    struct Row {
        double points;
        int printerH; // -round
        int screenH;  // -trunc
    };
    // At 600 dpi, 10 points is 83.33 pixels: the printer rounds it to 83, and the screen truncates
    // 8.33 to 8.
    for (const Row& r : {Row{10, -83, -8}, Row{12, -100, -10}, Row{8, -67, -6},
                         Row{0.3, -2, 0} /* 2.5 rounds to even */, Row{0.42, -4, 0}}) {
        EXPECT_EQ(printer.fontHeight(r.points), r.printerH) << r.points;
        EXPECT_EQ(screen.fontHeight(r.points), r.screenH) << r.points;
    }
}

TEST(OutputContext, PagePointsKeepTheOrderOfRoundingAndOffset) {
    const OutputContext printer = OutputContext::printer(600, 600, 1, 1);
    // round(2.5) − 1 = 1, where round(2.5 − 1) would be 2.
    EXPECT_EQ(printer.unitX(2.5), 1);
    EXPECT_EQ(printer.unitY(3.5), 3);
    EXPECT_EQ(printer.pageX(10), 235); // round(236.22) − 1
    // On the screen, unitX scales, adds the offset, then rounds ties to even: 25 × 0.1 + 5 = 7.5.
    const OutputContext screen = OutputContext::screen(screenMapping(0.1L, 5, 5), 600, 600);
    EXPECT_EQ(screen.pagePoint(10, 20), QPoint(29, 52)); // round(23.622 + 5), round(47.24 + 5)
    EXPECT_EQ(screen.unitX(25), 8);                      // 7.5 → 8
    EXPECT_EQ(screen.unitX(15), 6);                      // 6.5 → 6
}
