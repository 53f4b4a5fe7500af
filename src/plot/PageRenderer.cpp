#include "plot/PageRenderer.h"

namespace corvix {

QList<QRect> RenderedPage::all() const {
    QList<QRect> out;
    for (const QList<QRect>* l : {&plots, &legends, &images, &shapes, &texts})
        for (const QRect& r : *l)
            if (!r.isNull())
                out.append(r);
    return out;
}

RenderedPage PageRenderer::render(const Document& doc, int page, const OutputContext& ctx,
                                  Canvas& canvas) {
    (void)ctx;
    const TPlotPage& p = doc.pages().at(page);
    RenderedPage out;
    // Each kind reports an empty rectangle until it has a drawing of its own.
    out.plots.resize(p.Plots.size());
    out.legends.resize(p.Plots.size());
    out.images.resize(p.Images.size());
    out.shapes.resize(p.Shapes.size());
    out.texts.resize(p.Texts.size());
    canvas.flush();
    return out;
}

} // namespace corvix
