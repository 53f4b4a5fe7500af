// The mapping a plot is drawn through, and the device lengths of ticks and label offsets.
#include "plot/FrameDrawing.h"
#include "plot/OutputContext.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

TDrawProps plotProps() {
    TDrawProps d;
    d.XOffset = 30; // origin (30, 50) mm
    d.YOffset = 50;
    d.XScale = 10; // mm per data unit
    d.YScale = 4;
    d.AngleA = 5;
    d.AngleB = 10;
    d.Tag1 = 7;
    return d;
}

constexpr long double kPpm = 600 * 12 / 304.8L; // 23.622047...

} // namespace

TEST(PlotMapping, PrinterComposesDataToPrinterPixels) {
    const OutputContext printer = OutputContext::printer(600, 600, 100, 120);
    const TDrawProps p = plotProps();
    const TDrawProps before = p;
    const TDrawProps d = printer.composePlot(p, 1, 2);
    EXPECT_EQ(p, before); // the plot's own mapping is a value, never written
    EXPECT_DOUBLE_EQ(static_cast<double>(d.XScale), static_cast<double>(kPpm * 10));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.YScale), static_cast<double>(-kPpm * 4));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.XOffset), static_cast<double>(kPpm * 20 - 100));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.YOffset), static_cast<double>(kPpm * 58 - 120));
    // Data (1, 2) sits on the origin: page (30, 50) mm less the printable offsets.
    EXPECT_EQ(d.X(1), 609);  // round(708.66) − 100
    EXPECT_EQ(d.Y(2), 1061); // round(1181.10) − 120
    EXPECT_EQ(d.Y(3), 967);  // 4 mm higher: round(1086.61) − 120
    // View angles: the plot's, with AngleB + 180, and the rotation made from them.
    EXPECT_EQ(d.AngleA, 5);
    EXPECT_EQ(d.AngleB, 190);
    EXPECT_NEAR(d.Rotation[8], std::cos(190 * 3.14159265358979323846 / 180), 1e-15);
    // A polar plot puts data (0, 0) on the pole.
    const TDrawProps polar = printer.composePlot(p, 0, 0);
    EXPECT_EQ(polar.X(0), 609);
    EXPECT_EQ(polar.Y(0), 1061);
}

TEST(PlotMapping, ScreenComposesWithTheScreenMapping) {
    TDrawProps scr;
    scr.XScale = 0.1L;
    scr.YScale = 0.1L;
    scr.XOffset = 5;
    scr.YOffset = 7;
    const OutputContext screen = OutputContext::screen(scr, 600, 600);
    const TDrawProps d = screen.composePlot(plotProps(), 1, 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.XScale), static_cast<double>(kPpm * 0.1L * 10));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.XOffset),
                     static_cast<double>(5 + 0.1L * kPpm * (30 - 10 * 1)));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.YScale), static_cast<double>(-kPpm * 0.1L * 4));
    EXPECT_DOUBLE_EQ(static_cast<double>(d.YOffset),
                     static_cast<double>(7 + 0.1L * kPpm * (50 + 4 * 2)));
    EXPECT_EQ(d.X(1), 76); // round(5 + 70.866)
    EXPECT_EQ(d.Y(2), 125);
    EXPECT_EQ(d.AngleB, 190);
}

TEST(PlotMapping, TickAndOffsetLengths) {
    const OutputContext printer = OutputContext::printer(600, 300, 0, 0);
    EXPECT_EQ(printer.lengthPxX(3), 71); // round(70.866)
    EXPECT_EQ(printer.lengthPxY(3), 35); // round(35.433)
    EXPECT_EQ(printer.lengthPxX(0), 0);
    EXPECT_EQ(printer.lengthPxX(-1), -24);
    TDrawProps scr;
    scr.XScale = 0.1L;
    scr.YScale = -0.2L; // the screen's scales, by magnitude
    const OutputContext screen = OutputContext::screen(scr, 600, 600);
    EXPECT_EQ(screen.lengthPxX(3), 7);  // round(7.087)
    EXPECT_EQ(screen.lengthPxY(3), 14); // round(14.173)

    TPlotBox plot;
    plot.TickSize = 3;
    plot.XOff = 1;
    plot.YOff = 2;
    const FrameStyle s = frameStyle(plot, DocumentSettings{}, printer);
    EXPECT_EQ(s.tickPxX, 71);
    EXPECT_EQ(s.tickPxY, 35);
    EXPECT_EQ(s.xOffPx, 12); // XOff moves the X labels vertically: y pixels
    EXPECT_EQ(s.yOffPx, 47); // YOff moves the Y labels sideways: x pixels
    EXPECT_EQ(s.axesPen.width, 9);
    EXPECT_EQ(s.labelFont.height, -42); // 10 points at 300 dpi vertically
}
