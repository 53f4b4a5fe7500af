#pragma once
// The one routine that draws a page, for every output: the screen, printers, metafiles,
// PDF, SVG, PNG and clipboard pictures. It never writes the document.
#include "model/Document.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include "plot/RenderSelection.h"
#include <QList>
#include <QRect>
#include <QSize>

namespace corvix {

// Where each object of the page was drawn, in device pixels, index for index with the
// page's lists. The view keeps them for hit tests, focus marks and the page extents.
struct RenderedPage {
    QList<QRect> plots;   // the frames (a polar plot's: the square around its rim)
    QList<QRect> legends; // null while a legend or its plot is hidden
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
    //
    // `selection`: the page view's selection, shown as the highlighted series and the green
    // corner handles of the selected plot; ignored on printers. `paper`: the physical page
    // in page device units, the extent a plot that clips its series one way only lets them
    // run to the other way (unbounded when empty).
    static RenderedPage render(const Document& doc, int page, const OutputContext& ctx,
                               Canvas& canvas, const RenderSelection& selection = {},
                               QSize paper = {});
};

} // namespace corvix
