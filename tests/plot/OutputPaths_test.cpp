// The screen path and the printer path of the page renderer draw the same geometry: at a
// zoom of 100 % with a screen mapping that equals the printer's (scale 1, the printable
// area's corner at the origin), every recorded call agrees within one device pixel, but for
// the differences the two paths keep on purpose.
#include "data/CurveFit.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/RecordingCanvas.h"
#include "ports/VirtualPrinter.h"
#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// 254 dots per inch is exactly 10 device pixels per millimetre, so that the printer's whole
// pixels per millimetre for symbols equal the screen's; 10 point fonts are 35.28 pixels high,
// which truncates (screen) and rounds (printer) alike.
constexpr int kDpi = 254;

Document busyPage() {
    Document doc = CreateData();
    TPlotBox p(doc.settings.DefaultTextFont);
    p.Name = QStringLiteral("Plot 1");
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 10;
    p.XInc = 2;
    p.YMin = -3;
    p.YMax = 5;
    p.YInc = 1;
    p.XDiv = 4;
    p.YDiv = 2;
    p.Width = 140;
    p.Height = 90;
    p.setOrigin(35, 130);
    p.SetScale();
    p.LegendPos = 3;
    p.XTitle.Text = QStringLiteral("Time t [s]");
    p.YTitle.Text = QStringLiteral("Signal U<d>out<> [V]");
    doc.pages()[0].Plots.append(p);

    QStringList x, a, b;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 6.0;
        x << QString::number(t, 'g', 12);
        a << QString::number(1 + 2.5 * std::sin(1.3 * t), 'g', 12);
        b << QString::number(-1 + 0.4 * t + 0.3 * std::cos(5 * t), 'g', 12);
    }
    TPlotData set;
    set.Name = QStringLiteral("Run");
    TDataArray xc;
    xc.setCells(x);
    TDataArray s1;
    s1.setCells(a);
    s1.Role = roleSeries;
    s1.Name = QStringLiteral("wave");
    s1.LinePen = TPen{5, rgb(200, 0, 0), psSolid};
    s1.SymbolPen = TPen{2, rgb(200, 0, 0), psSolid};
    s1.Symbol = 1;
    s1.Size = 1.5;
    s1.Plots = {TPlotRef(0, 0)};
    TDataArray s2;
    s2.setCells(b);
    s2.Role = roleSeries;
    s2.Name = QStringLiteral("drift");
    s2.LinePen = TPen{3, rgb(0, 0, 180), psDashDot};
    s2.Symbol = 4;
    s2.FillSymbol = true;
    s2.FillColor = rgb(120, 160, 255);
    s2.Fit = FitPolynomial;
    s2.Order = 2;
    s2.Plots = {TPlotRef(0, 0)};
    set.Columns = {xc, s1, s2};
    EXPECT_EQ(ComputeFits(set), QString());
    doc.plotDatas().append(set);

    TTextBox caption;
    caption.XOrig = 40;
    caption.YOrig = 150;
    caption.Text = QStringLiteral("Figure 2: two runs\r\nsecond line");
    caption.Border = true;
    caption.Transparent = false;
    caption.Colour = rgb(255, 255, 200);
    doc.pages()[0].Texts.append(caption);
    TTextBox turned;
    turned.XOrig = 185;
    turned.YOrig = 120;
    turned.Angle = 90;
    turned.Text = QStringLiteral("turned");
    doc.pages()[0].Texts.append(turned);

    TGShape box;
    box.Type = stRectangle;
    box.XOrig = 120;
    box.YOrig = 190;
    box.Width = 40;
    box.Height = 20;
    box.Pen = TPen{4, rgb(0, 100, 0), psDash}; // drawn solid on the screen
    box.Brush = TBrush{rgb(220, 255, 220), bsSolid};
    doc.pages()[0].Shapes.append(box);
    TGShape ring = box;
    ring.Type = stEllipse;
    ring.XOrig = 60;
    ring.Pen = TPen{6, clBlack, psInsideFrame};
    doc.pages()[0].Shapes.append(ring);
    TGShape arrow;
    arrow.Type = stArrow;
    arrow.XOrig = 30;
    arrow.YOrig = 230;
    arrow.Width = 70;
    arrow.Height = 25;
    arrow.Pen = TPen{3, clBlack, psSolid};
    doc.pages()[0].Shapes.append(arrow);
    TGShape line = arrow;
    line.Type = stLine;
    line.YOrig = 250;
    line.Pen = TPen{2, rgb(0, 0, 128), psDot};
    doc.pages()[0].Shapes.append(line);

    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return doc;
}

bool isBox(const QString& op) {
    return op == QLatin1String("Rectangle") || op == QLatin1String("Ellipse") ||
           op == QLatin1String("RoundRect");
}

// What differs between the two calls beyond what the paths keep apart on purpose.
QString difference(const RecordingCanvas::Call& scr, const RecordingCanvas::Call& prn) {
    if (scr.op != prn.op || scr.text != prn.text || scr.args.size() != prn.args.size())
        return QStringLiteral("different calls");
    for (std::size_t k = 0; k < scr.args.size(); ++k)
        if (std::abs(scr.args[k] - prn.args[k]) > 1)
            return QStringLiteral("coordinate %1 off by %2").arg(k).arg(scr.args[k] - prn.args[k]);
    if (scr.pen.width != prn.pen.width || scr.pen.color != prn.pen.color ||
        scr.pen.mode != prn.pen.mode)
        return QStringLiteral("pen");
    // Rectangles and ellipses are outlined solid on the screen where the printer lays dashes.
    const bool dashed = prn.pen.style >= psDash && prn.pen.style <= psDashDotDot;
    if (scr.pen.style != prn.pen.style && !(isBox(prn.op) && dashed && scr.pen.style == psSolid))
        return QStringLiteral("pen style %1 / %2").arg(scr.pen.style).arg(prn.pen.style);
    if (!(scr.brush == prn.brush))
        return QStringLiteral("brush");
    if (!(scr.font == prn.font))
        return QStringLiteral("font %1 / %2").arg(scr.font.height).arg(prn.font.height);
    return {};
}

} // namespace

TEST(OutputPaths, ScreenAtPrinterScaleDrawsThePrinterGeometry) {
    const Document doc = busyPage();
    const PrinterGeometry g = VirtualPrinter(kDpi).geometry(Orientation::Portrait);

    RecordingCanvas printer;
    const RenderedPage onPaper = PageRenderer::render(
        doc, 0, OutputContext::printer(kDpi, kDpi, g.offsetX, g.offsetY), printer, {}, g.paper);

    // Page device units to view pixels one to one, the printable corner at the origin: the
    // page view at 100 % on a screen of the printer's resolution.
    TDrawProps scr;
    scr.Margin = 0.05;
    scr.AngleA = 0;
    scr.AngleB = 180;
    scr.SetAngles();
    scr.XScale = scr.YScale = 1;
    scr.XOffset = -g.offsetX;
    scr.YOffset = -g.offsetY;
    RecordingCanvas screen;
    const RenderedPage onScreen =
        PageRenderer::render(doc, 0, OutputContext::screen(scr, kDpi, kDpi), screen, {}, g.paper);

    ASSERT_GT(printer.calls().size(), 500u) << "the page draws enough to compare";
    ASSERT_EQ(screen.calls().size(), printer.calls().size());
    QStringList differ;
    int boxesSolidOnScreen = 0;
    for (std::size_t i = 0; i < printer.calls().size(); ++i) {
        const RecordingCanvas::Call& s = screen.calls()[i];
        const RecordingCanvas::Call& p = printer.calls()[i];
        const QString d = difference(s, p);
        if (!d.isEmpty())
            differ << QStringLiteral("#%1 %2 / %3: %4").arg(i).arg(s.toString(), p.toString(), d);
        if (isBox(p.op) && s.pen.style != p.pen.style)
            ++boxesSolidOnScreen;
    }
    EXPECT_TRUE(differ.isEmpty()) << differ.mid(0, 20).join('\n').toStdString();
    EXPECT_EQ(boxesSolidOnScreen, 1) << "the dashed rectangle";

    // The drawn rectangles (hit tests, page extents) agree too.
    const QList<QRect> a = onScreen.all(), b = onPaper.all();
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_LE(std::abs(a[i].left() - b[i].left()), 1) << i;
        EXPECT_LE(std::abs(a[i].top() - b[i].top()), 1) << i;
        EXPECT_LE(std::abs(a[i].right() - b[i].right()), 1) << i;
        EXPECT_LE(std::abs(a[i].bottom() - b[i].bottom()), 1) << i;
    }
}
