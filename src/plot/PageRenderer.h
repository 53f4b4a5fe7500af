#pragma once
// The one routine that draws a page, for every output: the screen, printers, metafiles,
// PDF, SVG, PNG and clipboard pictures. It never writes the document.
#include "model/Document.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include <QList>
#include <QRect>

namespace corvix {

// Where each object of the page was drawn, in device pixels, index for index with the
// page's lists. The view keeps them for hit tests, focus marks and the page extents.
struct RenderedPage {
    QList<QRect> plots;
    QList<QRect> legends;
    QList<QRect> images;
    QList<QRect> shapes;
    QList<QRect> texts;
    // The axis titles, index for index with the page's plots (empty for hidden plots).
    QList<QRect> xTitles;
    QList<QRect> yTitles;
    // Every rectangle, for the page extents.
    QList<QRect> all() const;
};

class PageRenderer {
  public:
    // Draws page `page` of `doc` in stacking order: plots (frames and series in the order
    // PlotDataOnTop asks), legends, images, shapes, text boxes.
    static RenderedPage render(const Document& doc, int page, const OutputContext& ctx,
                               Canvas& canvas);
};

} // namespace corvix
