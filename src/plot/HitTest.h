#pragma once
// Which object of the page view a pointer position falls on, from where the page was last
// drawn (RenderedPage): the order in which a mouse click picks an object.
#include "model/PageObjectRef.h"
#include "model/Selection.h"
#include "model/TPlotPage.h"
#include "plot/PageRenderer.h"
#include <QPoint>
#include <optional>

namespace corvix {

// What a point hits: an object, and for the selected shape, image or plot one of its corner
// handles (1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left; 0 the object itself).
struct PageHit {
    PageObjectRef ref;
    int handle = 0;
    friend bool operator==(const PageHit&, const PageHit&) = default;
};

// The object under `point` (pixels of the drawing `rendered` records) on page `page` with
// `selection`. The kinds are tried in this order and the first that hits decides: texts (the
// axis titles of the visible plots, then the free texts), shapes, images, legends, plots.
// Within a kind the last hit in that order wins, as it is drawn on top; the handles of the
// selected shape, image or plot come before the bodies of their kind, and a selected plot
// under the point stays the one hit. A point is inside a rectangle only strictly; a handle is
// the square of ±handleSize pixels around its corner. A line or arrow is hit near its stroke
// (within 15 pixels) inside its ends' box widened by 10 pixels, and has only handles 2 and 4.
std::optional<PageHit> hitTest(const RenderedPage& rendered, QPoint point, const TPlotPage& page,
                               const Selection& selection, int handleSize = 4);

} // namespace corvix
