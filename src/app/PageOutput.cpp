/*
 * Turns a document page into output bytes: enhanced metafiles, SVG, PNG and PDF, for files and for
 * the clipboard. Every path measures or draws through PageRenderer::render on a canvas (measuring,
 * painter or EMF), with an OutputContext built from a PrinterGeometry in device units.
 * computeOutputArea picks the part of the page that a metafile or clipboard copy takes, either the
 * printable area or a margin around the drawn objects. File exports of SVG, PNG and PDF take the
 * whole paper at a scaled resolution, clipped to the printable area, while an EMF export takes the
 * printable area. exportPages picks the format from the file suffix, and writeOutputFile stores
 * the bytes.
 */
#include "app/PageOutput.h"

#include "app/Texts.h"
#include "base/FileWrite.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/EmfCanvas.h"
#include "plot/MeasuringCanvas.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace corvix {

namespace {

bool validPage(const Document& doc, int page) {
    return page >= 0 && page < doc.pages().size();
}

// The printer's geometry at the orientation of page `page`.
PrinterGeometry geometryOf(const PrinterPort& printer, const Document& doc, int page) {
    // `page` has to be valid because .at is called with it; every caller checks validPage first.
    return printer.geometry(pageOrientation(doc.pages().at(page).Orientation));
}

QRect printableRect(const PrinterGeometry& g) {
    // The printable area lies at its offset on the paper, in device units.
    return QRect(QPoint(g.offsetX, g.offsetY), g.printable);
}

// The world transform that turns a picture w units wide 90° to the left: x' = y, y' = w − x.
QTransform turnLeft(int w) {
    // Example with w = 100: the point (10, 0) goes to (0, 90). A w × h picture therefore fills h ×
    // w, which is why the callers swap the size.
    return QTransform(0, -1, 1, 0, 0, w);
}

// Rasters are refused beyond this many pixels (a gigabyte of memory) with a clear error.
constexpr qint64 kMaxRasterPixels = qint64(1) << 28;

Outcome<QImage> newRaster(int w, int h) {
    // The product is taken in 64 bits, so 50000 × 50000 is compared without wrapping. A zero or
    // negative side is refused the same way.
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxRasterPixels)
        return makeError(texts::pictureTooLarge(w, h));
    QImage img(w, h, QImage::Format_RGB32);
    // QImage gives a null image when it cannot allocate the pixels, and that is reported as the
    // same size error.
    if (img.isNull())
        return makeError(texts::pictureTooLarge(w, h));
    // A new QImage's pixels are undefined, so the raster starts white.
    img.fill(Qt::white);
    return img;
}

quint32 crc32(const char* data, qsizetype n, quint32 crc = 0) {
    // The 256-entry table is built once, on the first call, and kept in a function-local static.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The running value is inverted on entry and on exit. A result can therefore be passed back as
    // `crc` to continue over more bytes.
    crc = ~crc;
    for (qsizetype i = 0; i < n; ++i)
        crc = table[(crc ^ static_cast<uchar>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Writes one chunk: the big-endian length of the data, the four-letter type, the data, then a CRC
// over type and data but not the length.
void pngChunk(QByteArray& out, const char* type, const QByteArray& data) {
    const auto be32 = [&out](quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        out.append(b, 4);
    };
    be32(static_cast<quint32>(data.size()));
    // `start` is taken after the length, so the CRC begins at the type.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    be32(crc32(out.constData() + start, out.size() - start));
}

// The picture as a PNG file (8-bit RGB) that says its resolution. Written here rather than
// by Qt's PNG writer, which spends most of its time choosing a filter for every row: a page of
// graphs compresses about as well with the "up" filter throughout, in a third of the time.
QByteArray pngBytes(const QImage& picture, int dpi) {
    // Every pixel is read as a QRgb below, which needs the 32-bit RGB format.
    const QImage img = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const qsizetype w = img.width(), h = img.height();
    // Each row is one filter byte then three bytes a pixel: a 1000 × 500 picture needs 500 × 3001
    // bytes.
    QByteArray raw(h * (1 + 3 * w), Qt::Uninitialized);
    uchar* d = reinterpret_cast<uchar*>(raw.data());
    for (qsizetype y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(static_cast<int>(y)));
        const QRgb* up =
            y > 0 ? reinterpret_cast<const QRgb*>(img.constScanLine(static_cast<int>(y - 1)))
                  : nullptr;
        *d++ = 2; // up: each byte less the one above it
        for (qsizetype x = 0; x < w; ++x) {
            // The first row has no row above, so 0 is subtracted and it stays as is. Subtraction
            // wraps in a byte: 10 − 250 gives 16.
            const QRgb a = up ? up[x] : 0;
            *d++ = static_cast<uchar>(qRed(row[x]) - qRed(a));
            *d++ = static_cast<uchar>(qGreen(row[x]) - qGreen(a));
            *d++ = static_cast<uchar>(qBlue(row[x]) - qBlue(a));
        }
    }
    // qCompress puts the length before the zlib stream; the stream is what PNG holds.
    QByteArray z = qCompress(raw, 3);
    z.remove(0, 4);

    // This is the eight-byte PNG file signature, which comes before the first chunk.
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray head(13, '\0');
    // The header holds width, height, bit depth and colour type; compression, filter and interlace
    // stay 0.
    qToBigEndian(static_cast<quint32>(w), head.data());
    qToBigEndian(static_cast<quint32>(h), head.data() + 4);
    head[8] = 8; // bits per channel
    head[9] = 2; // RGB
    pngChunk(out, "IHDR", head);
    QByteArray phys(9, '\0');
    // The resolution is written in pixels per metre: 150 dpi / 0.0254 ≈ 5905.5, giving 5906 for
    // both axes.
    const quint32 dpm = static_cast<quint32>(roundEven(dpi / 0.0254));
    qToBigEndian(dpm, phys.data());
    qToBigEndian(dpm, phys.data() + 4);
    phys[8] = 1; // per metre
    pngChunk(out, "pHYs", phys);
    // The whole compressed stream goes into one IDAT chunk, and an empty IEND chunk ends the file.
    pngChunk(out, "IDAT", z);
    pngChunk(out, "IEND", QByteArray());
    return out;
}

// An SVG of `size` device units at `dpi` (so that its width and height come out in real
// millimetres), drawn by `draw` on a painter over it.
template <typename Draw> QByteArray svgBytes(QSize size, int dpi, const QString& title, Draw draw) {
    // The SVG is written into memory. The view box equals the size, so one SVG unit is one device
    // unit, and the resolution gives the physical width and height.
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(size);
    gen.setViewBox(QRect(QPoint(0, 0), size));
    gen.setResolution(dpi);
    gen.setTitle(title);
    gen.setDescription(QStringLiteral("Corvix page"));
    QPainter painter(&gen);
    draw(painter);
    // The generator finishes the SVG when painting ends, so this has to come before `out` is
    // returned.
    painter.end();
    return out;
}

QByteArray renderAreaSvg(const Document& doc, int page, const PrinterGeometry& g,
                         const OutputArea& a, bool rotateLeft) {
    // A turned picture is a.height wide and a.width high; turnLeft(a.width) maps the unturned area
    // onto it.
    const QSize size = rotateLeft ? QSize(a.height, a.width) : QSize(a.width, a.height);
    return svgBytes(size, g.dpiX, doc.pages().at(page).Name, [&](QPainter& painter) {
        if (rotateLeft)
            painter.setWorldTransform(turnLeft(a.width));
        paintPage(doc, page, g, a.clipLeft, a.clipTop, painter, QRect(0, 0, a.width, a.height));
    });
}

Outcome<QByteArray> renderAreaPng(const Document& doc, int page, const PrinterGeometry& g,
                                  const OutputArea& a, bool rotateLeft) {
    Outcome<QImage> img = newRaster(a.width, a.height);
    if (!img.ok())
        return img.error();
    {
        QPainter painter(&img.value());
        paintPage(doc, page, g, a.clipLeft, a.clipTop, painter, QRect(0, 0, a.width, a.height));
    }
    // A quarter turn of whole pixels moves every pixel exactly.
    QImage out = rotateLeft ? img.value().transformed(QTransform().rotate(-90)) : img.value();
    return pngBytes(out, g.dpiX);
}

} // namespace

void paintPage(const Document& doc, int page, const PrinterGeometry& g, int clipLeft, int clipTop,
               QPainter& painter, const QRect& clip) {
    // The clip is set before rendering, so nothing drawn lands outside `clip`.
    painter.setClipRect(clip);
    PainterCanvas canvas(painter);
    PageRenderer::render(doc, page, OutputContext::printer(g.dpiX, g.dpiY, clipLeft, clipTop),
                         canvas, {}, g.paper);
    canvas.flush();
}

// Example from 600 to 150 dpi: the factor is 0.25, so a 4960 × 7016 paper becomes 1240 × 1754.
// std::max keeps a zero dpi from dividing by zero.
PrinterGeometry scaledGeometry(const PrinterGeometry& g, int dpi) {
    const double sx = static_cast<double>(dpi) / std::max(1, g.dpiX);
    const double sy = static_cast<double>(dpi) / std::max(1, g.dpiY);
    PrinterGeometry s;
    s.dpiX = s.dpiY = dpi;
    s.paper = QSize(roundEven(g.paper.width() * sx), roundEven(g.paper.height() * sy));
    s.offsetX = roundEven(g.offsetX * sx);
    s.offsetY = roundEven(g.offsetY * sy);
    // The far edges are scaled as edges, so margins keep their size on both sides.
    const int right = roundEven((g.offsetX + g.printable.width()) * sx);
    const int bottom = roundEven((g.offsetY + g.printable.height()) * sy);
    s.printable = QSize(right - s.offsetX, bottom - s.offsetY);
    return s;
}

// Measures by rendering onto a MeasuringCanvas with no clip offset, so the box is in device units
// from the paper's corner.
std::optional<QRect> pageObjectExtents(const Document& doc, int page, const PrinterGeometry& g) {
    if (!validPage(doc, page))
        return std::nullopt;
    MeasuringCanvas canvas;
    const RenderedPage drawn = PageRenderer::render(
        doc, page, OutputContext::printer(g.dpiX, g.dpiY, 0, 0), canvas, {}, g.paper);
    // From an inverted box, so that only the objects count.
    long long l = std::numeric_limits<int>::max(), t = l;
    long long r = std::numeric_limits<int>::min(), b = r;
    for (const QRect& q : drawn.all()) {
        l = std::min<long long>(l, q.left());
        t = std::min<long long>(t, q.top());
        // The far edges are summed in 64 bits, so left plus width cannot overflow.
        r = std::max<long long>(r, static_cast<long long>(q.left()) + q.width());
        b = std::max<long long>(b, static_cast<long long>(q.top()) + q.height());
    }
    // No rectangles leaves the box inverted: the page has no objects.
    if (l > r || t > b)
        return std::nullopt;
    // Device coordinates are clamped to ±2^30, so only a size can pass the int range.
    constexpr long long kMaxSize = std::numeric_limits<int>::max();
    return QRect(QPoint(static_cast<int>(l), static_cast<int>(t)),
                 QSize(static_cast<int>(std::min(r - l, kMaxSize)),
                       static_cast<int>(std::min(b - t, kMaxSize))));
}

OutputArea computeOutputArea(const Document& doc, int page, const PrinterGeometry& g, AreaUse use) {
    if (!validPage(doc, page))
        return {};
    const TPlotPage& p = doc.pages().at(page);
    if (p.PageExtents) {
        // What the printer prints: the printable area where it lies on the paper.
        return OutputArea{g.offsetX, g.offsetY, g.printable.width(), g.printable.height()};
    }
    const std::optional<QRect> ext = pageObjectExtents(doc, page, g);
    // With no objects, an edge that follows the objects has nothing to measure, so the area is
    // empty. With all four edges fixed, the zeros below are never used.
    if (!ext && (p.L || p.T || p.R || p.B))
        return {};
    const double left = ext ? ext->left() : 0;
    const double top = ext ? ext->top() : 0;
    const double right = ext ? static_cast<double>(ext->left()) + ext->width() : 0;
    const double bottom = ext ? static_cast<double>(ext->top()) + ext->height() : 0;
    // Edges that follow the objects add the printer offset for a metafile and subtract it for the
    // clipboard; fixed edges ignore it.
    const int sign = use == AreaUse::Metafile ? 1 : -1;
    const double ppmX = pxPerMm(g.dpiX);
    const double ppmY = pxPerMm(g.dpiY);

    OutputArea a;
    // Example: objects spanning x 1000..3000 with L set give a margin of 5% of 2000 = 100, so
    // clipLeft = 900 ± offsetX. With R set, the right edge is 3000 + 200 = 3200.
    a.clipLeft =
        p.L ? roundEven(left - 0.05 * (right - left)) + sign * g.offsetX : roundEven(ppmX * p.XMin);
    a.clipTop =
        p.T ? roundEven(top - 0.05 * (bottom - top)) + sign * g.offsetY : roundEven(ppmY * p.YMin);
    // A fixed far edge lies at XMax (YMax) millimetres from the paper's corner, measured like
    // the near edge, so that the width is the distance between the two.
    const double rightEdge = p.R ? right + 0.1 * (right - left) : ppmX * p.XMax;
    const double bottomEdge = p.B ? bottom + 0.1 * (bottom - top) : ppmY * p.YMax;
    const double w = rightEdge - a.clipLeft;
    const double h = bottomEdge - a.clipTop;
    // A zero or negative width or height gives an empty area that keeps its corner, which callers
    // refuse through empty(). The negated test also catches a NaN.
    if (!(w > 0) || !(h > 0))
        return {a.clipLeft, a.clipTop, 0, 0};
    a.width = roundEven(w);
    a.height = roundEven(h);
    return a;
}

QByteArray renderPageMetafile(const Document& doc, int page, const PrinterGeometry& g,
                              const OutputArea& area, bool rotateLeft) {
    // The turn is handed to the EMF canvas rather than done with a world transform, as the SVG
    // path does.
    EmfCanvas canvas(QSize(area.width, area.height), g.dpiX, g.dpiY, rotateLeft);
    PageRenderer::render(doc, page,
                         OutputContext::printer(g.dpiX, g.dpiY, area.clipLeft, area.clipTop),
                         canvas, {}, g.paper);
    canvas.flush();
    return canvas.finish();
}

Outcome<void> SaveMetafile(const Document& doc, int page, const PrinterGeometry& g,
                           const QString& path) {
    if (!validPage(doc, page))
        return makeError(texts::noSuchPage(page));
    const OutputArea area = computeOutputArea(doc, page, g, AreaUse::Metafile);
    if (area.empty())
        return makeError(texts::noAreaToExport());
    // A metafile file is never turned, unlike the clipboard copy, which follows the page's Rotate.
    return writeOutputFile(path, renderPageMetafile(doc, page, g, area, false));
}

Outcome<PagePicture> pageClipboardPicture(const Document& doc, int page, const PrinterGeometry& g) {
    if (!validPage(doc, page))
        return makeError(texts::noSuchPage(page));
    const OutputArea area = computeOutputArea(doc, page, g, AreaUse::Clipboard);
    if (area.empty())
        return makeError(texts::noAreaToCopy());
    const bool turn = doc.pages().at(page).Rotate;
    // The PNG is drawn on a geometry rescaled to kClipboardPngDpi, whatever the printer's
    // resolution is.
    const PrinterGeometry pngGeometry = scaledGeometry(g, kClipboardPngDpi);
    // The PNG's area is the same area computed on the virtual printer of its resolution.
    const OutputArea pngArea = computeOutputArea(doc, page, pngGeometry, AreaUse::Clipboard);
    PagePicture pic;
    // An area too large for a picture of pixels still goes on the clipboard in its vector
    // forms.
    if (!pngArea.empty()) {
        Outcome<QByteArray> png = renderAreaPng(doc, page, pngGeometry, pngArea, turn);
        // A PNG that fails leaves pic.png empty without an error, and the EMF and SVG forms still
        // go out.
        if (png.ok())
            pic.png = std::move(png).value();
    }
    pic.emf = renderPageMetafile(doc, page, g, area, turn);
    pic.svg = renderAreaSvg(doc, page, g, area, turn);
    // The size is in the printer's device units, swapped when the picture is turned.
    pic.size = turn ? QSize(area.height, area.width) : QSize(area.width, area.height);
    return pic;
}

Outcome<void> CopyPagetoClipboard(const Document& doc, int page, const PrinterGeometry& g,
                                  ClipboardPort& clipboard) {
    Outcome<PagePicture> pic = pageClipboardPicture(doc, page, g);
    if (!pic.ok())
        return pic.error();
    clipboard.setPicture(pic.value().emf, pic.value().svg, pic.value().png);
    return {};
}

int vectorDpi(const PrinterGeometry& g) {
    // Takes the finer of the two printer resolutions, capped at kVectorDpi.
    return std::min(kVectorDpi, std::max(g.dpiX, g.dpiY));
}

Outcome<QByteArray> pagesPdf(const Document& doc, const QList<int>& pages,
                             const PrinterPort& printer) {
    if (pages.isEmpty())
        return makeError(texts::noPagesToExport());
    // Every index is checked before the writer starts, so a bad index produces no partial PDF.
    for (int i : pages)
        if (!validPage(doc, i))
            return makeError(texts::noSuchPage(i));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    pdf.setCreator(QStringLiteral("Corvix"));
    pdf.setTitle(QFileInfo(doc.FileName).completeBaseName());
    // One resolution for the whole file: the writer's unit is fixed once painting starts.
    const int dpi = vectorDpi(geometryOf(printer, doc, pages.first()));
    pdf.setResolution(dpi);
    QPainter painter;
    bool first = true;
    for (int i : pages) {
        const TPlotPage& p = doc.pages().at(i);
        const PrinterGeometry g = geometryOf(printer, doc, i);
        const PrinterGeometry v = scaledGeometry(g, dpi);
        // The paper in millimetres, named when it is a standard size; the page's orientation
        // turns it.
        const double wMm = g.paper.width() * 25.4 / g.dpiX;
        const double hMm = g.paper.height() * 25.4 / g.dpiY;
        // Short side first, so a landscape printer geometry gives the same size as a portrait one:
        // 297 × 210 mm becomes 210 × 297, and the Landscape orientation turns it back.
        const QPageSize size(QSizeF(std::min(wMm, hMm), std::max(wMm, hMm)), QPageSize::Millimeter);
        const QPageLayout layout(size,
                                 pageOrientation(p.Orientation) == Orientation::Landscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pdf.setPageLayout(layout);
        // The layout is set before begin or newPage, so it applies to the page that starts there.
        // The painter begins only once, on the first page.
        if (first) {
            if (!painter.begin(&pdf))
                return makeError(texts::pdfWriterFailed());
            first = false;
        } else {
            pdf.newPage();
        }
        // save and restore keep one page's clip from carrying over to the next page.
        painter.save();
        paintPage(doc, i, v, 0, 0, painter, printableRect(v));
        painter.restore();
    }
    // Ending the painter finishes the PDF into `out`.
    painter.end();
    return out;
}

Outcome<QByteArray> pageSvg(const Document& doc, int page, const PrinterPort& printer) {
    if (!validPage(doc, page))
        return makeError(texts::noSuchPage(page));
    const PrinterGeometry g = geometryOf(printer, doc, page);
    const PrinterGeometry v = scaledGeometry(g, vectorDpi(g));
    return svgBytes(v.paper, v.dpiX, doc.pages().at(page).Name, [&](QPainter& painter) {
        paintPage(doc, page, v, 0, 0, painter, printableRect(v));
    });
}

Outcome<QByteArray> pagePng(const Document& doc, int page, const PrinterPort& printer, int dpi) {
    if (!validPage(doc, page))
        return makeError(texts::noSuchPage(page));
    // The resolution is checked before the raster size is worked out from it.
    if (dpi < kMinExportDpi || dpi > kMaxExportDpi)
        return makeError(texts::badExportDpi(dpi));
    const PrinterGeometry g = scaledGeometry(geometryOf(printer, doc, page), dpi);
    // The raster spans the whole paper at `dpi`, so a large paper at a high dpi can be refused by
    // newRaster.
    Outcome<QImage> img = newRaster(g.paper.width(), g.paper.height());
    if (!img.ok())
        return img.error();
    {
        QPainter painter(&img.value());
        paintPage(doc, page, g, 0, 0, painter, printableRect(g));
    }
    return pngBytes(img.value(), dpi);
}

Outcome<QByteArray> pageEmf(const Document& doc, int page, const PrinterPort& printer) {
    if (!validPage(doc, page))
        return makeError(texts::noSuchPage(page));
    const PrinterGeometry g = geometryOf(printer, doc, page);
    // An EMF export always takes the printer's printable area, whatever the page's clipboard-area
    // settings.
    const OutputArea area{g.offsetX, g.offsetY, g.printable.width(), g.printable.height()};
    if (area.empty())
        return makeError(texts::noAreaToExport());
    return renderPageMetafile(doc, page, g, area, false);
}

std::optional<ExportFormat> exportFormatOf(const QString& path) {
    // The suffix is compared in lower case: "Plot.PNG" is a PNG.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    if (ext == QLatin1String("svg"))
        return ExportFormat::Svg;
    if (ext == QLatin1String("png"))
        return ExportFormat::Png;
    if (ext == QLatin1String("emf"))
        return ExportFormat::Emf;
    return std::nullopt;
}

Outcome<void> exportPages(const Document& doc, const QList<int>& pages, const PrinterPort& printer,
                          const QString& path, int dpi) {
    const std::optional<ExportFormat> format = exportFormatOf(path);
    if (!format)
        return makeError(texts::unknownExportFormat(path));
    if (pages.isEmpty())
        return makeError(texts::noPagesToExport());
    // Only a PDF holds several pages; every other format needs exactly one.
    if (*format != ExportFormat::Pdf && pages.size() != 1)
        return makeError(texts::onePageFormat(path));
    Outcome<QByteArray> bytes = makeError(QString());
    switch (*format) {
    case ExportFormat::Pdf:
        bytes = pagesPdf(doc, pages, printer);
        break;
    case ExportFormat::Svg:
        bytes = pageSvg(doc, pages.first(), printer);
        break;
    case ExportFormat::Png:
        bytes = pagePng(doc, pages.first(), printer, dpi);
        break;
    case ExportFormat::Emf:
        bytes = pageEmf(doc, pages.first(), printer);
        break;
    }
    if (!bytes.ok())
        return bytes.error();
    return writeOutputFile(path, bytes.value());
}

Outcome<void> writeOutputFile(const QString& path, const QByteArray& bytes) {
    // A picture is not a document: no backup.~tm is made, so the document backup beside it
    // survives an export.
    QString why;
    // replaceFile puts its reason for a failure into `why`, which goes into the message.
    if (!replaceFile(path, bytes, why))
        return makeError(texts::cannotWrite(path, why));
    return {};
}

} // namespace corvix
