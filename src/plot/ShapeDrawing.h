#pragma once
// Shapes on every output: lines (in the pen's dash style, dashes keeping their size in
// millimetres), arrows, and rectangles and ellipses filled with their brush; on the screen
// the selected shape's green corner handles.
#include "model/Document.h"
#include "model/TGShape.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include <QList>
#include <QPointF>
#include <QRect>

namespace corvix {

// The page origin (mm) a shape of page `p` is placed from: the origin of the plot it is
// attached to, or (0, 0) for the page and for a plot index the page does not have.
QPointF shapeAttachmentOrigin(const TGShape& shape, const TPlotPage& p);

// The device rectangle of a shape whose origin is relative to (oxMm, oyMm) on the page:
// left, top, right, bottom of its extent, not normalised (a line or arrow runs from
// (left, bottom) to (right, top)).
DeviceRect shapeDeviceRect(const TGShape& shape, double oxMm, double oyMm,
                           const OutputContext& ctx);

// Draws one shape into its device rectangle `r` with its pen (width converted for the
// output) and brush. The screen draws a dashed rectangle or ellipse with a solid outline;
// printers keep its dashes.
void DrawShape(Canvas& canvas, const TGShape& shape, const DeviceRect& r,
               const DocumentSettings& settings, const OutputContext& ctx);

// The green corner handles of a selected shape drawn into `r` with the selection pen: corners
// 1 to 4 of a rectangle or ellipse, the two ends (corners 2 and 4) of a line or arrow.
void DrawShapeHandles(Canvas& canvas, const TGShape& shape, const DeviceRect& r,
                      int handleSize = 4);

// The shape layer of page `p`: every shape in list order, then the handles of shape
// `selShape` (-1: none; printers pass -1, as a printed page shows no selection). Returns
// where each was drawn, index for index with the page's Shapes: QRect(left, top, right -
// left, bottom - top) of the rectangle above, so that for a line or arrow the start is
// (left(), bottom() + 1) and the end (right() + 1, top()). Never writes the document: a
// shape attached to a plot the page does not have is drawn on the page.
QList<QRect> DrawPageShapes(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                            const OutputContext& ctx, int selShape, int handleSize = 4);

// The layout step of the shapes of a page: a shape attached to a plot index the page does
// not have is put back on the page (-1). Idempotent; writes nothing when nothing is stale,
// so the page's shape list stays shared with the undo snapshots.
void repairShapeAttachments(TPlotPage& p);

} // namespace corvix
