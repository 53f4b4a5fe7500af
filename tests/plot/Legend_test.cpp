// Legends: the entries, the sample length, sizing and placing in the layout step (measured
// on the printer), and the drawing as exact canvas calls.
//
// The plot used throughout sits with its origin at (30, 50) mm. On the printer path at
// 600 dpi with the printable area at (100, 100) a page millimetre is 23.622047 px, and a
// legend at (LegendX, LegendY) = (2, −18) has its top-left at round(23.622 × 32) − 100 = 656
// both ways. The legend font is the 10-point default font, −round(10 × 600 / 72) = −83 px.
#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/FontFactory.h"
#include "plot/FrameDrawing.h"
#include "plot/LegendDrawing.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/RecordingCanvas.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

const OutputContext kPrinter = OutputContext::printer(600, 600, 100, 100);
const double kPpm = pxPerMm(600);
const CanvasFont kFont{QStringLiteral("Arial"), -83, 0, 0, clBlack};

int tw(const QString& s) {
    return FontFactory::textWidth(kFont, s);
}
int th(const QString& s) {
    return FontFactory::textHeight(kFont, s);
}

TPlotBox plot() {
    TPlotBox p;
    p.XMax = 2;
    p.YMax = 2;
    p.Width = 20;
    p.Height = 20;
    p.setOrigin(30, 50);
    p.SetScale();
    p.ShowXGrid = p.ShowYGrid = p.ShowXAxis = p.ShowYAxis = false;
    p.PlotBorder = false;
    p.PosLegend = false;
    p.SizeLegend = false;
    p.LegendX = 2;
    p.LegendY = -18;
    p.LegendWidth = 30;
    p.LegendHeight = 8;
    return p;
}

TDataArray seriesNamed(const QString& name) {
    TDataArray s;
    s.Role = roleSeries;
    s.Name = name;
    s.setCells({QStringLiteral("1")});
    s.Plots.append(TPlotRef(0, 0));
    s.LinePen = TPen{2, rgb(0, 0, 200), psSolid};
    s.SymbolPen = TPen{1, rgb(0, 150, 0), psSolid};
    s.Symbol = 4;
    return s;
}

// A data set named `name` with an X column and one series per name.
TPlotData setOf(const QString& name, const QStringList& series) {
    TPlotData d;
    d.Name = name;
    TDataArray x;
    x.setCells({QStringLiteral("1")});
    d.Columns.append(x);
    for (const QString& s : series)
        d.Columns.append(seriesNamed(s));
    return d;
}

Document docWith(const TPlotBox& p, const QList<TPlotData>& sets) {
    Document doc = CreateData();
    doc.pages()[0].Plots = {p};
    doc.plotDatas() = sets;
    return doc;
}

QStringList texts(const QList<LegendEntry>& entries) {
    QStringList out;
    for (const LegendEntry& e : entries)
        out << e.text;
    return out;
}

// The calls of the legend pass of plot 0 as "op args".
QStringList legendCalls(const Document& doc, const OutputContext& ctx = kPrinter,
                        DeviceRect* box = nullptr) {
    RecordingCanvas c;
    const DeviceRect r = DrawPlotLegend(c, doc, 0, 0, ctx);
    if (box)
        *box = r;
    return c.lines();
}

QString line(int x1, int y1, int x2, int y2) {
    return QStringLiteral("MoveTo %1 %2|LineTo %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
}
QString boxSymbol(int x, int y, int s) {
    return QStringLiteral("Polygon %1 %2 %3 %2 %3 %4 %1 %4")
        .arg(x - s)
        .arg(y - s)
        .arg(x + s)
        .arg(y + s);
}
QString text(int x, int y, const QString& t) {
    return QStringLiteral("TextOut %1 %2 '%3'").arg(x).arg(y).arg(t);
}

} // namespace

TEST(LegendEntries, VisibleSetsInOrderShownSeriesWithInLegend) {
    TPlotData a = setOf(QStringLiteral("Set A"), {"a1", "a2", "a3"});
    a.Columns[2].InLegend = false;         // not listed
    a.Columns[3].Plots = {TPlotRef(0, 1)}; // another plot
    TPlotData hidden = setOf(QStringLiteral("Hidden"), {"h1"});
    hidden.Visible = false;
    TPlotData b = setOf(QStringLiteral("Set B"), {"b1", "b2"});
    b.Columns[1].UseDataSetName = true;
    b.Columns[2].UseDataSetName = true;
    TPlotData c = setOf(QStringLiteral("Set C"), {"c1", "c2"});
    c.XColumn = 1; // the X column is never an entry, whatever its role
    Document doc = docWith(plot(), {a, hidden, b, c});
    EXPECT_EQ(texts(legendEntries(doc, 0, 0)), (QStringList{"a1", "Set B", "Set B", "c2"}));
    EXPECT_TRUE(legendEntries(doc, 1, 0).isEmpty());
}

TEST(LegendSample, AtLeastTenMillimetresAtMostFifty) {
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{}, false), 13.0); // 5 + 2·2 + 2·2
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{}, true), 15.0);  // one Space more
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{1, 0.5, 0.5}, false), 10.0);
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{1, 0.5, 0.5}, true), 10.0);
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{40, 2, 2}, false), 50.0); // 82 capped
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{8, 1, 1}, false), 17.0);  // 2·Dash + Space
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{1, 6, 1}, true),
                     16.0); // Dash + 2·Dot + 3·Space
    EXPECT_DOUBLE_EQ(legendSampleLength(DashLengths{std::nan(""), -3, 2}, true), 10.0);
}

TEST(LegendDrawing, OneEntryExactly) {
    Document doc = docWith(plot(), {setOf(QStringLiteral("S"), {"Alpha"})});
    DeviceRect box;
    const QStringList got = legendCalls(doc, kPrinter, &box);
    // 30 × 8 mm: round(708.66) = 709 and round(188.98) = 189 pixels.
    EXPECT_EQ(box, (DeviceRect{656, 656, 1365, 845}));
    const double m = 2 * kPpm, S = 15 * kPpm;
    const double lineX = 656 + m, textX = 656 + 2 * m + S, top = 656 + m;
    const int h0 = th(QStringLiteral("Alpha"));
    const double h = std::max<double>(h0, kPpm * 1.5);
    const double c = top + h / 2;
    const int cy = roundEven(c);
    const QStringList want =
        QStringList{QStringLiteral("Rectangle 656 656 1365 845"),
                    line(roundEven(lineX), cy, roundEven(lineX + S), cy),
                    boxSymbol(roundEven(lineX + S / 2), cy, roundEven(kPpm * 1.5 / 2)),
                    text(roundEven(textX), roundEven(c - h0 / 2.0), QStringLiteral("Alpha"))}
            .join('|')
            .split('|');
    EXPECT_EQ(got, want);

    // Pens and font: the border pen, the series' line and symbol pens, the legend font.
    RecordingCanvas rc;
    DrawPlotLegend(rc, doc, 0, 0, kPrinter);
    ASSERT_EQ(rc.calls().size(), 5u);
    EXPECT_EQ(rc.calls()[0].pen, (CanvasPen{9, clBlack, psSolid, PenMode::Copy}));
    EXPECT_EQ(rc.calls()[0].brush, (CanvasBrush{clWhite, true}));
    EXPECT_EQ(rc.calls()[2].pen, (CanvasPen{5, rgb(0, 0, 200), psSolid, PenMode::Copy}));
    EXPECT_EQ(rc.calls()[3].pen, (CanvasPen{2, rgb(0, 150, 0), psSolid, PenMode::Copy}));
    EXPECT_EQ(rc.calls()[4].font, kFont);

    // Without a border the box is only filled white; a series drawn without a line keeps its
    // row with its symbol and no sample line.
    doc.pages()[0].Plots[0].Border = false;
    doc.plotDatas()[0].Columns[1].LinePen.Style = psClear;
    const QStringList plain = legendCalls(doc);
    ASSERT_EQ(plain.size(), 3);
    EXPECT_EQ(plain[0], QStringLiteral("FillRect 656 656 1365 845 %1").arg(clWhite));
    EXPECT_TRUE(plain[1].startsWith(QLatin1String("Polygon")));
    EXPECT_TRUE(plain[2].startsWith(QLatin1String("TextOut")));
}

TEST(LegendDrawing, RowsStackThenColumnsSideBySide) {
    // Names of different widths; a large symbol on the second entry makes its row taller.
    const QStringList names{"a", "Bravo wide", "c", "dd", "Echo"};
    TPlotData set = setOf(QStringLiteral("S"), names);
    set.Columns[2].Size = 6.0;
    for (int rows : {10, 2}) {
        SCOPED_TRACE(rows);
        TPlotBox p = plot();
        p.Rows = rows;
        Document doc = docWith(p, {set});
        RecordingCanvas c;
        DrawPlotLegend(c, doc, 0, 0, kPrinter);

        // The expected place of every entry, by the drawing's own walk.
        const double m = 2 * kPpm, S = 15 * kPpm;
        double lineX = 656 + m, textX = 656 + 2 * m + S, top = 656 + m, right = 656;
        int row = 1;
        QStringList want;
        for (int i = 0; i < names.size(); ++i) {
            if (row > rows) {
                top = 656 + m;
                lineX = right + m;
                textX = right + 2 * m + S;
                row = 1;
            }
            const int h0 = th(names[i]);
            const double size = i == 1 ? 6.0 : 1.5;
            const double h = std::max<double>(h0, kPpm * size);
            const double cc = top + h / 2;
            want << QStringLiteral("MoveTo %1 %2").arg(roundEven(lineX)).arg(roundEven(cc))
                 << text(roundEven(textX), roundEven(cc - h0 / 2.0), names[i]);
            right = std::max(right, tw(names[i]) + textX + m);
            top = cc + h;
            ++row;
        }
        QStringList got;
        for (const QString& s : c.lines())
            if (s.startsWith(QLatin1String("MoveTo")) || s.startsWith(QLatin1String("TextOut")))
                got << s;
        EXPECT_EQ(got, want);
        if (rows == 2) {
            // Three columns of 2, 2 and 1 entries: three different sample line starts.
            QList<int> starts;
            for (const QString& s : c.lines(QStringLiteral("MoveTo")))
                starts << s.section(' ', 1, 1).toInt();
            ASSERT_EQ(starts.size(), 5);
            EXPECT_EQ(starts[0], starts[1]);
            EXPECT_EQ(starts[2], starts[3]);
            EXPECT_LT(starts[1], starts[2]);
            EXPECT_LT(starts[3], starts[4]);
        }
    }
}

TEST(LegendLayout, SizeFromTheEntriesMeasuredOnThePrinter) {
    TPlotData set = setOf(QStringLiteral("S"), {"Alpha", "Beta gamma"});
    set.Columns[2].Size = 7.0; // taller than the text
    TPlotBox p = plot();
    p.SizeLegend = true;
    Document doc = docWith(p, {set});
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    const TPlotBox& laid = doc.pages()[0].Plots[0];

    // m = 2 mm; the sample is the 15 mm the legend is drawn with, so that the text ends a
    // margin short of the border; rows 1.5 row heights apart.
    const double mm = 2 * kPpm, x0 = 2 * mm + 15 * kPpm;
    const double h1 = std::max<double>(th("Alpha"), 1.5 * kPpm);
    const double h2 = std::max<double>(th("Beta gamma"), 7.0 * kPpm);
    const double width = std::max(tw("Alpha"), tw("Beta gamma")) + x0 + mm;
    const double height = mm + 1.5 * h1 + h2 + mm;
    EXPECT_DOUBLE_EQ(laid.LegendWidth, roundEven(width / kPpm * 10) / 10.0);
    EXPECT_DOUBLE_EQ(laid.LegendHeight, roundEven(height / kPpm * 10) / 10.0);
    // Sized only: PosLegend is off, so the place stays.
    EXPECT_EQ(laid.LegendX, 2);
    EXPECT_EQ(laid.LegendY, -18);
    // The measurer is left holding the default font.
    EXPECT_EQ(m.font().height, -83);

    // Five entries in rows of two: the box grows sideways.
    TPlotData five = setOf(QStringLiteral("S"), {"a", "b", "c", "d", "e"});
    TPlotBox p2 = p;
    Document tall = docWith(p2, {five});
    p2.Rows = 2;
    Document wide = docWith(p2, {five});
    layoutPage(tall, 0, m);
    layoutPage(wide, 0, m);
    EXPECT_GT(wide.pages()[0].Plots[0].LegendWidth, tall.pages()[0].Plots[0].LegendWidth);
    EXPECT_LT(wide.pages()[0].Plots[0].LegendHeight, tall.pages()[0].Plots[0].LegendHeight);

    // No entries: the two margins across and nothing down.
    Document none = docWith(p, {});
    layoutPage(none, 0, m);
    EXPECT_DOUBLE_EQ(none.pages()[0].Plots[0].LegendWidth, 4.0);
    EXPECT_DOUBLE_EQ(none.pages()[0].Plots[0].LegendHeight, 0.0);
}

TEST(LegendLayout, NinePlacesInsideTheFrame) {
    // A plot 100 mm wide and 80 mm high with a 30 × 12 mm box.
    const double want[10][2] = {{0, 0},    {0, -80},  {35, -80}, {70, -80}, {0, -46},
                                {35, -46}, {70, -46}, {0, -12},  {35, -12}, {70, -12}};
    for (int pos = 1; pos <= 9; ++pos) {
        SCOPED_TRACE(pos);
        TPlotBox p = plot();
        p.Width = 100;
        p.Height = 80;
        p.LegendWidth = 30;
        p.LegendHeight = 12;
        p.LegendPos = pos;
        p.PosLegend = true;
        Document doc = docWith(p, {setOf(QStringLiteral("S"), {"a"})});
        Measurer m(600, 600);
        layoutPage(doc, 0, m);
        EXPECT_DOUBLE_EQ(doc.pages()[0].Plots[0].LegendX, want[pos][0]);
        EXPECT_DOUBLE_EQ(doc.pages()[0].Plots[0].LegendY, want[pos][1]);
    }
}

TEST(LegendLayout, HiddenLegendsArePlacedHiddenPlotsKeepTheirs) {
    TPlotBox p = plot();
    p.ShowLegend = false;
    p.PosLegend = false; // placed all the same while hidden
    p.LegendPos = 9;
    p.LegendWidth = 30;
    p.LegendHeight = 12;
    p.DefaultFont = true;
    p.LegendFont.Size = 20; // a hidden legend is placed in the font it has
    Document doc = docWith(p, {setOf(QStringLiteral("S"), {"a"})});
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    const TPlotBox& laid = doc.pages()[0].Plots[0];
    EXPECT_DOUBLE_EQ(laid.LegendX, 20 - 30);
    EXPECT_DOUBLE_EQ(laid.LegendY, -12);
    EXPECT_EQ(laid.LegendFont.Size, 20);

    // Drawing it: nothing, and an empty rectangle in the rendered page.
    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, kPrinter, c);
    EXPECT_TRUE(out.legends[0].isNull());
    EXPECT_TRUE(c.lines(QStringLiteral("Rectangle")).isEmpty());
    DeviceRect box{1, 1, 1, 1};
    EXPECT_TRUE(legendCalls(doc, kPrinter, &box).isEmpty());
    EXPECT_EQ(box, DeviceRect{});

    // A hidden plot is left alone until it is shown.
    TPlotBox q = plot();
    q.Visible = false;
    q.PosLegend = true;
    q.LegendPos = 5;
    Document hidden = docWith(q, {setOf(QStringLiteral("S"), {"a"})});
    layoutPage(hidden, 0, m);
    EXPECT_EQ(hidden.pages()[0].Plots[0], q);
    EXPECT_TRUE(legendCalls(hidden).isEmpty());
}

TEST(LegendLayout, DefaultFontIsCopiedAndLayoutIsIdempotent) {
    TPlotBox p = plot();
    p.PosLegend = true;
    p.SizeLegend = true;
    p.LegendFont = TFont{QStringLiteral("Courier New"), 0, 14, clBlack};
    Document doc = docWith(p, {setOf(QStringLiteral("S"), {"a", "b"})});
    doc.settings.DefaultTextFont.Size = 12;
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    EXPECT_EQ(doc.pages()[0].Plots[0].LegendFont, doc.settings.DefaultTextFont);
    const Document once = doc;
    layoutPage(doc, 0, m);
    EXPECT_EQ(doc.content, once.content);
    EXPECT_TRUE(doc.content.Pages.isSharedWith(once.content.Pages));

    // Its own font when it does not follow the default.
    doc.pages()[0].Plots[0].DefaultFont = false;
    doc.pages()[0].Plots[0].LegendFont = p.LegendFont;
    layoutPage(doc, 0, m);
    EXPECT_EQ(doc.pages()[0].Plots[0].LegendFont, p.LegendFont);
    RecordingCanvas c;
    DrawPlotLegend(c, doc, 0, 0, kPrinter);
    EXPECT_EQ(c.calls().back().font.face, QStringLiteral("Courier New"));
    EXPECT_EQ(c.calls().back().font.height, -roundEven(14 * 600 / 72.0));
}

TEST(LegendDrawing, AfterAllPlotsBeforeTheTextsOnScreenAndPrinter) {
    // Two plots; the legend of the first comes after the data of the second and before the
    // axis titles.
    TPlotBox a = plot(), b = plot();
    b.setOrigin(60, 50);
    TPlotData set = setOf(QStringLiteral("S"), {"one"});
    set.Columns[1].setCells({"1", "1.5"});
    set.Columns[0].setCells({"0.5", "1.5"});
    set.Columns[1].Plots = {TPlotRef(0, 0), TPlotRef(0, 1)};
    Document doc = CreateData();
    doc.pages()[0].Plots = {a, b};
    doc.plotDatas() = {set};
    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, kPrinter, c);
    int lastData = -1, legend = -1, firstTitle = -1;
    for (int i = 0; i < static_cast<int>(c.calls().size()); ++i) {
        const RecordingCanvas::Call& k = c.calls()[i];
        if (k.op == QLatin1String("LineTo") && k.pen.color == rgb(0, 0, 200) && legend < 0)
            lastData = i;
        if (k.op == QLatin1String("Rectangle") && legend < 0)
            legend = i;
        if (k.op == QLatin1String("TextOut") && k.text == QLatin1String("X") && firstTitle < 0)
            firstTitle = i;
    }
    EXPECT_GT(lastData, 0);
    EXPECT_GT(legend, lastData);
    EXPECT_GT(firstTitle, legend);
    EXPECT_EQ(out.legends[0], QRect(656, 656, 709, 189));
    EXPECT_FALSE(out.legends[1].isNull());

    // On the screen: place and size through the screen mapping.
    TDrawProps scr;
    scr.XScale = scr.YScale = 0.5L;
    scr.XOffset = 3;
    scr.YOffset = 4;
    const OutputContext screen = OutputContext::screen(scr, 600, 600);
    DeviceRect box;
    legendCalls(doc, screen, &box);
    const double ppm = kPpm * 0.5;
    const int x = roundEven(0.5 * (kPpm * 32) + 3), y = roundEven(0.5 * (kPpm * 32) + 4);
    EXPECT_DOUBLE_EQ(screen.legendPxPerMm(), ppm);
    EXPECT_EQ(box, (DeviceRect{x, y, x + roundEven(30 * ppm), y + roundEven(8 * ppm)}));
}
