// The metafile canvas: the framing and header of a whole page's file, the records that carry
// pens, fonts, text advances, clips and turned pictures, and a reader that is not ours
// (emf2svg) drawing the same page as the PNG path does.
//
// CORVIX_EMF_CHECK_DIR=folder writes the two test pages there (150 dpi) as NAME.emf,
// NAME-rotated.emf (turned left), NAME-qt.png (the PNG path), NAME.svg and NAME-emf2svg.png
// (emf2svg's picture drawn by Qt), NAME being page and polar, for looking at the metafile in
// other programs.
#include "base/Rounding.h"
#include "data/CurveFit.h"
#include "plot/EmfCanvas.h"
#include "plot/EmfReader.h"
#include "plot/FontFactory.h"
#include "plot/Golden.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <vector>

using namespace corvix;

namespace {

QString num(double v) {
    return QString::number(v, 'g', 10);
}

TDataArray column(int role, const QString& name, const QStringList& cells) {
    TDataArray c;
    c.Role = role;
    c.Name = name;
    c.setCells(cells);
    if (role == roleSeries)
        c.Plots.append(TPlotRef(0, 0));
    return c;
}

QImage testPicture() {
    QImage img(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(2 * x, 3 * y, ((x / 20 + y / 20) % 2) ? 220 : 40));
    return img;
}

// A page with every kind of ink: a plot with grid, labels, titles and legend, a filled series
// area running past the frame (clipped to it), a dashed series with symbols, text boxes turned
// and filled, a filled ellipse with a wide pen, a rectangle, an arrow and a picture.
Document testPage() {
    Document doc = CreateData();
    const DocumentSettings& s = doc.settings;
    TPlotBox p(s.DefaultTextFont);
    p.Name = QStringLiteral("Plot 1");
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 10;
    p.XInc = 2;
    p.YMin = -1;
    p.YMax = 1;
    p.YInc = 0.5;
    p.XCross = -1;
    p.Width = 140;
    p.Height = 80;
    p.setOrigin(35, 110);
    p.SetScale();
    p.LegendPos = 3;
    p.XTitle.Text = QStringLiteral("Time t [s]");
    p.YTitle.Text = QStringLiteral("Signal U<d>out<> [V]");
    doc.pages()[0].Plots.append(p);

    QStringList x, a, b;
    for (int i = 0; i <= 200; ++i) {
        const double t = i * 0.05;
        x << num(t);
        a << num(1.3 * std::sin(t * 1.1)); // beyond the frame: the clip shows
        b << num(0.5 * std::cos(t * 0.7) - 0.2);
    }
    TPlotData set;
    set.Name = QStringLiteral("Run");
    set.Columns.append(column(roleNone, QString(), x));
    TDataArray s1 = column(roleSeries, QStringLiteral("area"), a);
    s1.LinePen = TPen{5, rgb(200, 0, 0), psSolid};
    s1.FillArea = true;
    s1.FillAreaColor = rgb(255, 200, 160);
    TDataArray s2 = column(roleSeries, QStringLiteral("dashed"), b);
    s2.LinePen = TPen{3, rgb(0, 0, 180), psDash};
    s2.SymbolPen = TPen{2, rgb(0, 0, 180), psSolid};
    s2.Symbol = 4;
    s2.FillSymbol = true;
    s2.FillColor = rgb(120, 160, 255);
    set.Columns << s1 << s2;
    doc.plotDatas().append(set);

    QList<TTextBox>& texts = doc.pages()[0].Texts;
    TTextBox title(QStringLiteral("Corvix metafile: <s>a<> = 2<s>p<>f"), s.DefaultTextFont);
    title.XOrig = 40;
    title.YOrig = 10;
    title.DefaultFont = false;
    title.Font = TFont{QStringLiteral("Arial"), fsBold, 16, clBlack};
    texts.append(title);
    TTextBox framed(QStringLiteral("Framed and filled\r\nsecond line"), s.DefaultTextFont);
    framed.XOrig = 120;
    framed.YOrig = 135;
    framed.Border = true;
    framed.Transparent = false;
    framed.Colour = rgb(255, 240, 200);
    framed.BorderFrame = 2.0;
    texts.append(framed);
    TTextBox turned(QStringLiteral("Turned 30 degrees"), s.DefaultTextFont);
    turned.XOrig = 40;
    turned.YOrig = 190;
    turned.Angle = 30;
    turned.Font.Size = 14;
    turned.DefaultFont = false;
    turned.Font.Color = rgb(0, 120, 0);
    texts.append(turned);

    QList<TGShape>& shapes = doc.pages()[0].Shapes;
    TGShape ell;
    ell.Type = stEllipse;
    ell.XOrig = 110;
    ell.YOrig = 200;
    ell.Width = 40;
    ell.Height = 25;
    ell.Pen = TPen{8, rgb(0, 0, 0), psSolid};
    ell.Brush = TBrush{rgb(150, 220, 255), bsSolid};
    shapes.append(ell);
    TGShape rect;
    rect.Type = stRectangle;
    rect.XOrig = 160;
    rect.YOrig = 200;
    rect.Width = 25;
    rect.Height = 25;
    rect.Pen = TPen{6, rgb(120, 0, 120), psInsideFrame};
    shapes.append(rect);
    TGShape arrow;
    arrow.Type = stArrow;
    arrow.XOrig = 20;
    arrow.YOrig = 260;
    arrow.Width = 60;
    arrow.Height = 20;
    arrow.Pen = TPen{4, rgb(0, 0, 0), psSolid};
    shapes.append(arrow);

    TPlotImage im;
    im.XOrig = 110;
    im.YOrig = 225;
    im.Width = 60;
    im.Height = 40;
    im.Border = true;
    im.Picture = testPicture();
    doc.pages()[0].Images.append(im);

    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return doc;
}

// Curves of the other kind: a polar plot (grid rings are arcs and ellipses) with a spline rose
// and round-box symbols, and shapes outlined with dashed and dotted pens.
Document polarPage() {
    Document doc = CreateData();
    TPlotBox p(doc.settings.DefaultTextFont);
    p.Name = QStringLiteral("Polar");
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.ApplyPreset(presetPolar);
    p.ShowAxisTics = true;
    p.XMin = 0;
    p.XMax = 360;
    p.XInc = 30;
    p.YMin = 0;
    p.YMax = 10;
    p.YInc = 2;
    p.Height = 60;
    p.setOrigin(100, 90);
    p.SetScale();
    p.YTitle.Text = QStringLiteral("r");
    doc.pages()[0].Plots.append(p);

    QStringList th, r;
    for (int i = 0; i <= 24; ++i) {
        const double deg = i * 15.0;
        th << num(deg);
        r << num(6 + 3 * std::cos(3 * deg * std::numbers::pi / 180));
    }
    TPlotData rose;
    rose.Name = QStringLiteral("Rose");
    rose.Columns.append(column(roleNone, QString(), th));
    TDataArray s = column(roleSeries, QStringLiteral("rose"), r);
    s.LinePen = TPen{4, rgb(160, 0, 160), psSolid};
    s.SymbolPen = TPen{2, rgb(0, 100, 0), psSolid};
    s.Symbol = 9;
    s.Size = 2.5;
    s.FillSymbol = true;
    s.FillColor = rgb(180, 255, 180);
    s.Fit = FitParametricSpline;
    s.Order = 4;
    rose.Columns.append(s);
    EXPECT_EQ(ComputeFits(rose), QString());
    doc.plotDatas().append(rose);

    QList<TGShape>& shapes = doc.pages()[0].Shapes;
    TGShape dashed;
    dashed.Type = stEllipse;
    dashed.XOrig = 30;
    dashed.YOrig = 230;
    dashed.Width = 60;
    dashed.Height = 40;
    dashed.Pen = TPen{4, rgb(0, 0, 200), psDash};
    shapes.append(dashed);
    TGShape dotted = dashed;
    dotted.Type = stRectangle;
    dotted.XOrig = 110;
    dotted.Pen = TPen{1, rgb(200, 0, 0), psDot};
    dotted.Brush = TBrush{rgb(255, 255, 180), bsSolid};
    shapes.append(dotted);

    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return doc;
}

QByteArray renderEmf(const Document& doc, int dpi, bool rotate = false,
                     RenderedPage* rendered = nullptr) {
    const PrinterGeometry g = VirtualPrinter(dpi).geometry(Orientation::Portrait);
    EmfCanvas canvas(g.printable, g.dpiX, g.dpiY, rotate);
    const RenderedPage r = PageRenderer::render(
        doc, 0, OutputContext::printer(g.dpiX, g.dpiY, g.offsetX, g.offsetY), canvas);
    if (rendered)
        *rendered = r;
    return canvas.finish();
}

struct Rect {
    std::int32_t l, t, r, b;
};

Rect rectAt(const emf::File& f, const emf::Record& r, std::uint32_t off) {
    return Rect{f.i32(r, off), f.i32(r, off + 4), f.i32(r, off + 8), f.i32(r, off + 12)};
}

// Draws with `draw` on a fresh canvas of 1000 × 800 at 600 dpi and reads the file back.
template <class F> emf::File drawn(F draw, QSize size = QSize(1000, 800), bool rotate = false) {
    EmfCanvas c(size, 600, 600, rotate);
    draw(c);
    return emf::File(c.finish());
}

} // namespace

// The file of a whole page: framing, header and the kinds of records a page needs.
TEST(EmfCanvas, PageFileIsWellFormed) {
    const Document doc = testPage();
    const PrinterGeometry g = VirtualPrinter(600).geometry(Orientation::Portrait);
    const emf::File f(renderEmf(doc, 600));
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const emf::Record& h = f.records().front();

    EXPECT_EQ(f.u32(h, 40), 0x464D4520u); // " EMF"
    EXPECT_EQ(f.u32(h, 48), static_cast<std::uint32_t>(f.bytes().size()));
    EXPECT_EQ(f.u32(h, 52), static_cast<std::uint32_t>(f.records().size()));
    EXPECT_EQ(f.records().back().type, emf::Eof);
    // The header's description lies inside the header record.
    EXPECT_GE(f.u32(h, 64), 88u);
    EXPECT_LE(f.u32(h, 64) + 2 * f.u32(h, 60), h.size);
    EXPECT_EQ(f.utf16(h, f.u32(h, 64), 6), QStringLiteral("Corvix"));

    // Frame: the printable area in 0.01 mm, right and bottom inclusive.
    const Rect frame = rectAt(f, h, 24);
    EXPECT_EQ(frame.l, 0);
    EXPECT_EQ(frame.t, 0);
    EXPECT_EQ(frame.r, std::lrint(g.printable.width() * 2540.0 / 600) - 1);
    EXPECT_EQ(frame.b, std::lrint(g.printable.height() * 2540.0 / 600) - 1);
    // Bounds: what was drawn, inside the picture.
    const Rect bounds = rectAt(f, h, 8);
    EXPECT_GE(bounds.l, 0);
    EXPECT_GE(bounds.t, 0);
    EXPECT_LT(bounds.r, g.printable.width());
    EXPECT_LT(bounds.b, g.printable.height());
    EXPECT_GT(bounds.r - bounds.l, g.printable.width() / 2);
    EXPECT_GT(bounds.b - bounds.t, g.printable.height() / 2);
    // Reference device: the printer's pixels per millimetre.
    const double pxPerMmX = double(f.u32(h, 72)) / f.u32(h, 80);
    const double pxPerMmY = double(f.u32(h, 76)) / f.u32(h, 84);
    EXPECT_NEAR(pxPerMmX, 600 / 25.4, 1e-9);
    EXPECT_NEAR(pxPerMmY, 600 / 25.4, 1e-9);
    EXPECT_EQ(f.u32(h, 100), f.u32(h, 80) * 1000); // micrometres

    // Every object selected or deleted was created before, with a handle below the count.
    const std::uint32_t handles = f.u32(h, 56) & 0xFFFF;
    std::vector<bool> live(handles, false);
    for (const emf::Record& r : f.records()) {
        const std::uint32_t ih = f.u32(r, 8);
        switch (r.type) {
        case emf::CreatePen:
        case emf::ExtCreatePen:
        case emf::CreateBrushIndirect:
        case emf::ExtCreateFontIndirectW:
            ASSERT_GT(ih, 0u);
            ASSERT_LT(ih, handles);
            EXPECT_FALSE(live[ih]) << "handle " << ih << " created twice";
            live[ih] = true;
            break;
        case emf::SelectObject:
            if (!(ih & 0x80000000u)) {
                ASSERT_LT(ih, handles);
                EXPECT_TRUE(live[ih]) << "handle " << ih << " selected while not created";
            }
            break;
        case emf::DeleteObject:
            ASSERT_LT(ih, handles);
            EXPECT_TRUE(live[ih]);
            live[ih] = false;
            break;
        default:
            break;
        }
    }

    // The kinds of records the page needs.
    for (const auto& [type, name] : std::vector<std::pair<std::uint32_t, const char*>>{
             {emf::ExtCreatePen, "wide pen"},
             {emf::CreatePen, "pen"},
             {emf::CreateBrushIndirect, "brush"},
             {emf::ExtCreateFontIndirectW, "font"},
             {emf::Polyline16, "polyline"},
             {emf::Polygon16, "polygon"},
             {emf::ExtTextOutW, "text"},
             {emf::IntersectClipRect, "clip"},
             {emf::SaveDc, "saved context"},
             {emf::Ellipse, "ellipse"},
             {emf::StretchDiBits, "stretched bitmap"},
             {emf::SetPolyFillMode, "fill mode"},
             {emf::SetTextAlign, "text alignment"}})
        EXPECT_GT(f.count(type), 0) << name;
    // Clips come and go in pairs of saved and restored contexts.
    EXPECT_EQ(f.count(emf::SaveDc), f.count(emf::RestoreDc));
    // Not turned: no world transform.
    EXPECT_EQ(f.count(emf::SetWorldTransform), 0);
}

// Turned to the left, width and height trade places and everything goes through x' = y,
// y' = w − x.
TEST(EmfCanvas, RotateLeftSwapsThePictureAndSetsTheWorldTransform) {
    const Document doc = testPage();
    const PrinterGeometry g = VirtualPrinter(300).geometry(Orientation::Portrait);
    const emf::File f(renderEmf(doc, 300, true));
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const emf::Record& h = f.records().front();
    const Rect frame = rectAt(f, h, 24);
    EXPECT_EQ(frame.r, std::lrint(g.printable.height() * 2540.0 / 300) - 1);
    EXPECT_EQ(frame.b, std::lrint(g.printable.width() * 2540.0 / 300) - 1);
    const Rect bounds = rectAt(f, h, 8);
    EXPECT_LT(bounds.r, g.printable.height());
    EXPECT_LT(bounds.b, g.printable.width());
    EXPECT_GT(bounds.r - bounds.l, g.printable.height() / 2);

    const std::vector<emf::Record> t = f.all(emf::SetWorldTransform);
    ASSERT_EQ(t.size(), 1u);
    const float m[6] = {f.f32(t[0], 8),  f.f32(t[0], 12), f.f32(t[0], 16),
                        f.f32(t[0], 20), f.f32(t[0], 24), f.f32(t[0], 28)};
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_EQ(m[1], -1.0f);
    EXPECT_EQ(m[2], 1.0f);
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[4], 0.0f);
    EXPECT_EQ(m[5], float(g.printable.width()));
    // It comes before any drawing.
    EXPECT_LT(t[0].offset, f.all(emf::Polyline16).front().offset);
    // Text in the turned picture is drawn in the advanced graphics mode.
    for (const emf::Record& r : f.all(emf::ExtTextOutW))
        EXPECT_EQ(f.u32(r, 24), 2u);

    // A point drawn at (x, y) of the unturned picture lands at (y, w − x) of the file: the
    // bounds of one line show it.
    const emf::File one = drawn(
        [](EmfCanvas& c) {
            c.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
            const std::array<QPoint, 2> pts{QPoint(100, 50), QPoint(300, 50)};
            c.polyline(pts);
        },
        QSize(1000, 800), true);
    const Rect b = rectAt(one, one.records().front(), 8);
    EXPECT_LE(b.l, 50);
    EXPECT_GE(b.r, 50);
    EXPECT_LE(b.t, 1000 - 300);
    EXPECT_GE(b.b, 1000 - 100);
    EXPECT_LT(b.b - b.t, 210);
}

// Pens: one pixel is a plain pen, wider is a geometric pen with round caps and joins; dashes
// reach the file as pen styles, a clear pen as the null pen; inside frame keeps a figure's
// outline inside its box.
TEST(EmfCanvas, PensAreRoundAndFiguresKeepInsideFrames) {
    const emf::File f = drawn([](EmfCanvas& c) {
        const std::array<QPoint, 3> pts{QPoint(10, 10), QPoint(200, 40), QPoint(300, 10)};
        c.setPen(CanvasPen{1, rgb(1, 2, 3), psSolid, PenMode::Copy});
        c.polyline(pts);
        c.setPen(CanvasPen{7, rgb(4, 5, 6), psSolid, PenMode::Copy});
        c.polyline(pts);
        c.setPen(CanvasPen{5, rgb(7, 8, 9), psDash, PenMode::Copy});
        c.ellipse(100, 100, 200, 180);
        c.setPen(CanvasPen{9, rgb(10, 11, 12), psInsideFrame, PenMode::Copy});
        c.setBrush(CanvasBrush{rgb(0, 255, 0), true});
        c.rectangle(400, 100, 500, 160);
        c.setPen(CanvasPen{3, rgb(0, 0, 0), psClear, PenMode::Copy});
        c.ellipse(600, 100, 700, 160);
    });
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const std::vector<emf::Record> thin = f.all(emf::CreatePen);
    const std::vector<emf::Record> wide = f.all(emf::ExtCreatePen);
    ASSERT_GE(thin.size(), 2u);
    ASSERT_EQ(wide.size(), 3u);
    // One pixel, solid.
    EXPECT_EQ(f.u32(thin[0], 12), 0u);
    EXPECT_EQ(f.i32(thin[0], 16), 1);
    EXPECT_EQ(f.u32(thin[0], 24), rgb(1, 2, 3));
    // The null pen.
    EXPECT_EQ(f.u32(thin.back(), 12), 5u);
    // Geometric, round end caps and joins (both zero bits), the style, width and colour.
    const std::uint32_t geometric = 0x00010000, capMask = 0x00000F00, joinMask = 0x0000F000;
    const std::uint32_t styles[3] = {0, 1, 0}; // inside frame is written as a solid pen
    const std::int32_t widths[3] = {7, 5, 9};
    const TColor colors[3] = {rgb(4, 5, 6), rgb(7, 8, 9), rgb(10, 11, 12)};
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t style = f.u32(wide[i], 28);
        EXPECT_EQ(style & 0x000F0000, geometric);
        EXPECT_EQ(style & capMask, 0u);
        EXPECT_EQ(style & joinMask, 0u);
        EXPECT_EQ(style & 0xF, styles[i]);
        EXPECT_EQ(f.i32(wide[i], 32), widths[i]);
        EXPECT_EQ(f.u32(wide[i], 36), 0u); // solid brush
        EXPECT_EQ(f.u32(wide[i], 40), colors[i]);
    }
    // The inside-frame rectangle is inset by 4 on every side, so that the 9-pixel pen ends at
    // the box's edge: it covers 400..499 across, as the box does with its right edge excluded.
    const std::vector<emf::Record> rects = f.all(emf::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    const Rect r = rectAt(f, rects[0], 8);
    EXPECT_EQ(r.l, 404);
    EXPECT_EQ(r.t, 104);
    EXPECT_EQ(r.r, 496);
    EXPECT_EQ(r.b, 156);
    // Figures without a pen or brush get the null ones.
    const std::vector<emf::Record> brushes = f.all(emf::CreateBrushIndirect);
    ASSERT_FALSE(brushes.empty());
    EXPECT_EQ(f.u32(brushes.back(), 12), 0u); // solid
    EXPECT_EQ(f.u32(brushes.back(), 16), rgb(0, 255, 0));
}

// An arc from one ray to another stays an arc; the same ray twice is the whole ring, written
// as an unfilled ellipse (some readers draw nothing for an arc that ends where it starts).
TEST(EmfCanvas, ArcsAndWholeRings) {
    const emf::File f = drawn([](EmfCanvas& c) {
        c.setPen(CanvasPen{3, rgb(0, 128, 128), psSolid, PenMode::Copy});
        c.setBrush(CanvasBrush{rgb(255, 0, 0), true}); // arcs are never filled
        c.arc(100, 100, 300, 300, QPoint(300, 200), QPoint(200, 100));
        c.arc(100, 100, 300, 300, QPoint(200, 100), QPoint(200, 100));
        c.arc(100, 100, 300, 300, QPoint(200, 150), QPoint(200, 20));  // one ray, two points
        c.arc(100, 100, 300, 300, QPoint(200, 150), QPoint(200, 250)); // opposite rays
    });
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const std::vector<emf::Record> arcs = f.all(emf::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    const Rect box = rectAt(f, arcs[0], 8);
    EXPECT_EQ(box.l, 100);
    EXPECT_EQ(box.r, 300);
    EXPECT_EQ(f.i32(arcs[0], 24), 300); // start, end
    EXPECT_EQ(f.i32(arcs[0], 28), 200);
    EXPECT_EQ(f.i32(arcs[0], 32), 200);
    EXPECT_EQ(f.i32(arcs[0], 36), 100);
    const std::vector<emf::Record> rings = f.all(emf::Ellipse);
    ASSERT_EQ(rings.size(), 2u);
    // Each ring is drawn with the clear brush selected.
    std::map<std::uint32_t, std::uint32_t> brushStyle; // handle: style
    std::uint32_t selectedStyle = 0;
    for (const emf::Record& r : f.records()) {
        if (r.type == emf::CreateBrushIndirect) {
            brushStyle[f.u32(r, 8)] = f.u32(r, 12);
        } else if (r.type == emf::SelectObject && brushStyle.count(f.u32(r, 8))) {
            selectedStyle = brushStyle[f.u32(r, 8)];
        } else if (r.type == emf::Ellipse) {
            EXPECT_EQ(selectedStyle, 1u) << "a ring drawn with a solid brush";
        }
    }
}

// Text: the document's face (not its metric twin), GDI's negative em height, escapement and
// orientation, UTF-16, and advances that add up to the width the layout measured.
TEST(EmfCanvas, TextNamesTheFaceAndCarriesTheMeasuredAdvances) {
    CanvasFont font;
    font.face = QStringLiteral("Arial");
    font.height = -50;
    font.style = fsBold | fsItalic;
    font.escapement = 900;
    font.color = rgb(0, 0, 200);
    const QString text = QStringLiteral("Wave λ = 2πf; ÄÖ");
    int measured = 0;
    const emf::File f = drawn([&](EmfCanvas& c) {
        c.setFont(font);
        c.setBrush(CanvasBrush{rgb(255, 255, 0), true});
        c.textOut(100, 500, text);
        measured = c.textWidth(text);
        EXPECT_EQ(measured, FontFactory::textWidth(font, text));
        EXPECT_EQ(c.textHeight(text), FontFactory::textHeight(font, text));
    });
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const std::vector<emf::Record> fonts = f.all(emf::ExtCreateFontIndirectW);
    ASSERT_EQ(fonts.size(), 1u);
    const emf::Record& lf = fonts[0];
    EXPECT_GE(lf.size, 12u + 92u);
    EXPECT_EQ(f.i32(lf, 12), -50);       // height
    EXPECT_EQ(f.i32(lf, 20), 900);       // escapement
    EXPECT_EQ(f.i32(lf, 24), 900);       // orientation
    EXPECT_EQ(f.i32(lf, 28), 700);       // bold
    EXPECT_EQ(f.u32(lf, 32) & 0xFF, 1u); // italic
    EXPECT_EQ(f.utf16(lf, 40, 5), QStringLiteral("Arial"));
    EXPECT_EQ(f.utf16(lf, 40, 6).at(5), QChar(0));

    ASSERT_EQ(f.count(emf::SetTextColor), 1);
    EXPECT_EQ(f.u32(f.all(emf::SetTextColor)[0], 8), rgb(0, 0, 200));
    // A solid brush fills the background: opaque mode in the brush's colour.
    EXPECT_EQ(f.u32(f.all(emf::SetBkMode).back(), 8), 2u);
    EXPECT_EQ(f.u32(f.all(emf::SetBkColor).back(), 8), rgb(255, 255, 0));
    // Top-left anchor.
    EXPECT_EQ(f.u32(f.all(emf::SetTextAlign)[0], 8), 0u);

    const std::vector<emf::Record> outs = f.all(emf::ExtTextOutW);
    ASSERT_EQ(outs.size(), 1u);
    const emf::Record& t = outs[0];
    EXPECT_EQ(f.i32(t, 36), 100); // reference point
    EXPECT_EQ(f.i32(t, 40), 500);
    const std::uint32_t n = f.u32(t, 44);
    ASSERT_EQ(n, static_cast<std::uint32_t>(text.size()));
    EXPECT_EQ(f.utf16(t, f.u32(t, 48), n), text);
    const std::uint32_t offDx = f.u32(t, 72);
    ASSERT_GT(offDx, 0u);
    ASSERT_LE(offDx + 4 * n, t.size);
    std::int64_t sum = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t dx = f.i32(t, offDx + 4 * i);
        EXPECT_GT(dx, 0) << i;
        sum += dx;
    }
    EXPECT_EQ(sum, measured);
    // The advance of "W" is W's own width, rounded.
    EXPECT_EQ(f.i32(t, offDx), FontFactory::textWidth(font, QStringLiteral("W")));
    // Turned by 90 degrees, the text runs upwards from its anchor.
    const Rect b = rectAt(f, t, 8);
    EXPECT_LE(b.t, 500 - measured + 2);
    EXPECT_GE(b.b, 500);
    EXPECT_LE(b.r, 100 + FontFactory::textHeight(font, text) + 2);
}

// Advances are the steps between rounded prefix widths: exactly that for an ordinary text, and
// for a long text (a line of thousands of letters, a letter under thousands of accents,
// characters beyond the basic plane) the same sum with work linear in the text.
TEST(EmfCanvas, TextAdvancesAddUpWithLinearWork) {
    CanvasFont cf;
    cf.face = QStringLiteral("Arial");
    cf.height = -40;
    const QFont font = FontFactory::font(cf);
    const QFontMetricsF m(font);
    struct Case {
        const char* what;
        QString text;
    };
    const QString alpha = QString::fromUcs4(U"\U0001D6FC"); // a surrogate pair
    const Case cases[] = {
        {"ordinary", QStringLiteral("Wave λ = 2πf; ÄÖ ") + alpha + QStringLiteral("x")},
        {"a long line of W", QString(5000, QChar('W'))},
        {"one letter under many accents", QStringLiteral("a") + QString(5000, QChar(0x0301))},
        {"letters with accents", QStringLiteral("e\u0301").repeated(3000)},
        {"beyond the basic plane", alpha.repeated(3000) + QStringLiteral("z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qsizetype measured = 0;
        const std::vector<quint32> dx = textAdvances(font, c.text, &measured);
        ASSERT_EQ(dx.size(), static_cast<std::size_t>(c.text.size()));
        std::int64_t sum = 0;
        for (quint32 a : dx)
            sum += a;
        EXPECT_EQ(sum, roundEven(m.horizontalAdvance(c.text)));
        for (qsizetype i = 0; i + 1 < c.text.size(); ++i) {
            if (c.text.at(i).isHighSurrogate() && c.text.at(i + 1).isLowSurrogate()) {
                EXPECT_EQ(dx[static_cast<std::size_t>(i)], 0u)
                    << "the pair's advance is on its second unit";
            }
        }
        EXPECT_LE(measured, 200 * c.text.size()) << "measured " << measured << " units";
        if (c.text.size() < 100) {
            int prev = 0;
            for (qsizetype i = 0; i < c.text.size(); ++i) {
                if (c.text.at(i).isHighSurrogate())
                    continue;
                const int pos = roundEven(m.horizontalAdvance(c.text.left(i + 1)));
                EXPECT_EQ(dx[static_cast<std::size_t>(i)], static_cast<quint32>(pos - prev)) << i;
                prev = pos;
            }
        }
    }
    // Each W of the long line steps by W's width, give or take the rounding.
    const std::vector<quint32> ws = textAdvances(font, QString(5000, QChar('W')));
    const double w = m.horizontalAdvance(QStringLiteral("W"));
    for (quint32 a : ws)
        EXPECT_NEAR(a, w, 1.0);
}

// A clip is an intersection inside a saved context; changing it restores first, and objects
// the saved context holds stay alive until it comes back.
TEST(EmfCanvas, ClipRectanglesHoldAndRestore) {
    const emf::File f = drawn([](EmfCanvas& c) {
        const std::array<QPoint, 2> pts{QPoint(0, 0), QPoint(900, 700)};
        c.setPen(CanvasPen{3, rgb(255, 0, 0), psSolid, PenMode::Copy});
        c.polyline(pts);
        c.setClipRect(QRect(100, 100, 200, 150));
        // More pens than the canvas keeps: older ones are deleted, not the saved one.
        for (int i = 0; i < 20; ++i) {
            c.setPen(CanvasPen{3 + i, rgb(i, 0, 0), psSolid, PenMode::Copy});
            c.polyline(pts);
        }
        c.setClipRect(QRect(10, 20, 30, 40));
        c.polyline(pts);
        c.setClipRect(std::nullopt);
        c.setPen(CanvasPen{3, rgb(255, 0, 0), psSolid, PenMode::Copy});
        c.polyline(pts);
    });
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const std::vector<emf::Record> clips = f.all(emf::IntersectClipRect);
    ASSERT_EQ(clips.size(), 2u);
    const Rect c0 = rectAt(f, clips[0], 8);
    EXPECT_EQ(c0.l, 100);
    EXPECT_EQ(c0.t, 100);
    EXPECT_EQ(c0.r, 300); // right and bottom excluded, as QRect's
    EXPECT_EQ(c0.b, 250);
    EXPECT_EQ(f.count(emf::SaveDc), 2);
    EXPECT_EQ(f.count(emf::RestoreDc), 2);
    for (const emf::Record& r : f.all(emf::RestoreDc))
        EXPECT_EQ(f.i32(r, 8), -1);
    // Nesting never goes beyond one level, and every clip sits inside its saved context.
    int depth = 0;
    std::uint32_t firstPen = 0;
    for (const emf::Record& r : f.records()) {
        if (r.type == emf::SaveDc) {
            EXPECT_EQ(++depth, 1);
        } else if (r.type == emf::RestoreDc) {
            EXPECT_EQ(--depth, 0);
        } else if (r.type == emf::IntersectClipRect) {
            EXPECT_EQ(depth, 1);
        } else if (r.type == emf::ExtCreatePen && firstPen == 0) {
            firstPen = f.u32(r, 8);
        } else if (r.type == emf::DeleteObject) {
            EXPECT_NE(f.u32(r, 8), firstPen) << "the saved context's pen was deleted";
        }
    }
    // After the last restore the red pen is the player's again: it is neither created nor
    // selected anew before the last line.
    const emf::Record lastRestore = f.all(emf::RestoreDc).back();
    for (const emf::Record& r : f.records()) {
        if (r.offset > lastRestore.offset) {
            EXPECT_TRUE(r.type != emf::ExtCreatePen && r.type != emf::SelectObject) << r.type;
        }
    }
    EXPECT_GT(f.all(emf::Polyline16).back().offset, lastRestore.offset);
}

// Long lines are thinned as on every output, and coordinates beyond 16 bits take the 32-bit
// records; a filled polygon is filled even-odd.
TEST(EmfCanvas, LongLinesAreThinnedAndWideCoordinatesKept) {
    std::vector<QPoint> wave;
    for (int i = 0; i < 100000; ++i)
        wave.emplace_back(i / 100, 400 + static_cast<int>(300 * std::sin(i * 0.37)));
    std::size_t written = 0;
    const emf::File f = drawn([&](EmfCanvas& c) {
        c.setPen(CanvasPen{2, clBlack, psSolid, PenMode::Copy});
        c.moveTo(wave.front());
        c.polylineTo(std::span<const QPoint>(wave).subspan(1));
        c.flush();
        const std::array<QPoint, 3> far{QPoint(-40000, 10), QPoint(500, 90000), QPoint(900, 10)};
        c.polyline(far);
    });
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    for (const emf::Record& r : f.all(emf::Polyline16))
        written += f.u32(r, 24);
    EXPECT_GT(written, 1000u);  // every column is still there...
    EXPECT_LT(written, 10000u); // ...with at most a few points each
    const std::vector<emf::Record> wide = f.all(emf::Polyline);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(f.u32(wide[0], 24), 3u);
    EXPECT_EQ(f.i32(wide[0], 28), -40000);
    EXPECT_EQ(f.i32(wide[0], 40), 90000);
    const std::vector<emf::Record> mode = f.all(emf::SetPolyFillMode);
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(f.u32(mode[0], 8), 1u); // alternate: even-odd
}

// Pictures are 24-bit bitmaps stretched onto their rectangle; a negative size mirrors the
// bitmap itself; fills and pixels are rectangles without a pen; focus rectangles, xor modes and
// drawing after the end leave nothing.
TEST(EmfCanvas, PicturesFillsAndTheEnd) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(0, 1, qRgb(10, 20, 30));
    img.setPixel(1, 1, qRgb(40, 50, 60));
    img.setPixel(2, 1, qRgb(70, 80, 90));
    EmfCanvas c(QSize(1000, 800), 600, 600);
    c.stretchImage(QRect(100, 200, 300, 200), img);
    c.stretchImage(QRect(700, 200, -300, 200), img);
    c.fillRect(QRect(5, 6, 10, 20), rgb(1, 2, 3));
    c.setPixel(50, 60, rgb(4, 5, 6));
    c.focusRect(QRect(1, 1, 50, 50));
    // A rubber band drawn in an xor mode leaves nothing on the picture.
    for (PenMode mode : {PenMode::Xor, PenMode::NotXor}) {
        c.setPen(CanvasPen{1, clBlack, psSolid, mode});
        const std::array<QPoint, 3> band{QPoint(0, 0), QPoint(100, 0), QPoint(100, 100)};
        c.polyline(band);
        c.polygon(band);
        c.rectangle(0, 0, 100, 100);
        c.ellipse(0, 0, 100, 100);
        c.arc(0, 0, 100, 100, QPoint(100, 50), QPoint(50, 0));
        c.moveTo(QPoint(5, 5));
        c.lineTo(QPoint(50, 50));
    }
    const QByteArray bytes = c.finish();
    const std::array<QPoint, 2> late{QPoint(0, 0), QPoint(10, 10)};
    c.polyline(late);
    c.textOut(0, 0, QStringLiteral("late"));
    EXPECT_EQ(c.finish(), bytes);

    const emf::File f(bytes);
    ASSERT_TRUE(f.error().isEmpty()) << f.error().toStdString();
    const std::vector<emf::Record> bl = f.all(emf::StretchDiBits);
    ASSERT_EQ(bl.size(), 2u);
    for (const emf::Record& r : bl) {
        EXPECT_EQ(f.i32(r, 40), 3); // source width and height
        EXPECT_EQ(f.i32(r, 44), 2);
        EXPECT_EQ(f.u32(r, 68), 0x00CC0020u); // copy
        EXPECT_EQ(f.i32(r, 72), 300);         // destination size, positive
        EXPECT_EQ(f.i32(r, 76), 200);
        const std::uint32_t bmi = f.u32(r, 48);
        EXPECT_EQ(f.u32(r, bmi), 40u);
        EXPECT_EQ(f.i32(r, bmi + 4), 3);
        EXPECT_EQ(f.i32(r, bmi + 8), 2); // bottom-up
        EXPECT_EQ(f.u32(r, bmi + 12) >> 16, 24u);
        EXPECT_LE(f.u32(r, 56) + f.u32(r, 60), r.size);
    }
    EXPECT_EQ(f.i32(bl[0], 8 + 16), 100); // destination corner
    EXPECT_EQ(f.i32(bl[1], 8 + 16), 400);
    // Bottom-up rows of blue, green, red: the first stored pixel is the bottom-left one, and
    // the mirrored copy starts with the bottom-right one.
    auto pixel = [&](const emf::Record& r, int i) {
        const std::uint32_t at = r.offset + f.u32(r, 56) + 3 * i;
        const auto* p = reinterpret_cast<const unsigned char*>(f.bytes().constData() + at);
        return qRgb(p[2], p[1], p[0]);
    };
    EXPECT_EQ(pixel(bl[0], 0), qRgb(10, 20, 30));
    EXPECT_EQ(pixel(bl[1], 0), qRgb(70, 80, 90));
    EXPECT_EQ(pixel(bl[1], 2), qRgb(10, 20, 30));

    // A fill covers exactly its rectangle: a rectangle without a pen leaves out its right and
    // bottom row, so the record reaches one further.
    const std::vector<emf::Record> rects = f.all(emf::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    const Rect r0 = rectAt(f, rects[0], 8);
    EXPECT_EQ(r0.l, 5);
    EXPECT_EQ(r0.t, 6);
    EXPECT_EQ(r0.r, 16);
    EXPECT_EQ(r0.b, 27);
    const Rect r1 = rectAt(f, rects[1], 8);
    EXPECT_EQ(r1.r - r1.l, 2);
    // Nothing after the end, no focus rectangle and nothing in xor modes.
    EXPECT_EQ(f.count(emf::ExtTextOutW), 0);
    EXPECT_EQ(f.count(emf::Polyline16), 0);
    EXPECT_EQ(f.count(emf::Polygon16), 0);
    EXPECT_EQ(f.count(emf::Ellipse), 0);
    EXPECT_EQ(f.count(emf::Arc), 0);
}

namespace {

// Mean colour of blocks of `cell` × `cell` pixels: the ink of a region, blind to antialiasing
// and to glyph shapes a pixel or two apart.
QImage blocks(const QImage& src, int cell) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    const int bw = (img.width() + cell - 1) / cell, bh = (img.height() + cell - 1) / cell;
    QImage out(bw, bh, QImage::Format_RGB32);
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int y = by * cell; y < std::min(img.height(), (by + 1) * cell); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                for (int x = bx * cell; x < std::min(img.width(), (bx + 1) * cell); ++x) {
                    r += qRed(line[x]);
                    g += qGreen(line[x]);
                    b += qBlue(line[x]);
                    ++n;
                }
            }
            out.setPixel(bx, by, qRgb(r / n, g / n, b / n));
        }
    }
    return out;
}

struct InkComparison {
    int inked = 0;  // blocks with ink on either picture
    int differ = 0; // of those, blocks that differ
    double share() const { return inked ? double(differ) / inked : 0.0; }
};

// Regions: blocks of `cell` pixels whose mean colours differ by more than `tolerance` (a fill
// of the wrong colour, a missing picture, text in the wrong place).
InkComparison compareColour(const QImage& a, const QImage& b, int cell, int tolerance) {
    const QImage ba = blocks(a, cell), bb = blocks(b, cell);
    InkComparison c;
    auto ink = [](QRgb v) { return qRed(v) < 250 || qGreen(v) < 250 || qBlue(v) < 250; };
    for (int y = 0; y < std::min(ba.height(), bb.height()); ++y) {
        for (int x = 0; x < std::min(ba.width(), bb.width()); ++x) {
            const QRgb p = ba.pixel(x, y), q = bb.pixel(x, y);
            if (!ink(p) && !ink(q))
                continue;
            ++c.inked;
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++c.differ;
        }
    }
    return c;
}

// Strokes: blocks of `cell` pixels holding ink on one picture with no ink in the same or a
// neighbouring block of the other. A thin line that is missing counts in full, a glyph one or
// two pixels off does not.
InkComparison compareStrokes(const QImage& a, const QImage& b, int cell) {
    auto mask = [cell](const QImage& src) {
        const QImage img = src.convertToFormat(QImage::Format_RGB32);
        const int bw = (img.width() + cell - 1) / cell, bh = (img.height() + cell - 1) / cell;
        std::vector<std::uint8_t> m(static_cast<std::size_t>(bw) * bh, 0);
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int dark = 255 - std::min({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
                if (dark > 80)
                    m[static_cast<std::size_t>(y / cell) * bw + x / cell] = 1;
            }
        }
        return std::make_pair(m, QSize(bw, bh));
    };
    const auto [ma, sa] = mask(a);
    const auto [mb, sb] = mask(b);
    const int w = std::min(sa.width(), sb.width()), h = std::min(sa.height(), sb.height());
    auto at = [](const std::vector<std::uint8_t>& m, QSize s, int x, int y) {
        return x >= 0 && y >= 0 && x < s.width() && y < s.height() &&
               m[static_cast<std::size_t>(y) * s.width() + x];
    };
    auto near = [&at](const std::vector<std::uint8_t>& m, QSize s, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(m, s, x + dx, y + dy))
                    return true;
        return false;
    };
    InkComparison c;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inA = at(ma, sa, x, y), inB = at(mb, sb, x, y);
            if (!inA && !inB)
                continue;
            ++c.inked;
            if ((inA && !near(mb, sb, x, y)) || (inB && !near(ma, sa, x, y)))
                ++c.differ;
        }
    }
    return c;
}

// emf2svg's picture of a metafile on a page of `size`; null when the tool fails. emf2svg's
// picture is the header's bounds (it drops the frame), so it is put back where they lie.
QImage throughEmf2svg(const QByteArray& emfBytes, QSize size, const QString& dir,
                      QString* svgPath = nullptr) {
    const QString in = QDir(dir).filePath(QStringLiteral("page.emf"));
    const QString out = QDir(dir).filePath(QStringLiteral("page.svg"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(emfBytes) != emfBytes.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), in, QStringLiteral("-o"), out});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    if (svgPath)
        *svgPath = out;
    // The tests' fonts have no aliases: name each face's metric twin, as a desktop's font
    // configuration would when it shows the picture.
    QFile svgFile(out);
    if (!svgFile.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(svgFile.readAll());
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString twinned;
    qsizetype from = 0;
    for (auto it = family.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        twinned += text.mid(from, m.capturedStart() - from);
        twinned += QStringLiteral("font-family=\"%1\"")
                       .arg(FontFactory::families(m.captured(1)).constFirst());
        from = m.capturedEnd();
    }
    twinned += text.mid(from);
    QSvgRenderer svg(twinned.toUtf8());
    if (!svg.isValid())
        return {};
    const emf::File f(emfBytes);
    const Rect b = rectAt(f, f.records().front(), 8);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    svg.render(&painter, QRectF(b.l, b.t, b.r - b.l, b.b - b.t));
    return img;
}

QImage throughPainter(const Document& doc, int dpi) {
    return golden::renderPrintable(doc, dpi);
}

} // namespace

// A reader that is not ours: emf2svg turns the page's metafile into SVG, Qt draws that, and
// the ink lands where the PNG path puts it. emf2svg's fonts and antialiasing differ from ours,
// so two coarse measures are taken at 150 dpi: the mean colour of 12 × 12 blocks (about 2 mm:
// fills, pictures, text runs) and the presence of ink in 4 × 4 blocks, allowing one block of
// shift (strokes: a missing thin line counts in full).
TEST(EmfCanvas, OtherReaderDrawsThePageLikeThePngPath) {
    if (QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv")).isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg): the metafile "
                        "is not checked by another reader";
    constexpr int kDpi = 150;
    constexpr int kCell = 12;
    constexpr int kTolerance = 48;
    constexpr int kStrokeCell = 4;
    // At most these shares of the inked blocks may differ: glyph outlines, text runs placed
    // without our advances, and the clipped series, which Qt's SVG renderer draws unclipped
    // (the clip itself is checked in the SVG below). Measured: about 2 % and 3 % for the
    // first page, under 0.1 % for the second; the first page without its text boxes differs in
    // about 5 % by both measures, and leaving out the second page's grid rings 28 % of strokes.
    constexpr double kShare = 0.035;
    constexpr double kStrokeShare = 0.04;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString keep = qEnvironmentVariable("CORVIX_EMF_CHECK_DIR");

    const Document pages[2] = {testPage(), polarPage()};
    const QString names[2] = {QStringLiteral("page"), QStringLiteral("polar")};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(names[k].toStdString());
        const Document& doc = pages[k];
        const QImage png = throughPainter(doc, kDpi);
        RenderedPage rendered;
        const QByteArray emfBytes = renderEmf(doc, kDpi, false, &rendered);
        QString svgPath;
        const QImage viaEmf = throughEmf2svg(emfBytes, png.size(), tmp.path(), &svgPath);
        ASSERT_FALSE(viaEmf.isNull()) << "emf2svg-conv failed on the page's metafile";
        QFile svgFile(svgPath);
        ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
        const QString svgText = QString::fromUtf8(svgFile.readAll());

        if (!keep.isEmpty()) {
            const QDir dir(keep);
            dir.mkpath(QStringLiteral("."));
            auto write = [&dir](const QString& file, const QByteArray& bytes) {
                QFile f(dir.filePath(file));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            };
            png.save(dir.filePath(names[k] + QStringLiteral("-qt.png")));
            viaEmf.save(dir.filePath(names[k] + QStringLiteral("-emf2svg.png")));
            write(names[k] + QStringLiteral(".emf"), emfBytes);
            write(names[k] + QStringLiteral("-rotated.emf"), renderEmf(doc, kDpi, true));
            write(names[k] + QStringLiteral(".svg"), svgText.toUtf8());
        }

        const InkComparison same = compareColour(png, viaEmf, kCell, kTolerance);
        const InkComparison strokes = compareStrokes(png, viaEmf, kStrokeCell);
        EXPECT_GT(same.inked, 1000);
        EXPECT_LE(same.share(), kShare)
            << same.differ << " of " << same.inked << " inked blocks differ in colour";
        EXPECT_LE(strokes.share(), kStrokeShare)
            << strokes.differ << " of " << strokes.inked << " inked blocks miss their ink";
        if (k != 0)
            continue;

        // The series are clipped to the plot's frame in emf2svg's picture too.
        static const QRegularExpression clipDef(QStringLiteral(
            "<clipPath id=\"([^\"]+)\"><path d=\"M ([-\\d.]+),([-\\d.]+) L ([-\\d.]+),([-\\d.]+) "
            "L ([-\\d.]+),([-\\d.]+)"));
        const QRegularExpressionMatch clip = clipDef.match(svgText);
        ASSERT_TRUE(clip.hasMatch()) << "no clip in emf2svg's picture";
        ASSERT_EQ(rendered.plots.size(), 1);
        const QRect frame = rendered.plots.at(0);
        EXPECT_NEAR(clip.captured(2).toDouble(), frame.left(), 1.0);
        EXPECT_NEAR(clip.captured(3).toDouble(), frame.top(), 1.0);
        EXPECT_NEAR(clip.captured(6).toDouble(), frame.left() + frame.width(), 1.0);
        EXPECT_NEAR(clip.captured(7).toDouble(), frame.top() + frame.height(), 1.0);
        EXPECT_GE(svgText.count(QStringLiteral("clip-path=\"url(#%1)\"").arg(clip.captured(1))), 2);

        // The comparison sees a real fault: the same page with its text boxes left out.
        Document noText = doc;
        noText.pages()[0].Texts.clear();
        const QImage viaEmfNoText = throughEmf2svg(renderEmf(noText, kDpi), png.size(), tmp.path());
        ASSERT_FALSE(viaEmfNoText.isNull());
        const InkComparison broken = compareColour(png, viaEmfNoText, kCell, kTolerance);
        const InkComparison brokenStrokes = compareStrokes(png, viaEmfNoText, kStrokeCell);
        EXPECT_GT(broken.share(), kShare) << broken.differ << " of " << broken.inked;
        EXPECT_GT(brokenStrokes.share(), kStrokeShare)
            << brokenStrokes.differ << " of " << brokenStrokes.inked;
    }
}
