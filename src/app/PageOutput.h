#pragma once
// Every output of a page that leaves the program: the metafile export, the clipboard picture,
// and whole pages as PDF, SVG, PNG or EMF files. All of them draw through the page renderer's
// printer path (PageRenderer::render with OutputContext::printer) onto a back-end canvas; none
// has drawing code of its own, and none writes the document.
#include "base/Outcome.h"
#include "model/Document.h"
#include "ports/Ports.h"
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;

namespace corvix {

// The resolutions a PNG may be made at.
inline constexpr int kMinExportDpi = 10;
inline constexpr int kMaxExportDpi = 1200;
// The resolution the clipboard's PNG form is made at.
inline constexpr int kClipboardPngDpi = 150;
// The finest resolution vector files (PDF, SVG) are drawn at. Every vertex the back-end keeps
// is written out as text (and deflated, in a PDF), and long series keep a few vertices per
// device column; at 300 dpi a position is off by at most 1/600 inch, under a printer dot,
// while a 600 dpi drawing makes the file twice the size and three times slower to write.
inline constexpr int kVectorDpi = 300;

// The part of the page a metafile or a clipboard picture shows, in the printer's device units:
// the drawing's origin (subtracted from every position) and the picture's size.
struct OutputArea {
    int clipLeft = 0, clipTop = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const OutputArea&, const OutputArea&) = default;
};

// The metafile export adds the printer's physical offsets to an automatic left and top edge,
// the clipboard copy subtracts them.
enum class AreaUse { Metafile, Clipboard };

// Page `page` on `painter` through the printer path, as every painter output draws it (files,
// clipboard pictures, print jobs): positions from the device point (clipLeft, clipTop) of `g`,
// which lands on the painter's origin, and nothing outside `clip`.
void paintPage(const Document& doc, int page, const PrinterGeometry& g, int clipLeft, int clipTop,
               QPainter& painter, const QRect& clip);

// A virtual printer of `dpi` dots per inch both ways with the paper and margins of `g`: what a
// picture made at that resolution is drawn on.
PrinterGeometry scaledGeometry(const PrinterGeometry& g, int dpi);

// The extents of the objects of page `page` alone (plots with their titles and legends, images,
// shapes, text boxes), in device units of `g` from the paper's corner, as drawn on the printer;
// nothing when the page has no object that draws.
std::optional<QRect> pageObjectExtents(const Document& doc, int page, const PrinterGeometry& g);

// The page's output area. Page Extents: the printable area. Set Extents: each edge either from
// the objects' extents (a margin of 5 % of their size at the left and top, 10 % at the right
// and bottom, the physical offset subtracted or added at the left and top as `use` says) or
// fixed at the page's XMin, YMin, XMax, YMax millimetres, all measured from the paper's corner,
// so that width = right edge − clipLeft. Empty when an automatic edge is asked of a page
// without objects, or when the edges leave no area.
OutputArea computeOutputArea(const Document& doc, int page, const PrinterGeometry& g, AreaUse use);

// The page drawn on an enhanced metafile of area.width × area.height device units of the
// printer, turned 90° to the left with `rotateLeft`. The area must not be empty.
QByteArray renderPageMetafile(const Document& doc, int page, const PrinterGeometry& g,
                              const OutputArea& area, bool rotateLeft);

// Writes page `page` as an enhanced metafile file of its output area (metafile variant); the
// page's Rotate is not applied. The file is replaced whole or not at all.
Outcome<void> SaveMetafile(const Document& doc, int page, const PrinterGeometry& g,
                           const QString& path);

// A page picture for the system clipboard in three forms at once, each of the same picture:
// the metafile, an SVG drawn at the printer's resolution and a PNG at kClipboardPngDpi (left
// empty when the area is too large for a picture of pixels). `size` is the metafile's size in
// printer device units, width and height exchanged when turned.
struct PagePicture {
    QByteArray emf, svg, png;
    QSize size;
};
// The clipboard copy of page `page`: its output area (clipboard variant), turned 90° to the
// left in every form when the page's Rotate is set. "No area to copy." when the area is empty.
Outcome<PagePicture> pageClipboardPicture(const Document& doc, int page, const PrinterGeometry& g);
// The same put on the clipboard, replacing what it held.
Outcome<void> CopyPagetoClipboard(const Document& doc, int page, const PrinterGeometry& g,
                                  ClipboardPort& clipboard);

// Whole pages: the printer's paper at each page's orientation, the drawing at its place on
// the paper and clipped to the printable area, as the printer prints it.
//
// PDF: one PDF page per document page, each with its own size and orientation; vector, text
// as text with the fonts embedded.
Outcome<QByteArray> pagesPdf(const Document& doc, const QList<int>& pages,
                             const PrinterPort& printer);
// SVG: vector, text as text.
Outcome<QByteArray> pageSvg(const Document& doc, int page, const PrinterPort& printer);
// PNG at `dpi` dots per inch: the printer path on a virtual printer of that resolution.
Outcome<QByteArray> pagePng(const Document& doc, int page, const PrinterPort& printer, int dpi);
// EMF: the printable area at the printer's resolution (the Page Extents picture).
Outcome<QByteArray> pageEmf(const Document& doc, int page, const PrinterPort& printer);

// The resolution vector files (PDF, SVG) are drawn at: the printer's, up to kVectorDpi.
int vectorDpi(const PrinterGeometry& g);

enum class ExportFormat { Pdf, Svg, Png, Emf };
// By the file name's extension, in any letter case.
std::optional<ExportFormat> exportFormatOf(const QString& path);

// Writes the pages (indices into the document's pages) to `path` in the format its extension
// names: a PDF takes any number of pages, SVG, PNG and EMF exactly one; `dpi` is the PNG's
// resolution. The file is written to a temporary file and renamed into place, so a failure
// leaves what was there before; no backup is made.
Outcome<void> exportPages(const Document& doc, const QList<int>& pages, const PrinterPort& printer,
                          const QString& path, int dpi);

// Writes `bytes` to `path` whole or not at all (temporary file, flushed, renamed).
Outcome<void> writeOutputFile(const QString& path, const QByteArray& bytes);

} // namespace corvix
