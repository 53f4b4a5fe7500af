// Frame, grid, axes and labels of Cartesian and polar plots, as exact canvas calls.
//
// The plot used throughout: X and Y 0..2 by 1 with 2 minor divisions, 20 × 20 mm (10 mm per
// unit), origin at (30, 50) mm. On the printer path at 600 dpi with the printable area at
// (100, 100): 23.622047 px per mm, so x = round(236.22·v + 608.66) and
// y = round(−236.22·v + 1081.10): 0 → 609 / 1081, 0.5 → 727 / 963, 1 → 845 / 845,
// 1.5 → 963 / 727, 2 → 1081 / 609. Tick length round(23.622 × 3) = 71, half of it
// round(35.5) = 36. Pens: 4 tenths → 9 px, 2 → 5 px, 1 → 2 px.
#include "plot/FontFactory.h"
#include "plot/FrameDrawing.h"
#include "plot/MeasuringCanvas.h"
#include "plot/PageRenderer.h"
#include "plot/RecordingCanvas.h"
#include "plot/Ticks.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

const OutputContext kPrinter = OutputContext::printer(600, 600, 100, 100);

TPlotBox smallPlot() {
    TPlotBox p;
    p.XMax = 2;
    p.YMax = 2;
    p.Width = 20;
    p.Height = 20;
    p.XDiv = 2;
    p.YDiv = 2;
    p.setOrigin(30, 50);
    p.SetScale();
    return p;
}

TPlotBox noLabels(TPlotBox p) {
    p.ShowXLabels = p.ShowYLabels = false;
    return p;
}

// Every call as "op args wPenWidth".
QStringList calls(const RecordingCanvas& c) {
    QStringList out;
    for (const RecordingCanvas::Call& call : c.calls())
        out << call.toString() + QStringLiteral(" w") + QString::number(call.pen.width);
    return out;
}

QStringList draw(const TPlotBox& p, const OutputContext& ctx = kPrinter, DeviceRect* rect = nullptr,
                 const DocumentSettings& st = DocumentSettings{}) {
    RecordingCanvas c;
    const DeviceRect r = DrawPlotFrame(c, p, st, ctx);
    if (rect)
        *rect = r;
    return calls(c);
}

QString ln(int x1, int y1, int x2, int y2, int w) {
    return QStringLiteral("MoveTo %1 %2 w%5|LineTo %3 %4 w%5")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(w);
}

// Builds an expected call list from line groups joined by "|".
QStringList expected(const QStringList& groups) {
    return groups.join('|').split('|');
}

const int kPos[] = {609, 727, 845, 963, 1081};  // device x of 0, 0.5, 1, 1.5, 2
const int kPosY[] = {1081, 963, 845, 727, 609}; // device y of the same values

QStringList border() {
    return {ln(609, 609, 1081, 609, 9), ln(1081, 609, 1081, 1081, 9), ln(1081, 1081, 609, 1081, 9),
            ln(609, 1081, 609, 609, 9)};
}

struct TextCall {
    int x, y;
    QString text;
};

QList<TextCall> texts(const RecordingCanvas& c) {
    QList<TextCall> out;
    for (const RecordingCanvas::Call& call : c.calls())
        if (call.op == QLatin1String("TextOut"))
            out.append({call.args[0], call.args[1], call.text});
    return out;
}

CanvasFont labelFont() {
    return canvasFont(DocumentSettings{}.DefaultTextFont, kPrinter);
}
int widthOf(const QString& s) {
    return FontFactory::textWidth(labelFont(), s);
}
int heightOf(const QString& s) {
    return FontFactory::textHeight(labelFont(), s);
}

} // namespace

TEST(CartesianFrame, EveryLayerInOrder) {
    QStringList g;
    for (int x : kPos) // minor grid, x
        g << ln(x, 1081, x, 609, 2);
    for (int y : kPosY) // minor grid, y
        g << ln(609, y, 1081, y, 2);
    for (int i = 0; i < 5; ++i) // major lines, each followed by its half line
        g << ln(kPos[i], 1081, kPos[i], 609, i % 2 ? 5 : 9);
    for (int i = 0; i < 5; ++i)
        g << ln(609, kPosY[i], 1081, kPosY[i], i % 2 ? 5 : 9);
    for (int x : kPos) // X axis ticks below, half ticks too, then the axis line
        g << ln(x, 1117, x, 1081, 9);
    g << ln(609, 1081, 1081, 1081, 9);
    for (int y : kPosY) // Y axis ticks to the left, then the axis line
        g << ln(573, y, 609, y, 9);
    g << ln(609, 1081, 609, 609, 9);
    g << border();

    DeviceRect r;
    EXPECT_EQ(draw(noLabels(smallPlot()), kPrinter, &r), expected(g));
    EXPECT_EQ(r, (DeviceRect{609, 609, 1081, 1081}));
}

TEST(CartesianFrame, SettingsCombinations) {
    struct Case {
        const char* what;
        void (*change)(TPlotBox&);
        QStringList calls;
    };
    const Case cases[] = {
        {"ticks outside the frame's other side: labels top and right, axes crossing inside",
         [](TPlotBox& p) {
             p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
             p.XLabels = 1;
             p.YLabels = 1;
             p.XCross = 1;   // y 845
             p.YCross = 1.5; // x 963
         },
         {ln(609, 845, 609, 809, 9), ln(727, 845, 727, 809, 9), ln(845, 845, 845, 809, 9),
          ln(963, 845, 963, 809, 9), ln(1081, 845, 1081, 809, 9), ln(609, 845, 1081, 845, 9),
          ln(963, 1081, 999, 1081, 9), ln(963, 963, 999, 963, 9), ln(963, 845, 999, 845, 9),
          ln(963, 727, 999, 727, 9), ln(963, 609, 999, 609, 9), ln(963, 1081, 963, 609, 9)}},
        {"no half ticks, no axis ticks on Y",
         [](TPlotBox& p) {
             p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
             p.ShowXHalf = p.ShowYHalf = false;
             p.ShowYAxis = false;
         },
         {ln(609, 1117, 609, 1081, 9), ln(845, 1117, 845, 1081, 9), ln(1081, 1117, 1081, 1081, 9),
          ln(609, 1081, 1081, 1081, 9)}},
        {"axis lines only",
         [](TPlotBox& p) {
             p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
             p.ShowAxisTics = false;
         },
         {ln(609, 1081, 1081, 1081, 9), ln(609, 1081, 609, 609, 9)}},
        // Minor grids are drawn only while a grid or an axis is on.
        {"minor grid without grids or axes",
         [](TPlotBox& p) { p.ShowXGrid = p.ShowYGrid = p.ShowXAxis = p.ShowYAxis = false; },
         {}},
        {"zero increment draws nothing", [](TPlotBox& p) { p.XInc = 0; }, {}},
        {"increment not a number draws nothing",
         [](TPlotBox& p) { p.YInc = std::numeric_limits<double>::quiet_NaN(); },
         {}},
        // Crosses at every pair of major positions, cut at the frame edges: the corner at
        // (609, 1081) keeps only the arms pointing into the frame.
        {"grid ticks",
         [](TPlotBox& p) {
             p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
             p.ShowXAxis = p.ShowYAxis = false;
             p.ShowXGrid = true;
             p.ShowXHalf = false;
             p.ShowGridTics = true;
             p.XMax = 1; // major x 0, 1; major y 0, 1, 2
             p.Width = 10;
             p.SetScale();
         },
         {ln(609, 1081, 609, 609, 9), ln(845, 1081, 845, 609, 9), ln(609, 1081, 645, 1081, 9),
          ln(609, 1045, 609, 1081, 9), ln(609, 845, 645, 845, 9), ln(609, 809, 609, 881, 9),
          ln(609, 609, 645, 609, 9), ln(609, 609, 609, 645, 9), ln(809, 1081, 845, 1081, 9),
          ln(845, 1045, 845, 1081, 9), ln(809, 845, 845, 845, 9), ln(845, 809, 845, 881, 9),
          ln(809, 609, 845, 609, 9), ln(845, 609, 845, 645, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlotBox p = noLabels(smallPlot());
        c.change(p);
        DeviceRect r;
        QStringList got = draw(p, kPrinter, &r);
        const QStringList frame = expected(border());
        // The border follows the rest (its corners from the returned rectangle).
        ASSERT_GE(got.size(), frame.size());
        const QStringList tail = got.mid(got.size() - frame.size());
        got.resize(got.size() - frame.size());
        EXPECT_EQ(got, c.calls.isEmpty() ? QStringList() : expected(c.calls));
        if (p.XMax == 2) {
            EXPECT_EQ(tail, frame);
        }
        EXPECT_EQ(r.left, 609);
        EXPECT_EQ(r.bottom, 1081);
    }
}

TEST(CartesianFrame, NoBorderAndAReversedFrame) {
    TPlotBox p = noLabels(smallPlot());
    p.PlotBorder = false;
    p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
    p.ShowXAxis = p.ShowYAxis = false;
    DeviceRect r;
    EXPECT_TRUE(draw(p, kPrinter, &r).isEmpty());
    // X running backwards: the rectangle is normalised.
    p.XMin = 2;
    p.XMax = 0;
    p.XInc = -1;
    p.SetScale();
    draw(p, kPrinter, &r);
    EXPECT_EQ(r, (DeviceRect{609, 609, 1081, 1081}));
}

TEST(CartesianFrame, ScreenPath) {
    // 10 % zoom, paint box offset (5, 7): x = round(23.622·v + 75.866),
    // y = round(−23.622·v + 125.11); tick round(7.0866) = 7, half round(3.5) = 4; every pen
    // 1 pixel.
    TDrawProps scr;
    scr.XScale = scr.YScale = 0.1L;
    scr.XOffset = 5;
    scr.YOffset = 7;
    const OutputContext screen = OutputContext::screen(scr, 600, 600);
    TPlotBox p = noLabels(smallPlot());
    p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
    DeviceRect r;
    const QStringList got = draw(p, screen, &r);
    EXPECT_EQ(r, (DeviceRect{76, 78, 123, 125}));
    const QStringList want = expected({
        ln(76, 129, 76, 125, 1),
        ln(88, 129, 88, 125, 1),
        ln(99, 129, 99, 125, 1),
        ln(111, 129, 111, 125, 1),
        ln(123, 129, 123, 125, 1),
        ln(76, 125, 123, 125, 1),
        ln(72, 125, 76, 125, 1),
        ln(72, 113, 76, 113, 1),
        ln(72, 101, 76, 101, 1),
        ln(72, 90, 76, 90, 1),
        ln(72, 78, 76, 78, 1),
        ln(76, 125, 76, 78, 1),
        ln(76, 78, 123, 78, 1),
        ln(123, 78, 123, 125, 1),
        ln(123, 125, 76, 125, 1),
        ln(76, 125, 76, 78, 1),
    });
    EXPECT_EQ(got, want);
}

TEST(CartesianFrame, TickLabels) {
    TPlotBox p = smallPlot();
    p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
    p.XOff = 1; // round(23.622) = 24 px
    p.YOff = 2; // round(47.244) = 47 px
    RecordingCanvas c;
    DrawPlotFrame(c, p, DocumentSettings{}, kPrinter);
    const QList<TextCall> t = texts(c);
    ASSERT_EQ(t.size(), 6);
    // X labels: centred on their tick, top at y + h + offset = 1081 + 36 + 24.
    for (int i = 0; i < 3; ++i) {
        const QString s = QString::number(i);
        EXPECT_EQ(t[i].text, s);
        EXPECT_EQ(t[i].x, kPos[2 * i] - roundEven(widthOf(s) / 2.0));
        EXPECT_EQ(t[i].y, 1141);
    }
    // Y labels: right-aligned h + offset left of the axis, centred on the tick.
    for (int i = 0; i < 3; ++i) {
        const QString s = QString::number(i);
        EXPECT_EQ(t[3 + i].text, s);
        EXPECT_EQ(t[3 + i].x, 609 - (widthOf(s) + 36 + 47));
        EXPECT_EQ(t[3 + i].y, kPosY[2 * i] - roundEven(heightOf(s) / 2.0));
    }
    // Labels sit on the default brush (opaque white) in the default font at printer size.
    for (const RecordingCanvas::Call& call : c.calls()) {
        if (call.op == QLatin1String("TextOut")) {
            EXPECT_TRUE(call.brush.solid);
            EXPECT_EQ(call.font.height, -83);
            EXPECT_EQ(call.font.face, QStringLiteral("Arial"));
        }
    }

    // Top and right: above the axis by text height + h + offset, right of it by h + offset.
    p.XLabels = 1;
    p.YLabels = 1;
    c.clear();
    DrawPlotFrame(c, p, DocumentSettings{}, kPrinter);
    const QList<TextCall> u = texts(c);
    ASSERT_EQ(u.size(), 6);
    EXPECT_EQ(u[0].y, 1081 - heightOf("0") - 36 - 24);
    EXPECT_EQ(u[3].x, 609 + 36 + 47);
}

TEST(CartesianFrame, CrowdedLabelsAreSkippedNotOverprinted) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        TPlotBox p = smallPlot();
        p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
        p.ShowYAxis = false;
        p.XMin = reversed ? 100 : 0;
        p.XMax = reversed ? 0 : 100;
        p.XInc = reversed ? -1 : 1;
        p.SetScale(); // 101 labels over 472 pixels
        RecordingCanvas c;
        DrawPlotFrame(c, p, DocumentSettings{}, kPrinter);
        const QList<TextCall> t = texts(c);
        // The first label (of the smallest value) is always written.
        ASSERT_FALSE(t.isEmpty());
        EXPECT_EQ(t[0].text, QStringLiteral("0"));
        EXPECT_LT(t.size(), 101);
        EXPECT_GT(t.size(), 5);
        for (int i = 1; i < t.size(); ++i) {
            const TextCall& a = t[i - 1];
            const TextCall& b = t[i];
            const std::string what = a.text.toStdString() + " then " + b.text.toStdString();
            if (!reversed) { // left to right: each starts right of the one before
                EXPECT_GT(b.x, a.x + widthOf(a.text)) << what;
            } else { // the values run right to left: each ends left of the one before
                EXPECT_LT(b.x + widthOf(b.text), a.x) << what;
            }
        }
    }
}

TEST(CartesianFrame, LongYLabelsAreCutToEightCharacters) {
    TPlotBox p = smallPlot();
    p.ShowXGrid = p.ShowYGrid = p.XMinorGrid = p.YMinorGrid = false;
    p.ShowXAxis = false;
    p.YMax = 2e-7;
    p.YInc = 1e-7;
    p.SetScale();
    RecordingCanvas c;
    DrawPlotFrame(c, p, DocumentSettings{}, kPrinter);
    const QList<TextCall> t = texts(c);
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].text, QStringLiteral("0.0E+000"));
    EXPECT_EQ(t[1].text, QStringLiteral("1.0E-000"));
    EXPECT_EQ(t[2].text, QStringLiteral("2.0E-000"));
}

TEST(PolarFrame, EveryLayerInOrder) {
    // Angle 0..90 by 45 (minor 22.5), radius 0..2 by 1 (minor 0.5); the pole at (609, 1081).
    // Rim points at radius 2: 0° (609, 609), 22.5° (789, 645), 45° (943, 747),
    // 67.5° (1045, 900), 90° (1081, 1081). Rings are arcs from the 90° point to the 0° point;
    // a ring of radius 0 draws nothing.
    TPlotBox p = noLabels(smallPlot());
    p.ApplyPreset(presetPolar);
    p.XMinorGrid = p.YMinorGrid = true;
    p.ShowAxisTics = true;
    p.XMax = 90;
    p.XInc = 45;
    p.SetScale();
    const QPoint rim[] = {{609, 609}, {789, 645}, {943, 747}, {1045, 900}, {1081, 1081}};
    const QString arcs[] = {
        QStringLiteral("Arc 491 963 727 1199 727 1081 609 963"),
        QStringLiteral("Arc 372 845 845 1317 845 1081 609 845"),
        QStringLiteral("Arc 254 727 963 1435 963 1081 609 727"),
        QStringLiteral("Arc 136 609 1081 1554 1081 1081 609 609"),
    };
    QStringList g;
    for (const QPoint& q : rim)
        g << ln(609, 1081, q.x(), q.y(), 2);
    for (const QString& a : arcs)
        g << a + QStringLiteral(" w2");
    for (int i = 0; i < 5; ++i)
        g << ln(609, 1081, rim[i].x(), rim[i].y(), i % 2 ? 5 : 9);
    for (int i = 0; i < 4; ++i)
        g << arcs[i] + (i % 2 ? QStringLiteral(" w9") : QStringLiteral(" w5"));
    for (int y : kPosY) // radial axis up (0°): ticks to the left
        g << ln(573, y, 609, y, 9);
    for (int x : kPos) // radial axis right (90°): ticks below
        g << ln(x, 1081, x, 1117, 9);
    g << ln(609, 1081, 609, 609, 9) << ln(609, 1081, 1081, 1081, 9);

    DeviceRect r;
    EXPECT_EQ(draw(p, kPrinter, &r), expected(g));
    // The square around the whole rim circle; a polar frame has no border.
    EXPECT_EQ(r, (DeviceRect{136, 609, 1081, 1554}));
}

TEST(PolarFrame, AxesAndLabels) {
    TPlotBox p = smallPlot();
    p.ApplyPreset(presetPolar);
    p.ShowXGrid = p.ShowYGrid = false;
    p.XMax = 360;
    p.XInc = 90;
    p.XCross = 1; // the angle axis circle at radius 1
    p.SetScale();
    RecordingCanvas c;
    DrawPlotFrame(c, p, DocumentSettings{}, kPrinter);
    const QStringList arcs = c.lines(QStringLiteral("Arc"));
    // The angle axis is a whole circle: both directions are straight up.
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_EQ(arcs[0], QStringLiteral("Arc 372 845 845 1317 609 845 609 845"));
    // All four compass directions carry the radial axis.
    const QStringList lines = calls(c).filter(QStringLiteral("LineTo"));
    for (const char* end :
         {"LineTo 609 609 w9", "LineTo 1081 1081 w9", "LineTo 609 1554 w9", "LineTo 136 1081 w9"})
        EXPECT_TRUE(lines.contains(QLatin1String(end))) << end;

    const QList<TextCall> t = texts(c);
    // Angle labels 0, 90, 180, 270, centred one text height outside the rim; 360 would lie
    // on 0 and is left out.
    QStringList angleTexts;
    for (int i = 0; i < 4; ++i)
        angleTexts << t[i].text;
    EXPECT_EQ(angleTexts, QStringList({"0", "90", "180", "270"}));
    const int hh0 = roundEven(heightOf("0") / 2.0);
    EXPECT_EQ(t[0].x, 609 - roundEven(widthOf("0") / 2.0));
    EXPECT_EQ(t[0].y, 609 - hh0 - 2 * hh0);
    const int hw90 = roundEven(widthOf("90") / 2.0);
    const int hh90 = roundEven(heightOf("90") / 2.0);
    EXPECT_EQ(t[1].x, 1081 - hw90 + 2 * hh90);
    EXPECT_EQ(t[1].y, 1081 - hh90);
    // Labels drawn on a clear brush.
    for (const RecordingCanvas::Call& call : c.calls()) {
        if (call.op == QLatin1String("TextOut")) {
            EXPECT_FALSE(call.brush.solid);
        }
    }
    // Radial labels on the 0° direction: left of the tick, centred on it.
    const TextCall& up1 = t[4 + 1];
    EXPECT_EQ(up1.text, QStringLiteral("1"));
    EXPECT_EQ(up1.x, 609 - 2 * roundEven(widthOf("1") / 2.0) - 36);
    EXPECT_EQ(up1.y, 845 - roundEven(heightOf("1") / 2.0));
    // ... and on the 90° direction: centred below the tick.
    const TextCall& right1 = t[4 + 3 + 1];
    EXPECT_EQ(right1.text, QStringLiteral("1"));
    EXPECT_EQ(right1.x, 845 - roundEven(widthOf("1") / 2.0));
    EXPECT_EQ(right1.y, 1081 + 36);
}

TEST(PolarFrame, RadialAxisOnlyAlongDirectionsInsideTheAngleRange) {
    TPlotBox p = noLabels(smallPlot());
    p.ApplyPreset(presetPolar);
    p.ShowXGrid = p.ShowYGrid = false;
    p.ShowAxisTics = false;
    p.XMin = 90;
    p.XMax = 180;
    p.XInc = 45;
    p.SetScale();
    const QStringList got = draw(p);
    // 90° (right) and 180° (down) only; no angle axis arc at radius 0.
    EXPECT_EQ(got, expected({ln(609, 1081, 1081, 1081, 9), ln(609, 1081, 609, 1554, 9)}));
}

TEST(Frame, AbsurdIncrementsFinishQuickly) {
    // A range of 1E+300 by 1E-300 would take 1E+600 lines; the device shows one per pixel.
    for (bool polar : {false, true}) {
        SCOPED_TRACE(polar);
        TPlotBox p = smallPlot();
        if (polar)
            p.ApplyPreset(presetPolar);
        p.ShowGridTics = true;
        p.XMax = polar ? 360 : 1e300;
        p.YMax = 1e300;
        p.XInc = 1e-300;
        p.YInc = 1e-300;
        p.SetScale();
        RecordingCanvas c;
        DrawPlotFrame(c, p, DocumentSettings{}, kPrinter);
        // Bounded by the pixels: about 2 × 5 layers × 473 lines, labels mostly skipped.
        EXPECT_LT(c.calls().size(), 4'000'000u);
        EXPECT_GT(c.calls().size(), 100u);
    }
    // Minor divisions of 0 or below: one minor line, no endless walk.
    TPlotBox p = noLabels(smallPlot());
    p.XDiv = 0;
    p.YDiv = -3;
    const QStringList got = draw(p);
    EXPECT_EQ(got.mid(0, 4), expected({ln(609, 1081, 609, 609, 2), ln(609, 1081, 1081, 1081, 2)}));
}

namespace {

// Counts the drawing calls and the text measured on an A4 page at 600 dpi, drawing nothing.
class CountingCanvas : public MeasuringCanvas {
  public:
    std::int64_t calls = 0, measured = 0;
    void moveTo(QPoint p) override { ++calls, MeasuringCanvas::moveTo(p); }
    void lineTo(QPoint p) override { ++calls, MeasuringCanvas::lineTo(p); }
    void polylineTo(std::span<const QPoint> pts) override {
        calls += static_cast<std::int64_t>(pts.size());
        MeasuringCanvas::polylineTo(pts);
    }
    void polyline(std::span<const QPoint> pts) override { calls += pts.size(); }
    void arc(int, int, int, int, QPoint, QPoint) override { ++calls; }
    void textOut(int, int, const QString&) override { ++calls; }
    int textWidth(const QString& t) override { return ++measured, Canvas::textWidth(t); }
    int textHeight(const QString& t) override { return ++measured, Canvas::textHeight(t); }
    QRect visibleArea() const override { return QRect(0, 0, 4961, 7016); }
};

} // namespace

TEST(Frame, WorkIsBoundedByTheDeviceWhateverTheStoredValues) {
    // Stored values a document may hold, drawn as they stand (nothing re-ranges the plot
    // first). The device shows about 12 000 × 14 000 pixels counting the margin around the
    // page, so a layer draws at most that many lines whatever the numbers; labels are made only
    // where they can be read.
    constexpr double big = 1e308;
    struct Row {
        const char* name;
        void (*change)(TPlotBox&);
        bool dashed;
    };
    const Row rows[] = {
        {"XMin 1E+308 to 10", [](TPlotBox& p) { p.XMin = big, p.XMax = 10; }, false},
        {"XMin 1E+6 to 10", [](TPlotBox& p) { p.XMin = 1e6, p.XMax = 10; }, false},
        {"XMin 1E+6 to 10, dashed", [](TPlotBox& p) { p.XMin = 1e6, p.XMax = 10; }, true},
        {"YMin -1E+308", [](TPlotBox& p) { p.YMin = -big; }, false},
        {"XScale 1E+308", [](TPlotBox& p) { p.DrawProps.XScale = big; }, true},
        {"XScale -1E+308", [](TPlotBox& p) { p.DrawProps.XScale = -big; }, true},
        {"YScale 1E+308", [](TPlotBox& p) { p.DrawProps.YScale = big; }, false},
        {"YScale -1E+308", [](TPlotBox& p) { p.DrawProps.YScale = -big; }, true},
        {"origin 1E+300 away", [](TPlotBox& p) { p.setOrigin(-1e300, 1e300); }, true},
        {"increments 5E-324",
         [](TPlotBox& p) {
             p.XInc = 4.9e-324, p.YInc = 1e-300;
             p.ShowGridTics = true;
         },
         false},
        {"dense range with grid ticks",
         [](TPlotBox& p) {
             p.XMax = p.YMax = 1e9;
             p.ShowGridTics = true;
             p.SetScale();
         },
         true},
        {"huge minor divisions", [](TPlotBox& p) { p.XDiv = 2147483647, p.YDiv = 2147483647; },
         false},
        {"polar radius ±1E+308",
         [](TPlotBox& p) {
             p.ApplyPreset(presetPolar);
             p.YMin = -big, p.YMax = big;
             p.SetScale();
         },
         false},
        {"polar radius ±1E+308, dashed",
         [](TPlotBox& p) {
             p.ApplyPreset(presetPolar);
             p.YMin = -big, p.YMax = big;
             p.SetScale();
         },
         true},
        {"polar angles ±1E+308",
         [](TPlotBox& p) {
             p.ApplyPreset(presetPolar);
             p.XMin = -big, p.XMax = big, p.XInc = 1;
             p.SetScale();
         },
         false},
        {"polar scale 1E+308",
         [](TPlotBox& p) {
             p.ApplyPreset(presetPolar);
             p.DrawProps.XScale = p.DrawProps.YScale = big;
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TPlotBox p = smallPlot();
        p.XMinorGrid = p.YMinorGrid = true;
        r.change(p);
        DocumentSettings st;
        if (r.dashed) {
            for (TPen* pen :
                 {&st.GridPen, &st.HalfGridPen, &st.MinorGridPen, &st.AxesPen, &st.BorderPen})
                pen->Style = psDash;
            st.Dash = st.Space = st.Dot = 0.1; // a period of under 5 px
        }
        CountingCanvas c;
        DrawPlotFrame(c, p, st, kPrinter);
        EXPECT_LE(c.calls, 2'000'000);
        EXPECT_LE(c.measured, 4'000);
    }
}

TEST(Frame, DrawingLeavesTheDocumentAlone) {
    Document doc = CreateData();
    TPlotBox a = smallPlot();
    TPlotBox b = smallPlot();
    b.ApplyPreset(presetPolar);
    b.SetScale();
    TPlotBox hidden = smallPlot();
    hidden.Visible = false;
    doc.pages()[0].Plots = {a, b, hidden};
    const Document before = doc;
    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, kPrinter, c);
    EXPECT_EQ(doc.content, before.content);
    EXPECT_EQ(doc.settings, before.settings);
    // The drawn frames come back with the page, GDI style (right and bottom excluded).
    ASSERT_EQ(out.plots.size(), 3);
    EXPECT_EQ(out.plots[0], QRect(609, 609, 472, 472));
    EXPECT_EQ(out.plots[1], QRect(136, 609, 945, 945));
    EXPECT_TRUE(out.plots[2].isNull());
}
