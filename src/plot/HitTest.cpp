#include "plot/HitTest.h"

#include <cmath>
#include <cstdlib>

namespace corvix {

namespace {

// A recorded rectangle as the drawing's edges: a line shape's may run any way round.
struct Edges {
    int left, top, right, bottom;
};

Edges edgesOf(const QRect& r) {
    return Edges{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

bool strictlyInside(const QRect& r, QPoint p) {
    if (r.isNull())
        return false;
    Edges e = edgesOf(r);
    if (e.left > e.right)
        std::swap(e.left, e.right);
    if (e.top > e.bottom)
        std::swap(e.top, e.bottom);
    return e.left < p.x() && p.x() < e.right && e.top < p.y() && p.y() < e.bottom;
}

QPoint cornerOf(const Edges& e, int handle) {
    switch (handle) {
    case 1:
        return {e.left, e.top};
    case 2:
        return {e.right, e.top};
    case 3:
        return {e.right, e.bottom};
    default:
        return {e.left, e.bottom};
    }
}

// The handle of `r` under `p` (1 … 4), 0 for none; a line or arrow has only 2 and 4.
int handleAt(const QRect& r, QPoint p, int handleSize, bool lineLike) {
    if (r.isNull())
        return 0;
    const Edges e = edgesOf(r);
    for (int h = 1; h <= 4; ++h) {
        if (lineLike && h != 2 && h != 4)
            continue;
        const QPoint c = cornerOf(e, h);
        if (std::abs(p.x() - c.x()) < handleSize && std::abs(p.y() - c.y()) < handleSize)
            return h;
    }
    return 0;
}

// A line or arrow drawn from the bottom-left to the top-right corner of its rectangle.
bool nearLine(const QRect& r, QPoint p) {
    const Edges e = edgesOf(r);
    const double x1 = e.left, y1 = e.bottom, x2 = e.right, y2 = e.top;
    constexpr double kBoxMargin = 10.0;
    constexpr double kDistance = 15.0;
    const double x = p.x(), y = p.y();
    if (x <= std::min(x1, x2) - kBoxMargin || x >= std::max(x1, x2) + kBoxMargin ||
        y <= std::min(y1, y2) - kBoxMargin || y >= std::max(y1, y2) + kBoxMargin)
        return false;
    const double dx = x2 - x1, dy = y2 - y1;
    // Horizontal and vertical distances from the point to the line.
    const double a = dy != 0 ? x - (x1 + (y - y1) * dx / dy) : 0.0;
    const double b = dx != 0 ? y - (y1 + (x - x1) * dy / dx) : 0.0;
    double d;
    if (std::fabs(dy) < kDistance && std::fabs(dy) <= std::fabs(dx))
        d = dx != 0 ? std::fabs(b) : std::fabs(y - (y1 + y2) / 2); // near horizontal
    else if (std::fabs(dx) < kDistance)
        d = std::fabs(a); // near vertical
    else
        d = (a == 0 || b == 0) ? 0.0 : std::fabs(a * b) / std::hypot(a, b);
    return d < kDistance;
}

bool shapeIsLine(const TPlotPage& page, int i) {
    return i < page.Shapes.size() && page.Shapes.at(i).isLineLike();
}

// The last rectangle of `rects` containing `p`, or -1.
int lastInside(const QList<QRect>& rects, QPoint p) {
    for (int i = static_cast<int>(rects.size()) - 1; i >= 0; --i)
        if (strictlyInside(rects.at(i), p))
            return i;
    return -1;
}

std::optional<PageHit> hitText(const RenderedPage& rendered, QPoint p) {
    // Free texts lie above the axis titles; among the titles, later plots above earlier
    // ones and a plot's y title above its x title.
    const int text = lastInside(rendered.texts, p);
    if (text >= 0)
        return PageHit{{PageObjectKind::Text, text}, 0};
    const qsizetype titles = std::min(rendered.xTitles.size(), rendered.yTitles.size());
    for (int i = static_cast<int>(titles) - 1; i >= 0; --i) {
        if (strictlyInside(rendered.yTitles.at(i), p))
            return PageHit{{PageObjectKind::YTitle, i}, 0};
        if (strictlyInside(rendered.xTitles.at(i), p))
            return PageHit{{PageObjectKind::XTitle, i}, 0};
    }
    return std::nullopt;
}

std::optional<PageHit> hitShape(const RenderedPage& rendered, QPoint p, const TPlotPage& page,
                                const Selection& sel, int handleSize) {
    const int selected = sel.SelShape;
    if (selected >= 0 && selected < rendered.shapes.size()) {
        const int h =
            handleAt(rendered.shapes.at(selected), p, handleSize, shapeIsLine(page, selected));
        if (h)
            return PageHit{{PageObjectKind::Shape, selected}, h};
    }
    for (int i = static_cast<int>(rendered.shapes.size()) - 1; i >= 0; --i) {
        const QRect& r = rendered.shapes.at(i);
        if (shapeIsLine(page, i) ? nearLine(r, p) : strictlyInside(r, p))
            return PageHit{{PageObjectKind::Shape, i}, 0};
    }
    return std::nullopt;
}

// The handles of the selected object of a kind first, then its bodies (the last hit wins);
// with `keepSelected` the selected body before the others.
std::optional<PageHit> hitBoxes(const QList<QRect>& rects, PageObjectKind kind, int selected,
                                QPoint p, int handleSize, bool keepSelected) {
    if (selected >= 0 && selected < rects.size()) {
        if (const int h = handleAt(rects.at(selected), p, handleSize, false))
            return PageHit{{kind, selected}, h};
        if (keepSelected && strictlyInside(rects.at(selected), p))
            return PageHit{{kind, selected}, 0};
    }
    const int i = lastInside(rects, p);
    if (i >= 0)
        return PageHit{{kind, i}, 0};
    return std::nullopt;
}

} // namespace

std::optional<PageHit> hitTest(const RenderedPage& rendered, QPoint point, const TPlotPage& page,
                               const Selection& selection, int handleSize) {
    if (auto hit = hitText(rendered, point))
        return hit;
    if (auto hit = hitShape(rendered, point, page, selection, handleSize))
        return hit;
    if (auto hit = hitBoxes(rendered.images, PageObjectKind::Image, selection.SelImage, point,
                            handleSize, false))
        return hit;
    // Legends have no handles.
    if (auto hit = hitBoxes(rendered.legends, PageObjectKind::Legend, -1, point, handleSize, false))
        return hit;
    // Overlapping plots: a click inside the selected one keeps it.
    return hitBoxes(rendered.plots, PageObjectKind::Plot, selection.SelPlot, point, handleSize,
                    true);
}

} // namespace corvix
