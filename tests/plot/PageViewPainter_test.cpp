#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/PageViewPainter.h"
#include "plot/RecordingCanvas.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// An A4 page at 600 dpi shown in an 800 × 600 paint box, whole page.
PageViewSetup a4Setup(double precision = 5) {
    PageViewSetup s;
    s.paintBox = QSize(800, 600);
    s.paper = QSize(4961, 7016);
    s.printable = QRect(100, 100, 4761, 6816);
    s.pxPerMmX = pxPerMm(600);
    s.pxPerMmY = pxPerMm(600);
    s.precision = precision;
    s.scr.Margin = 0.05;
    s.scr.SetWindow(true, true, DeviceRect{0, 0, 800, 600}, 0, 4961, 0, 7016);
    return s;
}

} // namespace

TEST(PageViewPainter, PaperShadowPrintableAreaAndGrid) {
    PageViewSetup s = a4Setup();
    RecordingCanvas c;
    PageViewPainter::paintBackground(c, s);
    const TDrawProps& m = s.scr;
    const QStringList fills = c.lines("FillRect");
    ASSERT_EQ(fills.size(), 2);
    const int x0 = m.X(0), y0 = m.Y(0), x1 = m.X(4961), y1 = m.Y(7016);
    EXPECT_EQ(fills[0], QStringLiteral("FillRect %1 %2 %3 %4 %5")
                            .arg(x0 + 5)
                            .arg(y0 + 5)
                            .arg(x1 + 5)
                            .arg(y1 + 5)
                            .arg(0x808080));
    EXPECT_EQ(
        fills[1],
        QStringLiteral("FillRect %1 %2 %3 %4 %5").arg(x0).arg(y0).arg(x1).arg(y1).arg(0xFFFFFF));
    const auto& calls = c.calls();
    auto rect =
        std::find_if(calls.begin(), calls.end(), [](const auto& k) { return k.op == "Rectangle"; });
    ASSERT_NE(rect, calls.end());
    EXPECT_EQ(rect->toString(), QStringLiteral("Rectangle %1 %2 %3 %4")
                                    .arg(m.X(100))
                                    .arg(m.Y(100))
                                    .arg(m.X(4861))
                                    .arg(m.Y(6916)));
    EXPECT_EQ(rect->pen, (CanvasPen{1, 0xC0C0C0, psDot, PenMode::Copy}));
    EXPECT_FALSE(rect->brush.solid);

    // Dots every 5 mm: 0 … 210 mm across (43 columns), 0 … 295 mm down (60 rows).
    const QStringList dots = c.lines("SetPixel");
    EXPECT_EQ(dots.size(), 43 * 60);
    EXPECT_EQ(dots.first(), QStringLiteral("SetPixel %1 %2 %3").arg(x0).arg(y0).arg(0x808080));

    s.showGrid = false;
    s.showPrintableArea = false;
    RecordingCanvas bare;
    PageViewPainter::paintBackground(bare, s);
    EXPECT_TRUE(bare.lines("SetPixel").isEmpty());
    EXPECT_TRUE(bare.lines("Rectangle").isEmpty());
}

TEST(PageViewPainter, DegenerateGridDensityNeverHangs) {
    // A density read from a document can be zero, negative or absurdly fine: the grid is
    // left out or thinned to whole multiples, never more dots than the screen has pixels.
    for (double precision : {0.0, -5.0, 1e-9, std::nan(""), 1e-300}) {
        PageViewSetup s = a4Setup(precision);
        RecordingCanvas c;
        PageViewPainter::paintBackground(c, s);
        PageViewPainter::paintOverlay(c, s);
        EXPECT_LE(c.lines("SetPixel").size(), 800 * 600) << precision;
        EXPECT_LE(c.lines("LineTo").size(), 4 * (800 + 600)) << precision;
    }
    EXPECT_EQ(PageViewPainter::gridStep(23.6, 0, 1, 1), 0);
    EXPECT_EQ(PageViewPainter::gridStep(23.6, 5, 0.1, 1), 23.6 * 5);
    // 0.01 mm at 0.1 px per unit is 0.0236 px: thinned to the 43rd multiple (1.01 px).
    EXPECT_DOUBLE_EQ(PageViewPainter::gridStep(23.6, 0.01, 0.1, 1), 23.6 * 0.01 * 43);
}

TEST(PageViewPainter, RulersLabelEveryStepAndSkipOverlaps) {
    PageViewSetup s = a4Setup();
    // 100 %-like scale so that labels do not overlap on the top ruler.
    s.scr.SetWindow(true, true, DeviceRect{0, 0, 800, 600}, 0, 1000, 0, 750);
    RecordingCanvas c;
    PageViewPainter::paintOverlay(c, s);
    const QStringList texts = c.lines("TextOut");
    ASSERT_FALSE(texts.isEmpty());
    // Labels 0, 5, 10 … in millimetres, whole values without decimals.
    QStringList top;
    for (const auto& k : c.calls())
        if (k.op == "TextOut" && k.args[1] == 1)
            top << k.text;
    ASSERT_GE(top.size(), 3);
    EXPECT_EQ(top[0], "0");
    EXPECT_EQ(top[1], "5");
    EXPECT_EQ(top[2], "10");
    // Each whole step has a long tick (5 px) and each half step a short one (3 px).
    const int TH = c.calls().front().op == "Rectangle" ? c.calls().front().args[3] - 5 : 0;
    int longTicks = 0, shortTicks = 0;
    const auto& calls = c.calls();
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i].op != "MoveTo" || calls[i + 1].op != "LineTo")
            continue;
        if (calls[i].args[0] != calls[i + 1].args[0] || calls[i + 1].args[1] != TH + 5)
            continue;
        const int len = calls[i + 1].args[1] - calls[i].args[1];
        (len == 5 ? longTicks : shortTicks) += 1;
    }
    EXPECT_EQ(longTicks, 43);
    EXPECT_EQ(shortTicks, 43);

    // At whole-page zoom the labels would crowd: some are skipped, none overlap.
    PageViewSetup small = a4Setup();
    RecordingCanvas d;
    PageViewPainter::paintOverlay(d, small);
    int lastRight = -1;
    int count = 0;
    for (const auto& k : d.calls()) {
        if (k.op != "TextOut" || k.args[1] != 1)
            continue;
        d.setFont(k.font);
        EXPECT_GT(k.args[0], lastRight) << k.text.toStdString();
        lastRight = k.args[0] + 2 * roundEven(d.textWidth(k.text) / 2.0);
        ++count;
    }
    EXPECT_LT(count, 43);
    EXPECT_GT(count, 5);
}

// Labels that touch read as one number ("0 510 20", "6567.57072.5"): every label the rulers
// write is parted from the one before by at least a blank, at every zoom and grid density.
TEST(PageViewPainter, RulerLabelsNeverTouch) {
    struct Case {
        double precision;
        double viewWidth; // page units shown across the 800-pixel box
    };
    for (const Case& k : {Case{5, 4961}, Case{5, 3000}, Case{5, 2000}, Case{2.5, 4961},
                          Case{2.5, 2500}, Case{2.5, 1800}, Case{1, 1200}, Case{10, 4961}}) {
        PageViewSetup s = a4Setup(k.precision);
        s.scr.SetWindow(true, true, DeviceRect{0, 0, 800, 600}, 0, k.viewWidth, 0,
                        k.viewWidth * 0.75);
        RecordingCanvas c;
        PageViewPainter::paintOverlay(c, s);
        int lastRight = -1000000, lastBottom = -1000000; // nothing written yet
        int top = 0, left = 0;
        for (const auto& call : c.calls()) {
            if (call.op != "TextOut")
                continue;
            c.setFont(call.font);
            const int w = c.textWidth(call.text), h = c.textHeight(call.text);
            const int blank = std::max(2, c.textWidth(QStringLiteral(" ")));
            if (call.args[1] == 1 && call.args[0] != 1) { // top ruler
                EXPECT_GE(call.args[0] - lastRight, blank)
                    << k.precision << " mm, " << k.viewWidth << ": " << call.text.toStdString();
                lastRight = call.args[0] + w;
                ++top;
            } else if (call.args[0] == 1 && call.args[1] != 1) { // left ruler
                EXPECT_GE(call.args[1] - lastBottom, 2)
                    << k.precision << " mm, " << k.viewWidth << ": " << call.text.toStdString();
                lastBottom = call.args[1] + h;
                ++left;
            }
        }
        EXPECT_GT(top, 3) << k.precision << " mm, " << k.viewWidth;
        EXPECT_GT(left, 3) << k.precision << " mm, " << k.viewWidth;
    }
}

TEST(PageViewPainter, RunModeMark) {
    PageViewSetup s = a4Setup();
    s.showRulers = false;
    s.runMode = true;
    RecordingCanvas c;
    PageViewPainter::paintOverlay(c, s);
    EXPECT_EQ(c.lines("TextOut"), QStringList{"TextOut 1 1 'Run Mode'"});
}
