#include "plot/PageRenderer.h"

#include "plot/FrameDrawing.h"
#include "plot/TextBoxDrawing.h"

namespace corvix {

namespace {

QRect gdiRect(const DeviceRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The frame layer of the plot pass (grid, axes, labels, border) for every visible plot.
// The series layer of the same pass is drawn by the series renderer: before this layer when
// PlotDataOnTop is off, after it when on, so that by default the data of every plot lie
// above the grids of all plots of the page.
void drawPlotFrames(const Document& doc, const TPlotPage& p, const OutputContext& ctx,
                    Canvas& canvas, RenderedPage& out) {
    for (int i = 0; i < p.Plots.size(); ++i) {
        const TPlotBox& plot = p.Plots.at(i);
        if (plot.Visible)
            out.plots[i] = gdiRect(DrawPlotFrame(canvas, plot, doc.settings, ctx));
    }
}

} // namespace

QList<QRect> RenderedPage::all() const {
    QList<QRect> out;
    for (const QList<QRect>* l : {&plots, &legends, &images, &shapes, &texts, &xTitles, &yTitles})
        for (const QRect& r : *l)
            if (!r.isNull())
                out.append(r);
    return out;
}

RenderedPage PageRenderer::render(const Document& doc, int page, const OutputContext& ctx,
                                  Canvas& canvas) {
    const TPlotPage& p = doc.pages().at(page);
    RenderedPage out;
    // Each kind reports an empty rectangle until it has a drawing of its own.
    out.plots.resize(p.Plots.size());
    out.legends.resize(p.Plots.size());
    out.images.resize(p.Images.size());
    out.shapes.resize(p.Shapes.size());
    out.texts.resize(p.Texts.size());
    drawPlotFrames(doc, p, ctx, canvas, out);
    // Text layer: the free text boxes, then the axis titles of the visible plots.
    DrawnTexts texts = DrawPageTexts(canvas, p, doc.settings, ctx);
    out.texts = std::move(texts.texts);
    out.xTitles = std::move(texts.xTitles);
    out.yTitles = std::move(texts.yTitles);
    canvas.flush();
    return out;
}

} // namespace corvix
