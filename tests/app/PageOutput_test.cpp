// Page output: the area a metafile or clipboard picture takes, the clipboard picture in its
// three forms, and whole pages as PDF, SVG, PNG and EMF files.
#include "app/PageOutput.h"
#include "app/Session.h"
#include "base/Units.h"
#include "data/CurveFit.h"
#include "data/SeriesTemplate.h"
#include "io/DocumentFile.h"
#include "io/SafeSave.h"
#include "plot/Golden.h"
#include "plot/PageLayout.h"
#include "ports/VirtualPrinter.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace corvix;

namespace {

// Defaults to portrait at 600 dpi, the printer resolution that the pixel expectations below are
// worked out for.
PrinterGeometry virtualGeometry(Orientation o = Orientation::Portrait, int dpi = 600) {
    return VirtualPrinter(dpi).geometry(o);
}

// The shape hangs upward from yBottom: rectangleShape(40, 90, 80, 40) spans 50 to 90 mm down the
// page. Pen and brush share one colour so the outline and the fill count alike when dark pixels
// are measured.
TGShape rectangleShape(double x, double yBottom, double w, double h, TColor fill) {
    TGShape s;
    s.Type = stRectangle;
    s.XOrig = x;
    s.YOrig = yBottom;
    s.Width = w;
    s.Height = h;
    s.Pen = TPen{1, fill, psSolid};
    s.Brush = TBrush{fill, bsSolid};
    return s;
}

TTextBox textBox(double x, double y, const QString& text) {
    TTextBox t;
    t.XOrig = x;
    t.YOrig = y;
    t.Text = text;
    return t;
}

// A page with one rectangle from (40, 50) to (120, 90) mm: its extents on the printer are
// known to the pixel.
Document oneRectangle() {
    // Starts from CreateData's fresh document, so the rectangle is the page's only object and its
    // extents alone decide the automatic edges.
    Document doc = CreateData();
    doc.pages()[0].Shapes.append(rectangleShape(40, 90, 80, 40, clBlack));
    return doc;
}

// Everything a page can show but pictures: a plot with a fitted series, symbols, a legend
// and axis titles, free text, a filled rectangle, an arrow; a second, landscape page with
// text.
Document fullDocument() {
    // Each page is laid out at the end with a 600 dpi Measurer, so the extents and pictures taken
    // from this document come from a layout at the resolution of the default virtual printer.
    Document doc = CreateData();
    TPlotBox p(doc.settings.DefaultTextFont);
    p.Name = QStringLiteral("Plot 1");
    // Turns off every automatic range and increment, so the fixed ranges set next are the ones
    // drawn.
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 10;
    p.XInc = 2;
    p.YMin = -2;
    p.YMax = 6;
    p.YInc = 2;
    p.Width = 150;
    p.Height = 100;
    p.setOrigin(35, 140);
    // Called once the ranges, size and origin above are in place.
    p.SetScale();
    p.LegendPos = 3;
    p.XTitle.Text = QStringLiteral("Time t [s]");
    p.YTitle.Text = QStringLiteral("Signal U<d>out<> [V]");
    doc.pages()[0].Plots.append(p);
    QStringList x, y;
    // 41 points from 0 to 10 in steps of 0.25; the sine keeps y between 0.5 and 3.5, inside the
    // fixed −2..6 range. The 'g', 10 format writes ten significant digits.
    for (int i = 0; i <= 40; ++i) {
        x << QString::number(i * 0.25);
        y << QString::number(2 + 1.5 * std::sin(i * 0.25), 'g', 10);
    }
    TPlotData set;
    set.Name = QStringLiteral("Run");
    TDataArray xc;
    xc.setCells(x);
    TDataArray yc;
    yc.setCells(y);
    yc.Role = roleSeries;
    yc.Name = QStringLiteral("response");
    yc.LinePen = TPen{4, rgb(200, 0, 0), psSolid};
    yc.Symbol = 5;
    yc.Fit = FitPolynomial;
    yc.Order = 3;
    yc.Plots = {TPlotRef(0, 0)};
    set.Columns = {xc, yc};
    // ComputeFits reports success as an empty string; the EXPECT is non-fatal, so the document is
    // still returned if the fit fails.
    EXPECT_EQ(ComputeFits(set), QString());
    doc.plotDatas().append(set);
    doc.pages()[0].Texts.append(textBox(40, 20, QStringLiteral("Figure 1: a response")));
    doc.pages()[0].Shapes.append(rectangleShape(150, 200, 30, 20, rgb(0, 120, 255)));
    TGShape arrow;
    arrow.Type = stArrow;
    arrow.XOrig = 40;
    arrow.YOrig = 220;
    arrow.Width = 60;
    arrow.Height = 30;
    doc.pages()[0].Shapes.append(arrow);
    TPlotPage second(QStringLiteral("Page 2"));
    second.Orientation = 1;
    second.Texts.append(textBox(30, 30, QStringLiteral("Landscape notes")));
    doc.pages().append(second);
    // Lays out every page, the landscape one too, before the document is handed to any output
    // call.
    Measurer m(600, 600);
    for (int i = 0; i < doc.pages().size(); ++i)
        layoutPage(doc, i, m);
    return doc;
}

// Converted to RGB32 so that images compared with EXPECT_EQ, and read with qGray, share one pixel
// format.
QImage decodePng(const QByteArray& bytes) {
    QImage img;
    img.loadFromData(bytes, "PNG");
    return img.convertToFormat(QImage::Format_RGB32);
}

// Share of dark pixels in a rectangle of the picture.
double darkShare(const QImage& img, const QRect& r) {
    // The rectangle is inclusive on both ends; an empty rectangle gives 0.0 rather than a division
    // by zero. A pixel counts as dark when its grey value is below 128.
    qint64 dark = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            ++all;
            if (qGray(img.pixel(x, y)) < 128)
                ++dark;
        }
    return all ? static_cast<double>(dark) / all : 0.0;
}

QImage renderSvg(const QByteArray& svg, QSize size) {
    // The image is filled white first, so any part the SVG leaves unpainted reads as not dark; the
    // renderer scales the drawing to the image's size.
    QSvgRenderer r(svg);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    r.render(&p);
    p.end();
    return img;
}

// The picture size an enhanced metafile's header gives: its frame in 0.01 mm, right and bottom
// inclusive, turned into device pixels at `dpi`.
QSize emfFrameAt(const QByteArray& emf, int dpi) {
    // Data too short for the fields read, or without the signature at offset 40, gives an invalid
    // QSize that no real frame size equals.
    if (emf.size() < 108 || emf.mid(40, 4) != " EMF")
        return {};
    auto at = [&emf](int off) { return qFromLittleEndian<qint32>(emf.constData() + off); };
    // The +1 makes the inclusive edges a width; 2540 hundredths of a millimetre make an inch.
    // Example: a right edge of 20999 is 21000 hundredths, 210 mm, which at 600 dpi is about 4960.6
    // pixels before roundEven.
    return QSize(roundEven((at(32) + 1) * dpi / 2540.0), roundEven((at(36) + 1) * dpi / 2540.0));
}

int count(const QByteArray& hay, const char* needle) {
    return static_cast<int>(hay.count(needle));
}

} // namespace

TEST(PageOutputGeometry, ScaledPrinterIsTheVirtualPrinterOfThatResolution) {
    // Scaling the 600 dpi geometry down to each resolution must give exactly the geometry the
    // virtual printer reports at that resolution, in both orientations.
    for (int dpi : {72, 96, 150, 300})
        for (Orientation o : {Orientation::Portrait, Orientation::Landscape})
            EXPECT_EQ(scaledGeometry(virtualGeometry(o), dpi), virtualGeometry(o, dpi)) << dpi;
}

// With PageExtents set, the area is the printable rectangle at its offset, with no margin added or
// taken away, for metafile and clipboard alike.
TEST(PageOutputArea, PageExtentsIsThePrintableArea) {
    Document doc = fullDocument();
    doc.pages()[0].PageExtents = 1;
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        const PrinterGeometry g = virtualGeometry(o);
        const OutputArea want{g.offsetX, g.offsetY, g.printable.width(), g.printable.height()};
        EXPECT_EQ(computeOutputArea(doc, 0, g, AreaUse::Metafile), want);
        EXPECT_EQ(computeOutputArea(doc, 0, g, AreaUse::Clipboard), want);
    }
    // Even a page without objects: the printable area does not depend on them.
    doc.pages()[1].PageExtents = 1;
    // Page 1 loses its only text, so it has no objects at all, yet the area is still not empty.
    doc.pages()[1].Texts.clear();
    EXPECT_FALSE(computeOutputArea(doc, 1, virtualGeometry(), AreaUse::Clipboard).empty());
}

TEST(PageOutputArea, SetExtentsFromObjectsAndFixedEdges) {
    Document doc = oneRectangle();
    const PrinterGeometry g = virtualGeometry();
    // Pixel positions are measured from the paper's corner, not from the printable area's offset.
    const double ppm = pxPerMm(600);
    // The rectangle as the printer draws it, from the paper's corner.
    const int l = roundEven(40 * ppm), t = roundEven(50 * ppm);
    const int r = roundEven(120 * ppm), b = roundEven(90 * ppm);
    ASSERT_EQ(pageObjectExtents(doc, 0, g), QRect(QPoint(l, t), QSize(r - l, b - t)));

    struct Case {
        const char* name;
        bool L, T, R, B;
        int xMin, yMin, xMax, yMax;
        AreaUse use;
        OutputArea want;
    };
    // Automatic edges pad the objects by 5% of their size on the left and top and 10% on the right
    // and bottom. For the 80 × 40 mm rectangle that is 4 mm left, 8 mm right, 2 mm top and 4 mm
    // bottom. The right and bottom stay unrounded so the width and height are rounded only once.
    const int autoL = roundEven(l - 0.05 * (r - l));
    const int autoT = roundEven(t - 0.05 * (b - t));
    const double autoR = r + 0.1 * (r - l);
    const double autoB = b + 0.1 * (b - t);
    // Fixed edges are millimetres from the paper's corner, turned into pixels; unlike automatic
    // edges, they get no 100-pixel shift.
    const int fixL = roundEven(ppm * 10), fixT = roundEven(ppm * 20);
    // An automatic left or top edge moves 100 pixels outward for the clipboard and 100 pixels
    // inward for the metafile. The width and height always run from the shifted left and top to
    // the right and bottom edges. Where a fixed right or bottom edge lies left of or above the
    // start, the area is empty but keeps its clip position.
    const Case cases[] = {
        {"all automatic, clipboard",
         true,
         true,
         true,
         true,
         0,
         0,
         0,
         0,
         AreaUse::Clipboard,
         {autoL - 100, autoT - 100, roundEven(autoR - (autoL - 100)),
          roundEven(autoB - (autoT - 100))}},
        {"all automatic, metafile",
         true,
         true,
         true,
         true,
         0,
         0,
         0,
         0,
         AreaUse::Metafile,
         {autoL + 100, autoT + 100, roundEven(autoR - (autoL + 100)),
          roundEven(autoB - (autoT + 100))}},
        {"all fixed",
         false,
         false,
         false,
         false,
         10,
         20,
         150,
         120,
         AreaUse::Clipboard,
         {fixL, fixT, roundEven(ppm * 150 - fixL), roundEven(ppm * 120 - fixT)}},
        {"fixed left and top, automatic right and bottom (the defaults)",
         false,
         false,
         true,
         true,
         10,
         20,
         0,
         0,
         AreaUse::Metafile,
         {fixL, fixT, roundEven(autoR - fixL), roundEven(autoB - fixT)}},
        {"automatic left and top, fixed right and bottom",
         true,
         true,
         false,
         false,
         0,
         0,
         150,
         120,
         AreaUse::Clipboard,
         {autoL - 100, autoT - 100, roundEven(ppm * 150 - (autoL - 100)),
          roundEven(ppm * 120 - (autoT - 100))}},
        {"fixed right edge left of the objects",
         true,
         true,
         false,
         true,
         0,
         0,
         30,
         0,
         AreaUse::Clipboard,
         {autoL - 100, autoT - 100, 0, 0}},
        {"fixed edges crossed",
         false,
         false,
         false,
         false,
         100,
         20,
         50,
         120,
         AreaUse::Clipboard,
         {roundEven(ppm * 100), fixT, 0, 0}},
    };
    // All cases reuse page 0 and overwrite all eight edge fields, so no case depends on the one
    // before it.
    for (const Case& c : cases) {
        TPlotPage& p = doc.pages()[0];
        p.L = c.L;
        p.T = c.T;
        p.R = c.R;
        p.B = c.B;
        p.XMin = c.xMin;
        p.YMin = c.yMin;
        p.XMax = c.xMax;
        p.YMax = c.yMax;
        const OutputArea a = computeOutputArea(doc, 0, g, c.use);
        EXPECT_EQ(a.clipLeft, c.want.clipLeft) << c.name;
        EXPECT_EQ(a.clipTop, c.want.clipTop) << c.name;
        // An empty area is only checked for emptiness; its width and height are not compared.
        if (c.want.empty()) {
            EXPECT_TRUE(a.empty()) << c.name;
        } else {
            EXPECT_EQ(a.width, c.want.width) << c.name;
            EXPECT_EQ(a.height, c.want.height) << c.name;
        }
    }
}

TEST(PageOutputArea, MetafileFileIsItsArea) {
    Document doc = oneRectangle();
    const PrinterGeometry g = virtualGeometry();
    QTemporaryDir dir;
    const QString path = dir.filePath("page.emf");
    for (bool rotate : {false, true}) {
        // With Rotate on or off, the frame written to the file matches the unrotated area.
        doc.pages()[0].Rotate = rotate; // not applied to the file
        ASSERT_TRUE(SaveMetafile(doc, 0, g, path).ok());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const OutputArea a = computeOutputArea(doc, 0, g, AreaUse::Metafile);
        EXPECT_EQ(emfFrameAt(f.readAll(), 600), QSize(a.width, a.height));
    }
    // A huge fixed area: the vector forms are made, the picture of pixels is left out.
    TPlotPage& p = doc.pages()[0];
    // All edges fixed, from the page's default left and top out to 20000 mm: the EMF and SVG are
    // made, but no PNG.
    p.L = p.T = p.R = p.B = false;
    p.XMax = 20000;
    p.YMax = 20000;
    const Outcome<PagePicture> pic = pageClipboardPicture(doc, 0, g);
    ASSERT_TRUE(pic.ok());
    EXPECT_TRUE(pic.value().png.isEmpty());
    EXPECT_FALSE(pic.value().emf.isEmpty());
    EXPECT_FALSE(pic.value().svg.isEmpty());
}

TEST(PageOutputArea, EmptyPageWithAutomaticEdgesHasNoArea) {
    Document doc = CreateData();
    TPlotPage& p = doc.pages()[0];
    const PrinterGeometry g = virtualGeometry();
    // An empty page has no object extents, so there is nothing for automatic edges to measure.
    EXPECT_EQ(pageObjectExtents(doc, 0, g), std::nullopt);
    p.L = p.T = p.R = p.B = true;
    EXPECT_TRUE(computeOutputArea(doc, 0, g, AreaUse::Clipboard).empty());
    EXPECT_TRUE(computeOutputArea(doc, 0, g, AreaUse::Metafile).empty());
    const Outcome<PagePicture> pic = pageClipboardPicture(doc, 0, g);
    ASSERT_FALSE(pic.ok());
    EXPECT_EQ(pic.error().text, "No area to copy.");
    // One automatic edge is enough to leave nothing.
    p.L = p.T = p.B = false;
    p.XMin = 10;
    p.YMin = 10;
    p.YMax = 100;
    EXPECT_TRUE(computeOutputArea(doc, 0, g, AreaUse::Clipboard).empty());
    // Fixed edges need no objects.
    p.R = false;
    p.XMax = 100;
    EXPECT_FALSE(computeOutputArea(doc, 0, g, AreaUse::Clipboard).empty());

    QTemporaryDir dir;
    // Making the right edge automatic again makes the area empty once more. The failed save must
    // leave no file behind, not even a partly written one.
    p.R = true;
    const Outcome<void> saved = SaveMetafile(doc, 0, g, dir.filePath("empty.emf"));
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.emf")));
}

TEST(PageOutputClipboard, RotateTurnsEveryFormLeft) {
    // A fixed area of 100 × 60 mm from (20, 30); a black bar along its top edge and a shorter
    // grey block at its left edge below the bar.
    Document doc = CreateData();
    TPlotPage& p = doc.pages()[0];
    // All edges are fixed, so the picture's size follows from the edges and not from the shapes.
    p.L = p.T = p.R = p.B = false;
    p.XMin = 20;
    p.YMin = 30;
    p.XMax = 120;
    p.YMax = 90;
    // The bar spans 30..40 mm, the top sixth of the 60 mm height; the block spans x 20..35 and y
    // 50..70 mm.
    p.Shapes.append(rectangleShape(20, 40, 100, 10, clBlack));     // top 10 mm
    p.Shapes.append(rectangleShape(20, 70, 15, 20, rgb(0, 0, 0))); // left, 50..70 mm
    const PrinterGeometry g = virtualGeometry();

    const Outcome<PagePicture> flat = pageClipboardPicture(doc, 0, g);
    ASSERT_TRUE(flat.ok()) << flat.error().text.toStdString();
    p.Rotate = true;
    const Outcome<PagePicture> turned = pageClipboardPicture(doc, 0, g);
    ASSERT_TRUE(turned.ok());

    const QSize size = flat.value().size;
    // The size is the difference of the two rounded edges, not the rounded width, so it matches
    // the pixel edges a printer would use.
    EXPECT_EQ(size, QSize(roundEven(pxPerMm(600) * 120) - roundEven(pxPerMm(600) * 20),
                          roundEven(pxPerMm(600) * 90) - roundEven(pxPerMm(600) * 30)));
    EXPECT_EQ(turned.value().size, size.transposed());
    EXPECT_EQ(emfFrameAt(flat.value().emf, 600), size);
    EXPECT_EQ(emfFrameAt(turned.value().emf, 600), size.transposed());

    // The PNG at 150 dpi: 100 × 60 mm is about 591 × 354 pixels.
    const QImage a = decodePng(flat.value().png);
    const QImage b = decodePng(turned.value().png);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(b.size(), a.size().transposed());
    const int w = a.width(), h = a.height();
    // Unturned: the bar along the top, the block at the left.
    EXPECT_GT(darkShare(a, QRect(0, 0, w, h / 10)), 0.95);
    EXPECT_LT(darkShare(a, QRect(0, h - h / 10, w, h / 10)), 0.05);
    // Turned left: the page's top lies on the left, its left edge at the bottom.
    EXPECT_GT(darkShare(b, QRect(0, 0, h / 10, w)), 0.95);
    EXPECT_LT(darkShare(b, QRect(h - h / 10, 0, h / 10, w)), 0.05);
    EXPECT_GT(darkShare(b, QRect(h / 3, w - w / 10, h / 5, w / 10)), 0.95);
    EXPECT_LT(darkShare(b, QRect(h / 3, 0, h / 5, w / 10)), 0.05);
    // Every turned pixel is the unturned one a quarter turn away.
    EXPECT_EQ(b, a.transformed(QTransform().rotate(-90)));

    // The SVG is turned the same way.
    const QSize svgSize(h, w);
    const QImage s = renderSvg(turned.value().svg, svgSize);
    EXPECT_GT(darkShare(s, QRect(0, 0, h / 10 - 2, w)), 0.9);
    EXPECT_LT(darkShare(s, QRect(h - h / 10, 0, h / 10, w)), 0.05);
    EXPECT_GT(darkShare(s, QRect(h / 3, w - w / 10 + 2, h / 5, w / 10 - 4)), 0.9);
    const QImage sf = renderSvg(flat.value().svg, QSize(w, h));
    EXPECT_GT(darkShare(sf, QRect(0, 0, w, h / 10 - 2)), 0.9);
}

TEST(PageOutputClipboard, SessionZoomChangesNothing) {
    VirtualPrinter printer;
    Session session(printer);
    session.replaceDocument(fullDocument());
    session.setViewport(QSize(900, 700), 96.0);
    // Takes the clipboard forms, a 100 dpi PNG and an SVG of page 0, as raw bytes, so even a
    // one-byte difference caused by the view shows.
    auto outputs = [&] {
        const Outcome<PagePicture> pic =
            pageClipboardPicture(session.doc(), 0, session.pageGeometry());
        EXPECT_TRUE(pic.ok());
        const Outcome<QByteArray> png = pagePng(session.doc(), 0, printer, 100);
        const Outcome<QByteArray> svg = pageSvg(session.doc(), 0, printer);
        return QList<QByteArray>{pic.value().emf, pic.value().svg, pic.value().png, png.value(),
                                 svg.value()};
    };
    session.SetZoomPercent(100);
    const QList<QByteArray> at100 = outputs();
    // Neither a zoom of 500% nor SetPageLimits may change a single byte of the output, which
    // follows the document and the printer only.
    session.SetZoomPercent(500);
    EXPECT_EQ(outputs(), at100);
    session.SetPageLimits();
    EXPECT_EQ(outputs(), at100);
}

TEST(PageOutputFiles, PdfHasEveryPageInItsOwnOrientationWithEmbeddedFonts) {
    Document doc = fullDocument();
    VirtualPrinter printer;
    const Outcome<QByteArray> pdf = pagesPdf(doc, {0, 1}, printer);
    ASSERT_TRUE(pdf.ok()) << pdf.error().text.toStdString();
    const QByteArray& b = pdf.value();
    EXPECT_TRUE(b.startsWith("%PDF-"));
    // Page objects, not the page tree.
    EXPECT_EQ(count(b, "/Type /Page\n") + count(b, "/Type /Page\r") + count(b, "/Type /Page/") +
                  count(b, "/Type /Page "),
              2)
        << b.left(3000).toStdString();
    const QRegularExpression box(
        QStringLiteral(R"(/MediaBox \[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    QList<QSizeF> boxes;
    for (auto it = box.globalMatch(QString::fromLatin1(b)); it.hasNext();) {
        const auto m = it.next();
        boxes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    ASSERT_EQ(boxes.size(), 2);
    // A4: 595 × 842 points, the second page turned.
    EXPECT_NEAR(boxes[0].width(), 595.3, 0.6);
    EXPECT_NEAR(boxes[0].height(), 841.9, 0.6);
    EXPECT_NEAR(boxes[1].width(), 841.9, 0.6);
    EXPECT_NEAR(boxes[1].height(), 595.3, 0.6);
    // Text stays text: the Liberation font is embedded.
    EXPECT_GE(count(b, "/FontFile2"), 1);

    // One page alone.
    const Outcome<QByteArray> one = pagesPdf(doc, {1}, printer);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(box.globalMatch(QString::fromLatin1(one.value())).hasNext(), true);
    // An empty page list fails, and so does index 2, since the document has only pages 0 and 1.
    EXPECT_FALSE(pagesPdf(doc, {}, printer).ok());
    EXPECT_FALSE(pagesPdf(doc, {0, 2}, printer).ok());
}

TEST(PageOutputFiles, SvgIsVectorWithText) {
    Document doc = fullDocument();
    VirtualPrinter printer;
    const Outcome<QByteArray> svg = pageSvg(doc, 0, printer);
    ASSERT_TRUE(svg.ok());
    const QByteArray& b = svg.value();
    QSvgRenderer renderer(b);
    ASSERT_TRUE(renderer.isValid());
    // Text must stay as SVG text elements, not turned into outlines, so the free text can be found
    // as a plain string.
    EXPECT_GE(count(b, "<text"), 5); // titles, labels, the free text
    EXPECT_TRUE(b.contains("Figure 1: a response"));
    EXPECT_GE(count(b, "<polyline") + count(b, "<path"), 5);
    // A width starting with 210 or 209 accepts the A4 width in millimetres, rounded either way.
    EXPECT_TRUE(b.contains("width=\"210") || b.contains("width=\"209")) << b.left(600).data();
    // The landscape page is wider than high.
    const Outcome<QByteArray> land = pageSvg(doc, 1, printer);
    ASSERT_TRUE(land.ok());
    const QSizeF s = QSvgRenderer(land.value()).viewBoxF().size();
    EXPECT_GT(s.width(), s.height());
}

TEST(PageOutputFiles, PngMatchesTheGoldenPages) {
    // When the golden pictures are being rewritten, comparing against them would prove nothing, so
    // the test is skipped.
    if (qEnvironmentVariable("CORVIX_UPDATE_GOLDEN") == QLatin1String("1"))
        GTEST_SKIP() << "the golden pictures are written by their own tests";
    // The golden cartesian plot page.
    Document doc = golden::cartesianPlotPage();
    Measurer m(600, 600);
    layoutPage(doc, 0, m);

    VirtualPrinter printer;
    const Outcome<QByteArray> png = pagePng(doc, 0, printer, 150);
    ASSERT_TRUE(png.ok());
    const QImage page = decodePng(png.value());
    const PrinterGeometry g150 = virtualGeometry(Orientation::Portrait, 150);
    // The PNG covers the whole paper at 150 dpi, and its resolution tag is 150 dots per inch,
    // about 5905.5 per metre.
    ASSERT_EQ(page.size(), g150.paper);
    EXPECT_NEAR(page.dotsPerMeterX(), 150 / 0.0254, 1);
    // The margins stay white; the printable area is, pixel for pixel, the page drawn on a
    // 150 dpi printer, and that is the golden picture.
    EXPECT_EQ(darkShare(page, QRect(0, 0, g150.offsetX, page.height())), 0.0);
    EXPECT_EQ(page.copy(QRect(QPoint(g150.offsetX, g150.offsetY), g150.printable)),
              golden::renderPrintable(doc, 150));
    golden::compare(page.copy(QRect(QPoint(g150.offsetX, g150.offsetY), g150.printable)),
                    QStringLiteral("plot_cartesian.png"), 40, 0.0001);

    // The clipboard's PNG of the Page Extents area is the same picture.
    doc.pages()[0].PageExtents = 1;
    // The clipboard uses the 600 dpi geometry, yet its PNG matches the 150 dpi golden picture, so
    // the clipboard's PNG is drawn at 150 dpi.
    const Outcome<PagePicture> pic = pageClipboardPicture(doc, 0, virtualGeometry());
    ASSERT_TRUE(pic.ok());
    golden::compare(decodePng(pic.value().png), QStringLiteral("plot_cartesian.png"), 40, 0.0001);
}

TEST(PageOutputFiles, ExportByExtensionAndItsErrors) {
    Document doc = fullDocument();
    VirtualPrinter printer;
    QTemporaryDir dir;
    // A document backup beside the pictures is not touched by exports.
    QFile backup(dir.filePath("backup.~tm"));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.write("document backup");
    backup.close();

    // The extension decides the format whatever its case, as "one.PDF" shows. Only both.pdf gets
    // two pages; the rest get the landscape page 1. Each file is exported twice, so writing over
    // an existing export must also succeed.
    for (const char* name : {"both.pdf", "one.PDF", "page.svg", "page.png", "page.emf"}) {
        const QString path = dir.filePath(name);
        const QList<int> pages = QString(name) == "both.pdf" ? QList<int>{0, 1} : QList<int>{1};
        const Outcome<void> r = exportPages(doc, pages, printer, path, 96);
        ASSERT_TRUE(r.ok()) << name << ": " << r.error().text.toStdString();
        EXPECT_GT(QFileInfo(path).size(), 100) << name;
        // Written again over itself: replaced, still no backup of it.
        ASSERT_TRUE(exportPages(doc, pages, printer, path, 96).ok());
    }
    const QImage png(dir.filePath("page.png"));
    // The PNG follows the 96 dpi passed in.
    EXPECT_EQ(png.size(), virtualGeometry(Orientation::Landscape, 96).paper);
    // The EMF is the printable area of the landscape page.
    QFile emf(dir.filePath("page.emf"));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    // The EMF frame, read at 600 dpi, is the 600 dpi printable area of the landscape page, so the
    // 96 dpi argument leaves the EMF unchanged.
    EXPECT_EQ(emfFrameAt(emf.readAll(), 600), virtualGeometry(Orientation::Landscape).printable);
    QFile b(dir.filePath("backup.~tm"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "document backup");

    struct Bad {
        QString path;
        QList<int> pages;
        int dpi;
        const char* fragment;
    };
    // The messages number pages from one: index 5 is "page 6", and index −1 is "page 0".
    // Resolutions of 5 and 5000 dpi are both out of range. A path in a missing directory cannot be
    // written.
    const Bad bad[] = {
        {dir.filePath("page.jpg"), {0}, 150, ".pdf, .svg, .png or .emf"},
        {dir.filePath("noextension"), {0}, 150, ".pdf, .svg, .png or .emf"},
        {dir.filePath("two.png"), {0, 1}, 150, "one page"},
        {dir.filePath("two.svg"), {0, 1}, 150, "one page"},
        {dir.filePath("none.pdf"), {}, 150, "No pages"},
        {dir.filePath("far.pdf"), {0, 5}, 150, "no page 6"},
        {dir.filePath("far.png"), {-1}, 150, "no page 0"},
        {dir.filePath("coarse.png"), {0}, 5, "out of range"},
        {dir.filePath("fine.png"), {0}, 5000, "out of range"},
        {dir.filePath("missing/dir/page.pdf"), {0}, 150, "Cannot write"},
    };
    for (const Bad& c : bad) {
        const Outcome<void> r = exportPages(doc, c.pages, printer, c.path, c.dpi);
        ASSERT_FALSE(r.ok()) << c.path.toStdString();
        EXPECT_TRUE(r.error().text.contains(QString::fromUtf8(c.fragment)))
            << r.error().text.toStdString();
        // A refused export must not leave a file at the target path.
        EXPECT_FALSE(QFile::exists(c.path)) << c.path.toStdString();
    }
}

// Every file the program writes reports the system's reason when the system refuses the write
// part way, as on a full disk (here a file-size limit does it), and leaves the previous file as
// it was with nothing beside it.
TEST(PageOutputFiles, EveryWriteGivesTheSystemsReason) {
    const Document doc = fullDocument();
    VirtualPrinter printer;
    struct Case {
        const char* name;
        std::function<QString(const QString&)> write; // the error text, empty on success
    };
    // Exports page 1 only, at 96 dpi, and gives back the error text, or an empty string on
    // success.
    auto exportTo = [&](const QString& path) {
        const Outcome<void> r = exportPages(doc, {1}, printer, path, 96);
        return r.ok() ? QString() : r.error().text;
    };
    const Case cases[] = {
        {"page.png", exportTo},
        {"page.pdf", exportTo},
        {"page.svg", exportTo},
        {"page.emf", exportTo},
        {"styles.vst",
         [&](const QString& path) {
             const Outcome<void> r = SaveTemplate(doc.plotDatas().at(0), path);
             return r.ok() ? QString() : r.error().text;
         }},
        {"plot.vtm",
         [&](const QString& path) {
             const Outcome<SavedFile> r = writeFileSafely(path, WriteDocumentBytes(doc));
             return r.ok() ? QString() : r.error().text;
         }},
    };
    // EFBIG is the error a write past the file-size limit gets; the message must carry the
    // system's own text for it.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(c.name);
        QFile previous(path);
        // The 8-byte previous file is written before the limit is lowered, so it fits under the
        // 16-byte cap.
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
        previous.close();

        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would otherwise end the test process.
        // Ignoring it makes the write fail with EFBIG instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // Only the soft limit is lowered, and the old limit and handler are restored before any
        // check that could return early, so a failing assertion cannot leave the cap in place for
        // later tests.
        const QString error = c.write(path);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
        EXPECT_FALSE(error.contains("Unknown error")) << error.toStdString();
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), "previous");
        // Hidden files are listed too, so no temporary or backup file may be left beside the
        // target; the directory must hold only the original name.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
    }
}

TEST(PageOutputFiles, OutputLeavesTheDocumentAsItWas) {
    Document doc = fullDocument();
    // Rotate is switched on so the rotated clipboard path runs too; the document must still come
    // out unchanged.
    doc.pages()[0].Rotate = true;
    const QByteArray before = WriteDocumentBytes(doc);
    const Document copy = doc;
    VirtualPrinter printer;
    const PrinterGeometry g = virtualGeometry();
    QTemporaryDir dir;
    EXPECT_TRUE(pageClipboardPicture(doc, 0, g).ok());
    EXPECT_TRUE(SaveMetafile(doc, 0, g, dir.filePath("p.emf")).ok());
    EXPECT_TRUE(exportPages(doc, {0, 1}, printer, dir.filePath("p.pdf"), 150).ok());
    EXPECT_TRUE(exportPages(doc, {0}, printer, dir.filePath("p.svg"), 150).ok());
    EXPECT_TRUE(exportPages(doc, {0}, printer, dir.filePath("p.png"), 150).ok());
    EXPECT_TRUE(exportPages(doc, {1}, printer, dir.filePath("p.emf"), 150).ok());
    // The areas are computed and thrown away only to show that computing them changes nothing.
    for (AreaUse use : {AreaUse::Metafile, AreaUse::Clipboard})
        computeOutputArea(doc, 0, g, use);
    // The document is checked three ways: its serialized bytes, its content compared with a copy,
    // and its Modified flag.
    EXPECT_EQ(WriteDocumentBytes(doc), before);
    EXPECT_TRUE(doc.content == copy.content);
    EXPECT_EQ(doc.Modified, copy.Modified);
}
