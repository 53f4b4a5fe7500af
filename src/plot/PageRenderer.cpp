#include "plot/PageRenderer.h"

#include "plot/FrameDrawing.h"
#include "plot/ImageDrawing.h"
#include "plot/LegendDrawing.h"
#include "plot/SeriesDrawing.h"
#include "plot/ShapeDrawing.h"
#include "plot/TextBoxDrawing.h"

namespace corvix {

namespace {

// The frame layer of the plot pass (grid, axes, labels, border) for every visible plot.
// The series layer of the same pass comes before this layer when PlotDataOnTop is off,
// after it when on, so that by default the data of every plot lie above the grids of all
// plots of the page.
void drawPlotFrames(const Document& doc, const TPlotPage& p, const OutputContext& ctx,
                    Canvas& canvas, RenderedPage& out) {
    for (int i = 0; i < p.Plots.size(); ++i) {
        const TPlotBox& plot = p.Plots.at(i);
        if (plot.Visible)
            out.plots[i] = toQRect(DrawPlotFrame(canvas, plot, doc.settings, ctx));
    }
}

// The series layer of the plot pass for every visible plot.
void drawPlotSeries(const Document& doc, int page, const OutputContext& ctx, Canvas& canvas,
                    const RenderSelection& sel, QSize paper, RenderedPage& out) {
    const TPlotPage& p = doc.pages().at(page);
    for (int i = 0; i < p.Plots.size(); ++i)
        if (p.Plots.at(i).Visible)
            out.plots[i] = toQRect(DrawPlotSeries(canvas, doc, page, i, ctx, sel, paper));
}

// The legend pass, after every plot of the page: legends lie above all data and grids.
void drawLegends(const Document& doc, int page, const OutputContext& ctx, Canvas& canvas,
                 RenderedPage& out) {
    const TPlotPage& p = doc.pages().at(page);
    for (int i = 0; i < p.Plots.size(); ++i) {
        const DeviceRect r = DrawPlotLegend(canvas, doc, page, i, ctx);
        out.legends[i] = r == DeviceRect{} ? QRect() : toQRect(r);
    }
    canvas.setFont(canvasFont(doc.settings.DefaultTextFont, ctx));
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
                                  Canvas& canvas, const RenderSelection& selection, QSize paper) {
    const TPlotPage& p = doc.pages().at(page);
    RenderedPage out;
    // Each kind reports an empty rectangle until it has a drawing of its own.
    out.plots.resize(p.Plots.size());
    out.legends.resize(p.Plots.size());
    out.images.resize(p.Images.size());
    out.shapes.resize(p.Shapes.size());
    out.texts.resize(p.Texts.size());
    // Selection marks belong to the screen: a printed page never shows them.
    const RenderSelection sel = ctx.showsSelection() ? selection : RenderSelection{};
    if (doc.settings.PlotDataOnTop) {
        drawPlotFrames(doc, p, ctx, canvas, out);
        drawPlotSeries(doc, page, ctx, canvas, sel, paper, out);
    } else {
        drawPlotSeries(doc, page, ctx, canvas, sel, paper, out);
        drawPlotFrames(doc, p, ctx, canvas, out);
    }
    drawLegends(doc, page, ctx, canvas, out);
    out.images = DrawPageImages(canvas, p, doc.settings, ctx, sel.SelImage);
    out.shapes = DrawPageShapes(canvas, p, doc.settings, ctx, sel.SelShape, sel.HandleSize);
    // Text layer: the free text boxes, then the axis titles of the visible plots.
    DrawnTexts texts = DrawPageTexts(canvas, p, doc.settings, ctx);
    out.texts = std::move(texts.texts);
    out.xTitles = std::move(texts.xTitles);
    out.yTitles = std::move(texts.yTitles);
    canvas.flush();
    return out;
}

} // namespace corvix
