// The series layer as exact canvas calls, and its curves, clipping and culling.
//
// The plot used throughout: X and Y 0..2, 20 × 20 mm (10 mm per unit), origin at (30, 50) mm,
// drawn on the printer path at 600 dpi with the printable area at (100, 100): 23.622047 px
// per mm, so x = round(236.22·v + 608.66) and y = round(−236.22·v + 1081.10):
// 0 → 609 / 1081, 0.5 → 727 / 963, 1 → 845 / 845, 1.5 → 963 / 727, 2 → 1081 / 609.
// The frame is (609, 609)–(1081, 1081); series pens of 2 tenths are 5 px wide; ppm for
// symbols and labels is round(23.622) = 24.
#include "base/Units.h"
#include "data/CurveFit.h"
#include "plot/CullingCanvas.h"
#include "plot/FontFactory.h"
#include "plot/FrameDrawing.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "plot/RecordingCanvas.h"
#include "plot/SeriesDrawing.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>

using namespace corvix;

namespace {

const OutputContext kPrinter = OutputContext::printer(600, 600, 100, 100);
constexpr TColor kLineColor = 0x0000C0;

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

struct Col {
    int role;
    QStringList cells;
};

// A data set: column 0 is X, the others as given; series columns are shown in plot 0 of
// page 0 with a solid line pen of 2 tenths in kLineColor.
TPlotData dataSet(const QStringList& x, const QList<Col>& cols) {
    TPlotData set;
    set.Name = QStringLiteral("Set");
    TDataArray xc;
    xc.setCells(x);
    set.Columns.append(xc);
    for (const Col& c : cols) {
        TDataArray a;
        a.Role = c.role;
        a.setCells(c.cells);
        if (c.role == roleSeries) {
            a.Plots.append(TPlotRef(0, 0));
            a.LinePen = TPen{2, kLineColor, psSolid};
        }
        set.Columns.append(a);
    }
    return set;
}

Document docWith(const TPlotBox& plot, const QList<TPlotData>& sets) {
    Document doc = CreateData();
    doc.pages()[0].Plots = {plot};
    doc.plotDatas() = sets;
    return doc;
}

// The calls of the series layer of plot 0, as "op args".
QStringList seriesCalls(const Document& doc, const OutputContext& ctx = kPrinter,
                        const RenderSelection& sel = {}, QSize paper = {}) {
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, ctx, sel, paper);
    return c.lines();
}

QStringList L(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l)
        out << QString::fromLatin1(s);
    return out;
}

TDataArray& series(Document& doc, int column = 1) {
    return doc.plotDatas()[0].Columns[column];
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lines, gaps and clipping

TEST(SeriesLayer, LineThroughThePointsSkipsRowsThatAreNotNumbers) {
    // Row 2 has text for X, row 3 an empty Y: neither is a point, the line runs across.
    Document doc =
        docWith(smallPlot(),
                {dataSet({"0", "0.5", "x", "1", "2"}, {{roleSeries, {"0", "1", "1.5", "", "2"}}})});
    EXPECT_EQ(seriesCalls(doc), L({"ClipRect 609 609 1081 1081", "MoveTo 609 1081",
                                   "LineTo 727 845", "LineTo 1081 609", "ClipOff"}));

    // The pen is the series line pen, converted to device pixels.
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    EXPECT_EQ(c.calls()[1].pen, (CanvasPen{5, kLineColor, psSolid, PenMode::Copy}));
}

TEST(SeriesLayer, InfiniteValuesBreakTheLineAndEmptySeriesDrawNothing) {
    // 1e999 reads as an infinite number: it has no place on the device, so the line
    // stops before it and starts again after it; the lone first point draws nothing.
    Document doc = docWith(
        smallPlot(), {dataSet({"0", "0.5", "1", "2"}, {{roleSeries, {"0", "1e999", "1", "2"}}})});
    series(doc).Symbol = 4;
    const QStringList calls = seriesCalls(doc);
    QStringList lines;
    for (const QString& s : calls)
        if (s.startsWith(QLatin1String("MoveTo")) || s.startsWith(QLatin1String("LineTo")))
            lines << s;
    EXPECT_EQ(lines, L({"MoveTo 845 845", "LineTo 1081 609"}));
    // Boxes at the three finite points only (the first lies on the frame corner).
    EXPECT_EQ(calls.filter(QStringLiteral("Polygon")).size(), 3);

    for (const QStringList& ys : {QStringList{}, QStringList{"a", "b"}, QStringList{"", ""}}) {
        Document empty = docWith(smallPlot(), {dataSet({"0", "1"}, {{roleSeries, ys}})});
        EXPECT_EQ(seriesCalls(empty), L({"ClipRect 609 609 1081 1081", "ClipOff"}));
    }
}

TEST(SeriesLayer, SegmentsBeyondEveryEdgeNeverReachTheCanvas) {
    // The line leaves by the left, top, bottom and right edges; segments wholly beyond
    // one side of the clip (grown by the pen) are dropped, the rest go to the canvas, which
    // clips them.
    Document doc = docWith(
        smallPlot(), {dataSet({"-1", "-0.5", "1", "1", "1", "1", "1", "3", "4"},
                              {{roleSeries, {"1", "1", "1", "3", "3.5", "-1", "-2", "1", "1"}}})});
    EXPECT_EQ(seriesCalls(doc), L({"ClipRect 609 609 1081 1081", "MoveTo 491 845", "LineTo 845 845",
                                   "LineTo 845 372", "MoveTo 845 254", "LineTo 845 1317",
                                   "MoveTo 845 1554", "LineTo 1317 845", "ClipOff"}));

    // Without clipping everything is drawn.
    TPlotBox open = smallPlot();
    open.ClipX = open.ClipY = false;
    doc.pages()[0].Plots[0] = open;
    EXPECT_EQ(seriesCalls(doc), L({"MoveTo 372 845", "LineTo 491 845", "LineTo 845 845",
                                   "LineTo 845 372", "LineTo 845 254", "LineTo 845 1317",
                                   "LineTo 845 1554", "LineTo 1317 845", "LineTo 1554 845"}));
}

TEST(SeriesLayer, OneWayClipsRunToThePaperOrUnbounded) {
    Document doc = docWith(smallPlot(), {dataSet({"0", "2"}, {{roleSeries, {"0", "2"}}})});
    const QSize paper(5000, 7000); // page device units; the printable area starts at 100, 100
    TPlotBox& p = doc.pages()[0].Plots[0];
    p.ClipY = false;
    EXPECT_EQ(seriesCalls(doc, kPrinter, {}, paper).first(), "ClipRect 609 -100 1081 6900");
    p.ClipX = false;
    p.ClipY = true;
    EXPECT_EQ(seriesCalls(doc, kPrinter, {}, paper).first(), "ClipRect -100 609 4900 1081");
    EXPECT_EQ(seriesCalls(doc).first(),
              QStringLiteral("ClipRect %1 609 %2 1081").arg(-(1 << 29)).arg(1 << 29));
}

// Clipping after the pattern is laid: the dashes inside the frame are exactly those of the
// whole line, on real pixels too.
TEST(SeriesLayer, ClippingNeverShiftsADash) {
    QStringList xs, ys;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 10.0;
        xs << QString::number(-1 + t * 0.7);
        ys << QString::number(1 + 1.8 * std::sin(t * 2.1));
    }
    for (int style : {psDash, psDot, psDashDot, psDashDotDot}) {
        SCOPED_TRACE(style);
        Document clipped = docWith(smallPlot(), {dataSet(xs, {{roleSeries, ys}})});
        series(clipped).LinePen = TPen{6, kLineColor, style};
        Document whole = clipped;
        whole.pages()[0].Plots[0].ClipX = whole.pages()[0].Plots[0].ClipY = false;

        auto image = [](const Document& doc) {
            QImage img(1800, 1800, QImage::Format_RGB32);
            img.fill(Qt::white);
            PainterCanvas c(&img);
            DrawPlotSeries(c, doc, 0, 0, kPrinter);
            c.flush();
            return img;
        };
        // The whole line, cut to the frame afterwards, is the clipped drawing.
        QImage a = image(clipped), b = image(whole);
        const QRect frame(609, 609, 472, 472);
        int differ = 0, inked = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const bool in = frame.contains(x, y);
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                if (in && pa != pb)
                    ++differ;
                if (!in && pa != qRgb(255, 255, 255))
                    ++differ; // nothing outside the clip
                if (in && pa != qRgb(255, 255, 255))
                    ++inked;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(inked, 1000);

        // As calls: every segment the clipped drawing makes is one of the whole line's.
        RecordingCanvas rc, rw;
        DrawPlotSeries(rc, clipped, 0, 0, kPrinter);
        DrawPlotSeries(rw, whole, 0, 0, kPrinter);
        auto segments = [](const RecordingCanvas& c) {
            QStringList out;
            QPoint at;
            for (const RecordingCanvas::Call& k : c.calls()) {
                if (k.op == QLatin1String("MoveTo"))
                    at = QPoint(k.args[0], k.args[1]);
                if (k.op == QLatin1String("LineTo")) {
                    out << QStringLiteral("%1,%2-%3,%4")
                               .arg(at.x())
                               .arg(at.y())
                               .arg(k.args[0])
                               .arg(k.args[1]);
                    at = QPoint(k.args[0], k.args[1]);
                }
            }
            return out;
        };
        const QStringList sc = segments(rc), sw = segments(rw);
        EXPECT_LT(sc.size(), sw.size());
        for (const QString& s : sc)
            EXPECT_TRUE(sw.contains(s)) << s.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Fill, vectors, symbols and labels

TEST(SeriesLayer, FilledAreaDownToTheAxisMinimumThenTheLine) {
    Document doc =
        docWith(smallPlot(), {dataSet({"0", "1", "2"}, {{roleSeries, {"0.5", "1.5", "1"}}})});
    series(doc).FillArea = true;
    series(doc).FillAreaColor = rgb(200, 220, 255);
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    EXPECT_EQ(c.lines(), L({"ClipRect 609 609 1081 1081",
                            "Polygon 609 963 845 727 1081 845 1081 1081 609 1081", "MoveTo 609 963",
                            "LineTo 845 727", "LineTo 1081 845", "ClipOff"}));
    const RecordingCanvas::Call& fill = c.calls()[1];
    EXPECT_EQ(fill.pen.style, psClear); // no outline
    EXPECT_EQ(fill.brush, (CanvasBrush{rgb(200, 220, 255), true}));
    EXPECT_EQ(c.calls()[2].pen.style, psSolid); // restored for the line

    // A polar plot has no filled area.
    TPlotBox polar = smallPlot();
    polar.Type = plotPolar;
    doc.pages()[0].Plots[0] = polar;
    EXPECT_TRUE(seriesCalls(doc).filter(QStringLiteral("Polygon")).isEmpty());
}

TEST(SeriesLayer, VectorsDrawArrowsAndNoLine) {
    // Columns: X, series, X vector, Y vector.
    Document doc =
        docWith(smallPlot(), {dataSet({"0.5", "1", "1.5"}, {{roleSeries, {"0.5", "1", "0.5"}},
                                                            {roleXVector, {"1", "0", "-0.5"}},
                                                            {roleYVector, {"0", "0.5", "-0.5"}}})});
    series(doc).LinePen = TPen{2, kLineColor, psDash}; // arrows are solid all the same
    series(doc).ArrowSize = 1.0;                       // 24 px heads
    auto arrows = [](std::initializer_list<std::array<int, 4>> list) {
        RecordingCanvas want;
        for (const auto& a : list)
            DrawArrow(want, a[0], a[1], 24, a[2], a[3]);
        QStringList out = want.lines();
        out.prepend(QStringLiteral("ClipRect 609 609 1081 1081"));
        out.append(QStringLiteral("ClipOff"));
        return out;
    };
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    EXPECT_EQ(c.lines(),
              arrows({{727, 963, 963, 963}, {845, 845, 845, 727}, {963, 963, 845, 1081}}));
    for (std::size_t i = 1; i + 1 < c.calls().size(); ++i)
        EXPECT_EQ(c.calls()[i].pen, (CanvasPen{5, kLineColor, psSolid, PenMode::Copy}));

    // Coloured by magnitude: 1 the largest (red), 0.5 the smallest (blue), √0.5 between.
    series(doc).RGBVector = true;
    c.clear();
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    QList<TColor> colours;
    for (const RecordingCanvas::Call& k : c.calls())
        if (k.op == QLatin1String("MoveTo"))
            colours << k.pen.color;
    EXPECT_EQ(colours, (QList<TColor>{rgb(255, 0, 0), rgb(0, 0, 255),
                                      RGBIntensity(std::sqrt(0.5), 0.5, 1.0)}));

    // Only an X vector column, two to the right: the arrows stay level, with VectorScale.
    Document onlyX = docWith(
        smallPlot(),
        {dataSet({"0.5"}, {{roleSeries, {"0.5"}}, {roleNone, {"7"}}, {roleXVector, {"1"}}})});
    series(onlyX).VectorScale = 0.5;
    EXPECT_EQ(seriesCalls(onlyX), arrows({{727, 963, 845, 963}}));
}

TEST(SeriesLayer, SymbolsAtEveryPointWithTheSymbolPen) {
    Document doc = docWith(smallPlot(), {dataSet({"0.5", "1"}, {{roleSeries, {"0.5", "1"}}})});
    TDataArray& s = series(doc);
    s.LinePen.Style = psClear; // symbols only
    s.Symbol = 4;              // box
    s.Size = 2.0;              // half size round(24 × 2 / 2) = 24
    s.SymbolPen = TPen{4, rgb(0, 128, 0), psSolid};
    s.FillSymbol = true;
    s.FillColor = rgb(255, 255, 0);
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    EXPECT_EQ(c.lines(), L({"ClipRect 609 609 1081 1081", "Polygon 703 939 751 939 751 987 703 987",
                            "Polygon 821 821 869 821 869 869 821 869", "ClipOff"}));
    EXPECT_EQ(c.calls()[1].pen, (CanvasPen{9, rgb(0, 128, 0), psSolid, PenMode::Copy}));
    EXPECT_EQ(c.calls()[1].brush, (CanvasBrush{rgb(255, 255, 0), true}));
}

// The label table of the nine positions on a 600 dpi printer: ppm 24, a 3 mm offset is 72 px.
TEST(SeriesLabels, NinePositions) {
    // Columns: X, labels, series; one point at (1, 1) → (845, 845).
    Document doc =
        docWith(smallPlot(), {dataSet({"1"}, {{roleLabels, {"Ab"}}, {roleSeries, {"1"}}})});
    TDataArray& s = series(doc, 2);
    s.LabelLinePen = TPen{1, rgb(255, 0, 0), psSolid};
    // Default font, 10 points: −trunc(10 × 25.4 / 72 × 24) = −84 pixels.
    const CanvasFont font{QStringLiteral("Arial"), -84, 0, 0, clBlack};
    const int W = FontFactory::textWidth(font, QStringLiteral("Ab"));
    const int H = FontFactory::textHeight(font, QStringLiteral("Ab"));
    const int hw = static_cast<int>(std::lrint(W / 2.0)),
              hh = static_cast<int>(std::lrint(H / 2.0));
    struct Case {
        int dx, dy, tx, ty;
    };
    const Case cases[9] = {{0, 0, -hw, -hh}, {-72, -72, -W, -H}, {0, -72, -hw, -H},
                           {72, -72, 0, -H}, {72, 0, 0, -hh},    {72, 72, 0, 0},
                           {0, 72, -hw, 0},  {-72, 72, -W, 0},   {-72, 0, -W, -hh}};
    for (int pos = 0; pos < 9; ++pos) {
        SCOPED_TRACE(pos);
        s.Position = pos;
        RecordingCanvas c;
        DrawPlotSeries(c, doc, 0, 0, kPrinter);
        const Case& k = cases[pos];
        const QStringList want = {
            QStringLiteral("ClipRect 609 609 1081 1081"), QStringLiteral("MoveTo 845 845"),
            QStringLiteral("LineTo %1 %2").arg(845 + k.dx).arg(845 + k.dy),
            QStringLiteral("TextOut %1 %2 'Ab'").arg(845 + k.dx + k.tx).arg(845 + k.dy + k.ty),
            QStringLiteral("ClipOff")};
        EXPECT_EQ(c.lines(), want);
        ASSERT_EQ(c.calls().size(), 5u);
        const RecordingCanvas::Call& text = c.calls()[3];
        EXPECT_EQ(text.font, font);
        EXPECT_FALSE(text.brush.solid); // Transparent by default
        EXPECT_EQ(c.calls()[2].pen, (CanvasPen{2, rgb(255, 0, 0), psSolid, PenMode::Copy}));
    }

    // The worked example: position 5, 3 mm: the text starts 72 px right of and below.
    s.Position = 5;
    s.LabelLinePen.Width = 0; // no label line
    s.Transparent = false;
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    EXPECT_TRUE(c.lines(QStringLiteral("LineTo")).isEmpty());
    const QStringList texts = c.lines(QStringLiteral("TextOut"));
    EXPECT_EQ(texts, QStringList{QStringLiteral("TextOut 917 917 'Ab'")});
    for (const RecordingCanvas::Call& k : c.calls())
        if (k.op == QLatin1String("TextOut")) {
            EXPECT_EQ(k.brush, (CanvasBrush{clWhite, true}));
        }
}

TEST(SeriesLabels, OnlyFromALabelsColumnAndEmptyLabelsAreSkipped) {
    // The left neighbour is the X column: no labels.
    Document noLabels = docWith(smallPlot(), {dataSet({"1"}, {{roleSeries, {"1"}}})});
    EXPECT_TRUE(seriesCalls(noLabels).filter(QStringLiteral("TextOut")).isEmpty());

    Document doc =
        docWith(smallPlot(), {dataSet({"0.5", "1", "1.5"}, {{roleLabels, {"a", "", "c"}},
                                                            {roleSeries, {"0.5", "1", "1.5"}}})});
    const QStringList texts = seriesCalls(doc).filter(QStringLiteral("TextOut"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].endsWith(QLatin1String("'a'")));
    EXPECT_TRUE(texts[1].endsWith(QLatin1String("'c'")));
}

// SymbolColor: the label line takes the symbol colour, stored by the layout step (so that a
// save writes what drawing would have left), only for series that do draw a label.
TEST(SeriesLabels, LayoutGivesTheLabelLineTheSymbolColour) {
    const TColor symbol = rgb(10, 20, 30);
    Document doc = docWith(smallPlot(), {dataSet({"1", "2"}, {{roleLabels, {"", "b"}},
                                                              {roleSeries, {"1", "2"}},
                                                              {roleLabels, {"", ""}},
                                                              {roleSeries, {"1", "2"}}})});
    for (int j : {2, 4})
        series(doc, j).SymbolPen.Color = symbol;
    Document off = doc;
    series(off, 2).SymbolColor = false;
    Document hiddenPlot = doc;
    hiddenPlot.pages()[0].Plots[0].Visible = false;

    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    EXPECT_EQ(series(doc, 2).LabelLinePen.Color, symbol);
    EXPECT_EQ(series(doc, 4).LabelLinePen.Color, clBlack); // no label to draw
    layoutPage(off, 0, m);
    EXPECT_EQ(series(off, 2).LabelLinePen.Color, clBlack);
    layoutPage(hiddenPlot, 0, m);
    EXPECT_EQ(series(hiddenPlot, 2).LabelLinePen.Color, clBlack);

    // Drawing reads the pen and never writes it.
    const Document before = off;
    RecordingCanvas c;
    PageRenderer::render(off, 0, kPrinter, c);
    EXPECT_EQ(off.content, before.content);
}

// ---------------------------------------------------------------------------------------
// Curves

TEST(SeriesCurve, MovingAverageOfThreeOverTenPointsHasEight) {
    std::vector<double> x, y;
    for (int i = 0; i < 10; ++i) {
        x.push_back(i * 0.2);
        y.push_back((i % 3) * 0.5);
    }
    TDataArray s;
    s.Fit = FitMovingAverage;
    s.Order = 3;
    SeriesCurve out;
    seriesCurve(s, smallPlot(), x, y, out);
    EXPECT_FALSE(out.data);
    ASSERT_EQ(out.x.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(out.x[i], (x[i] + x[i + 1] + x[i + 2]) / 3);
        EXPECT_DOUBLE_EQ(out.y[i], (y[i] + y[i + 1] + y[i + 2]) / 3);
    }
    // More points in the window than the series has: the fit failed, the data are drawn.
    s.Order = 11;
    seriesCurve(s, smallPlot(), x, y, out);
    EXPECT_TRUE(out.data);
    EXPECT_TRUE(out.x.empty());

    // Through the layer: one move and seven lines.
    QStringList xs, ys;
    for (int i = 0; i < 10; ++i) {
        xs << QString::number(x[i]);
        ys << QString::number(y[i]);
    }
    Document doc = docWith(smallPlot(), {dataSet(xs, {{roleSeries, ys}})});
    series(doc).Fit = FitMovingAverage;
    series(doc).Order = 3;
    const QStringList calls = seriesCalls(doc);
    EXPECT_EQ(calls.filter(QStringLiteral("MoveTo")).size(), 1);
    EXPECT_EQ(calls.filter(QStringLiteral("LineTo")).size(), 7);
}

TEST(SeriesCurve, SplinesSampleEachIntervalOrderPlusOneTimes) {
    const std::vector<double> x{0.0, 1.0, 2.0}, y{0.0, 2.0, 1.0};
    TDataArray s;
    s.Fit = FitSpline;
    s.Order = 4;
    SeriesCurve out;
    seriesCurve(s, smallPlot(), x, y, out);
    ASSERT_EQ(out.x.size(), 11u); // 5 + 6
    for (std::size_t k = 0; k < 11; ++k)
        EXPECT_DOUBLE_EQ(out.x[k], k < 5 ? k / 5.0 : 1 + (k - 5) / 5.0);
    EXPECT_DOUBLE_EQ(out.y.front(), 0.0);
    EXPECT_NEAR(out.y[5], 2.0, 1e-12); // through the middle point
    EXPECT_NEAR(out.y.back(), 1.0, 1e-12);

    s.Fit = FitParametricSpline;
    seriesCurve(s, smallPlot(), x, y, out);
    ASSERT_EQ(out.x.size(), 11u);
    EXPECT_NEAR(out.x.back(), 2.0, 1e-12);
    EXPECT_NEAR(out.y.back(), 1.0, 1e-12);

    // A spline through points that go back and forth cannot be set up: the data are drawn.
    s.Fit = FitSpline;
    const std::vector<double> back{0.0, 1.0, 0.5};
    seriesCurve(s, smallPlot(), back, y, out);
    EXPECT_TRUE(out.data);
    // Fewer than three points: the data.
    seriesCurve(s, smallPlot(), std::vector<double>{0, 1}, std::vector<double>{0, 1}, out);
    EXPECT_TRUE(out.data);
    // A density out of range from a document whose fits never ran is held to the fits' own
    // limits: nothing negative, at most kMaxFitOrder.
    s.Order = -5;
    seriesCurve(s, smallPlot(), x, y, out);
    EXPECT_EQ(out.x.size(), 3u);
    s.Order = 1000000;
    seriesCurve(s, smallPlot(), x, y, out);
    EXPECT_EQ(out.x.size(), 2u * (kMaxFitOrder + 1) + 1);
}

TEST(SeriesCurve, LeastSquaresFitsAre51SamplesOverTheDataOrTheAxis) {
    const std::vector<double> x{0.5, 1.0, 1.5}, y{1.25, 1.5, 1.75};
    TDataArray s;
    s.Fit = FitPolynomial;
    s.Order = 1;
    s.FitCoefficients = {1.0, 0.5};
    TPlotBox plot = smallPlot(); // X and Y 0..2
    SeriesCurve out;
    seriesCurve(s, plot, x, y, out);
    ASSERT_EQ(out.x.size(), 51u);
    EXPECT_DOUBLE_EQ(out.x.front(), 0.5);
    EXPECT_DOUBLE_EQ(out.x.back(), 1.5);
    EXPECT_DOUBLE_EQ(out.y[25], 1.5);

    // Extents: the whole axis range, also outside the data.
    s.Extents = true;
    seriesCurve(s, plot, x, y, out);
    ASSERT_EQ(out.x.size(), 51u);
    EXPECT_DOUBLE_EQ(out.x.front(), 0.0);
    EXPECT_DOUBLE_EQ(out.x[1], 0.04);
    EXPECT_DOUBLE_EQ(out.x.back(), 2.0);
    EXPECT_DOUBLE_EQ(out.y.front(), 1.0);
    EXPECT_DOUBLE_EQ(out.y.back(), 2.0);
    // Widened, never narrowed: an axis inside the data keeps the data range.
    plot.XMin = 0.8;
    plot.XMax = 1.2;
    seriesCurve(s, plot, x, y, out);
    EXPECT_DOUBLE_EQ(out.x.front(), 0.5);
    EXPECT_DOUBLE_EQ(out.x.back(), 1.5);

    // Independent variable Y: x = f(y) over the Y axis range, turned back into (x, y).
    plot = smallPlot();
    s.Ind = false;
    seriesCurve(s, plot, x, y, out);
    ASSERT_EQ(out.x.size(), 51u);
    EXPECT_DOUBLE_EQ(out.y.front(), 0.0);
    EXPECT_DOUBLE_EQ(out.y.back(), 2.0);
    EXPECT_DOUBLE_EQ(out.x.back(), 2.0); // 1 + 0.5 × 2

    // Power law is 0 where the independent value is not positive.
    s.Ind = true;
    s.Fit = FitPowerLaw;
    s.FitCoefficients = {2.0, 1.0};
    seriesCurve(s, plot, x, y, out);
    EXPECT_DOUBLE_EQ(out.y.front(), 0.0);
    EXPECT_DOUBLE_EQ(out.y.back(), 4.0);

    // A failed fit draws the data.
    s.FitError = FitNoSolution;
    seriesCurve(s, plot, x, y, out);
    EXPECT_TRUE(out.data);
}

TEST(SeriesCurve, FitCurvesAreDrawnWholeBeyondTwoHundredPoints) {
    // 60 points with a spline of density 9: 591 curve points, all in one styled pass.
    QStringList xs, ys;
    for (int i = 0; i < 60; ++i) {
        xs << QString::number(i / 30.0);
        ys << QString::number(1 + 0.5 * std::sin(i / 5.0));
    }
    Document doc = docWith(smallPlot(), {dataSet(xs, {{roleSeries, ys}})});
    series(doc).Fit = FitSpline;
    series(doc).Order = 9;
    RecordingCanvas c;
    DrawPlotSeries(c, doc, 0, 0, kPrinter);
    EXPECT_EQ(c.lines(QStringLiteral("MoveTo")).size(), 1);
    EXPECT_EQ(c.lines(QStringLiteral("LineTo")).size(), 590);
}

// ---------------------------------------------------------------------------------------
// The layer in the page

TEST(SeriesLayer, PlotDataOnTopOrdersTheLayers) {
    Document doc = docWith(smallPlot(), {dataSet({"0", "2"}, {{roleSeries, {"0", "2"}}})});
    auto firstIndex = [](const RecordingCanvas& c, TColor color) {
        for (std::size_t i = 0; i < c.calls().size(); ++i)
            if (c.calls()[i].op == QLatin1String("LineTo") && c.calls()[i].pen.color == color)
                return static_cast<int>(i);
        return -1;
    };
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        doc.settings.PlotDataOnTop = onTop;
        // A second plot later in the list: with the data below, its grid covers the data
        // of the first plot.
        TPlotBox second = smallPlot();
        second.setOrigin(40, 60);
        doc.pages()[0].Plots = {smallPlot(), second};
        doc.settings.GridPen.Color = rgb(1, 2, 3);
        RecordingCanvas c;
        PageRenderer::render(doc, 0, kPrinter, c);
        const int data = firstIndex(c, kLineColor);
        ASSERT_GE(data, 0);
        int lastGrid = -1;
        for (std::size_t i = 0; i < c.calls().size(); ++i)
            if (c.calls()[i].pen.color == rgb(1, 2, 3))
                lastGrid = static_cast<int>(i);
        const int firstGrid = firstIndex(c, rgb(1, 2, 3));
        if (onTop)
            EXPECT_GT(data, lastGrid);
        else
            EXPECT_LT(data, firstGrid);
    }
}

TEST(SeriesLayer, HiddenDataSetsAndPlotsDrawNothing) {
    Document doc = docWith(smallPlot(), {dataSet({"0", "2"}, {{roleSeries, {"0", "2"}}})});
    doc.plotDatas()[0].Visible = false;
    EXPECT_EQ(seriesCalls(doc), L({"ClipRect 609 609 1081 1081", "ClipOff"}));

    // A series in another plot, or not a series, is not drawn here either.
    doc.plotDatas()[0].Visible = true;
    series(doc).Plots = {TPlotRef(0, 1)};
    EXPECT_EQ(seriesCalls(doc), L({"ClipRect 609 609 1081 1081", "ClipOff"}));
    series(doc).Plots = {TPlotRef(0, 0)};
    doc.plotDatas()[0].XColumn = 1;
    EXPECT_EQ(seriesCalls(doc), L({"ClipRect 609 609 1081 1081", "ClipOff"}));

    // A hidden plot: the renderer skips its series layer (and reports no frame).
    doc.plotDatas()[0].XColumn = 0;
    doc.pages()[0].Plots[0].Visible = false;
    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, kPrinter, c);
    EXPECT_TRUE(c.lines(QStringLiteral("LineTo")).isEmpty());
    EXPECT_TRUE(out.plots[0].isNull());
}

TEST(SeriesLayer, SelectionHighlightsTheSeriesAndHandlesTheSelectedPlotOnTheScreenOnly) {
    Document doc =
        docWith(smallPlot(), {dataSet({"1"}, {{roleSeries, {"1"}}, {roleSeries, {"1.5"}}})});
    series(doc, 2).Plots = {TPlotRef(0, 0)};
    series(doc, 1).Symbol = series(doc, 2).Symbol = 4;
    series(doc, 1).Size = series(doc, 2).Size = 1.0;
    // The second series of set 0 is selected.
    RenderSelection sel;
    sel.SelPlot = 0;
    sel.SelPlotData = 0;
    sel.SelSeries = 1;
    sel.HandleSize = 4;

    // A screen showing the page at a quarter of the printer's pixels.
    TDrawProps scr;
    scr.XScale = 0.25L;
    scr.YScale = 0.25L;
    scr.XOffset = 10;
    scr.YOffset = 20;
    const OutputContext screen = OutputContext::screen(scr, 600, 600);
    RecordingCanvas c;
    const DeviceRect frame = DrawPlotSeries(c, doc, 0, 0, screen, sel);
    // One highlighted symbol: a green square two pixels larger than the symbol.
    const QStringList fills = c.lines(QStringLiteral("FillRect"));
    ASSERT_EQ(fills.size(), 1);
    const TDrawProps d = plotMapping(doc.pages()[0].Plots[0], screen);
    const int half = static_cast<int>(std::lrint(screen.seriesPxPerMm() * 1.0 / 2));
    const int x = d.X(1), y = d.Y(1.5);
    EXPECT_EQ(fills[0], QStringLiteral("FillRect %1 %2 %3 %4 %5")
                            .arg(x - half - 2)
                            .arg(y - half - 2)
                            .arg(x + half + 2)
                            .arg(y + half + 2)
                            .arg(clLime));
    // The corner handles, top left, top right, bottom right, bottom left.
    QStringList handles;
    for (const RecordingCanvas::Call& k : c.calls())
        if (k.op == QLatin1String("Rectangle")) {
            EXPECT_EQ(k.brush, (CanvasBrush{clLime, true}));
            EXPECT_EQ(k.pen, (CanvasPen{1, clBlack, psSolid, PenMode::Copy}));
            handles << k.toString();
        }
    auto handle = [](int cx, int cy) {
        return QStringLiteral("Rectangle %1 %2 %3 %4")
            .arg(cx - 4)
            .arg(cy - 4)
            .arg(cx + 4)
            .arg(cy + 4);
    };
    EXPECT_EQ(handles,
              (QStringList{handle(frame.left, frame.top), handle(frame.right, frame.top),
                           handle(frame.right, frame.bottom), handle(frame.left, frame.bottom)}));

    // The printer never shows a selection, whatever it is given.
    RecordingCanvas p;
    PageRenderer::render(doc, 0, kPrinter, p, sel);
    EXPECT_TRUE(p.lines(QStringLiteral("FillRect")).isEmpty());
    for (const RecordingCanvas::Call& k : p.calls())
        EXPECT_NE(k.brush, (CanvasBrush{clLime, true}));
}

TEST(SeriesLayer, PolarPlotWithData) {
    TPlotBox p;
    p.ApplyPreset(presetPolar);
    p.XMin = 0;
    p.XMax = 360;
    p.XInc = 30;
    p.YMin = 0;
    p.YMax = 10;
    p.YInc = 2;
    p.Height = 40;
    p.setOrigin(100, 100);
    p.SetScale();
    Document doc = docWith(p, {dataSet({"0", "90", "180", "270", "45", "1e999"},
                                       {{roleSeries, {"5", "5", "10", "0", "20", "3"}}})});
    const TDrawProps d = plotMapping(p, kPrinter);
    const DeviceRect frame = plotFrameRect(p, d);
    EXPECT_EQ(frame, (DeviceRect{d.X(-10), d.Y(10), d.X(10), d.Y(-10)}));
    auto at = [&d](double r, double deg) {
        const double t = deg * 3.14159265358979323846 / 180;
        return QPoint(d.X(r * std::sin(t)), d.Y(r * std::cos(t)));
    };
    // The clip is the square around the rim; the point at radius 20 lies beyond it but the
    // segments to it cross the square, so they are drawn and clipped by the canvas; the
    // infinite angle leaves a gap at the end.
    QStringList want{QStringLiteral("ClipRect %1 %2 %3 %4")
                         .arg(frame.left)
                         .arg(frame.top)
                         .arg(frame.right)
                         .arg(frame.bottom)};
    const QPoint pts[] = {at(5, 0), at(5, 90), at(10, 180), at(0, 270), at(20, 45)};
    want << QStringLiteral("MoveTo %1 %2").arg(pts[0].x()).arg(pts[0].y());
    for (int i = 1; i < 5; ++i)
        want << QStringLiteral("LineTo %1 %2").arg(pts[i].x()).arg(pts[i].y());
    want << QStringLiteral("ClipOff");
    EXPECT_EQ(seriesCalls(doc), want);

    // On the whole page too (frame, series, legend, titles): no crash, the frame reported.
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, kPrinter, c);
    EXPECT_EQ(out.plots[0],
              QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top));
}

TEST(SeriesLayer, PixelsPerMillimetre) {
    EXPECT_EQ(kPrinter.seriesPxPerMm(), 24.0);
    EXPECT_EQ(OutputContext::printer(300, 300, 0, 0).seriesPxPerMm(), 12.0); // 11.81
    TDrawProps scr;
    scr.XScale = 0.25L;
    scr.XOffset = 7;
    EXPECT_DOUBLE_EQ(OutputContext::screen(scr, 600, 600).seriesPxPerMm(), pxPerMm(600) * 0.25);
}

// ---------------------------------------------------------------------------------------
// CullingCanvas

TEST(CullingCanvas, PolygonRunsBeyondASideBecomeTheirEnds) {
    RecordingCanvas r;
    r.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
    CullingCanvas c(r, QRect(0, 0, 100, 100)); // grown by 2: −2 .. 101
    const std::vector<QPoint> poly{{50, 50}, {-10, 20}, {-20, 30}, {-30, 40}, {-5, 60},
                                   {50, 80}, {200, 90}, {300, 50}, {250, 10}};
    c.polygon(poly);
    EXPECT_EQ(r.lines(), L({"Polygon 50 50 -10 20 -5 60 50 80 200 90 250 10"}));
    r.clear();
    c.polygon(std::vector<QPoint>{{-5, 0}, {-9, 50}, {-3, 99}});
    EXPECT_TRUE(r.calls().empty()); // wholly left
    c.polygon(std::vector<QPoint>{{-50, -5}, {150, -9}, {50, 200}});
    EXPECT_EQ(r.calls().size(), 1u); // straddles: passed as it is
    r.clear();
    c.ellipse(110, 0, 130, 20);
    c.rectangle(-30, -30, -3, 50);
    c.fillRect(QRect(0, 200, 10, 10), clBlack);
    c.rectangle(-30, -30, -2, 50); // touches the grown edge
    EXPECT_EQ(r.lines(), L({"Rectangle -30 -30 -2 50"}));
}

// Culling changes no pixel: a long polyline with a wide pen and a filled polygon, each
// wandering far beyond the clip, drawn with and without the culling canvas in front.
TEST(CullingCanvas, SamePixelsAsDrawingEverything) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-400, 700);
    std::vector<QPoint> pts;
    for (int i = 0; i < 3000; ++i)
        pts.emplace_back(coord(rng), coord(rng));
    const QRect clip(100, 120, 200, 150);
    for (int width : {1, 2, 7}) {
        SCOPED_TRACE(width);
        auto draw = [&](bool cull) {
            QImage img(400, 400, QImage::Format_RGB32);
            img.fill(Qt::white);
            PainterCanvas base(&img);
            base.setClipRect(clip);
            CullingCanvas culled(base, clip);
            Canvas& c = cull ? static_cast<Canvas&>(culled) : base;
            c.setPen(CanvasPen{width, rgb(0, 0, 255), psSolid, PenMode::Copy});
            c.setBrush(CanvasBrush{rgb(255, 200, 0), true});
            c.polygon(pts);
            c.setPen(CanvasPen{width, rgb(200, 0, 0), psSolid, PenMode::Copy});
            c.moveTo(pts[0]);
            c.polylineTo(std::span<const QPoint>(pts).subspan(1));
            for (std::size_t i = 0; i + 1 < 200; i += 2) {
                c.moveTo(pts[i]);
                c.lineTo(pts[i + 1]);
            }
            c.flush();
            return img;
        };
        EXPECT_EQ(draw(true), draw(false));
    }
}
