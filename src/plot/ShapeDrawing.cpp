#include "plot/ShapeDrawing.h"

#include "plot/Primitives.h"
#include "plot/TextBoxDrawing.h"
#include <utility>

namespace corvix {

namespace {

bool staleAttachment(const TGShape& s, qsizetype plots) {
    return s.Plot < -1 || s.Plot >= plots;
}

// The outline style of a rectangle or ellipse: the page view draws dashed outlines solid (a
// wide dashed pen is unreadable at small zooms); printers lay the dashes. A clear or
// inside-frame outline is kept, so the screen never shows an outline that does not print.
int boxOutlineStyle(int style, const OutputContext& ctx) {
    const bool dashed = style >= psDash && style <= psDashDotDot;
    return dashed && ctx.solidBoxOutlines() ? int(psSolid) : style;
}

} // namespace

QPointF shapeAttachmentOrigin(const TGShape& shape, const TPlotPage& p) {
    if (shape.Plot > -1 && shape.Plot < p.Plots.size())
        return p.Plots.at(shape.Plot).origin();
    return QPointF(0, 0);
}

DeviceRect shapeDeviceRect(const TGShape& shape, double oxMm, double oyMm,
                           const OutputContext& ctx) {
    DeviceRect r;
    r.left = ctx.pageX(oxMm + shape.XOrig);
    r.top = ctx.pageY(oyMm + shape.YOrig - shape.Height);
    r.right = ctx.pageX(oxMm + shape.XOrig + shape.Width);
    r.bottom = ctx.pageY(oyMm + shape.YOrig);
    return r;
}

void DrawShape(Canvas& canvas, const TGShape& shape, const DeviceRect& r,
               const DocumentSettings& settings, const OutputContext& ctx) {
    const TPen& pen = shape.Pen;
    canvas.setPen(CanvasPen{ctx.penWidth(pen.Width), pen.Color, pen.Style, PenMode::Copy});
    canvas.setBrush(CanvasBrush{shape.Brush.Color, shape.Brush.isSolid()});
    switch (shape.Type) {
    case stLine:
        StyledLine(canvas, QPoint(r.left, r.bottom), QPoint(r.right, r.top), ctx.dashScale(),
                   DashLengths{settings.Dash, settings.Dot, settings.Space});
        break;
    case stArrow:
        // The head is 4 mm at any zoom.
        DrawArrow(canvas, r.left, r.bottom, ctx.lengthPxX(4.0), r.right, r.top);
        break;
    case stRectangle:
    case stEllipse: {
        CanvasPen outline = canvas.pen();
        outline.style = boxOutlineStyle(pen.Style, ctx);
        canvas.setPen(outline);
        if (shape.Type == stRectangle)
            canvas.rectangle(r.left, r.top, r.right, r.bottom);
        else
            canvas.ellipse(r.left, r.top, r.right, r.bottom);
        break;
    }
    default:
        break; // an unknown kind from a newer file draws nothing
    }
}

void DrawShapeHandles(Canvas& canvas, const TGShape& shape, const DeviceRect& r, int handleSize) {
    canvas.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
    canvas.setBrush(CanvasBrush{clLime, true});
    const QPoint corners[] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    const int h = handleSize;
    for (int c = 1; c <= 4; ++c) {
        if (shape.isLineLike() && c != 2 && c != 4)
            continue;
        const QPoint& p = corners[c - 1];
        canvas.rectangle(p.x() - h, p.y() - h, p.x() + h, p.y() + h);
    }
}

QList<QRect> DrawPageShapes(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                            const OutputContext& ctx, int selShape, int handleSize) {
    QList<QRect> out;
    out.reserve(p.Shapes.size());
    for (qsizetype i = 0; i < p.Shapes.size(); ++i) {
        const TGShape& shape = p.Shapes.at(i);
        const QPointF o = shapeAttachmentOrigin(shape, p);
        const DeviceRect r = shapeDeviceRect(shape, o.x(), o.y(), ctx);
        DrawShape(canvas, shape, r, settings, ctx);
        if (i == selShape)
            DrawShapeHandles(canvas, shape, r, handleSize);
        out.append(toQRect(r));
    }
    return out;
}

void repairShapeAttachments(TPlotPage& p) {
    const qsizetype plots = p.Plots.size();
    // Look first through a const view: writing through the non-const list would detach it
    // from the undo snapshots even when nothing changes.
    bool needed = false;
    for (const TGShape& s : std::as_const(p.Shapes))
        needed = needed || staleAttachment(s, plots);
    if (!needed)
        return;
    for (TGShape& s : p.Shapes)
        if (staleAttachment(s, plots))
            s.Plot = -1;
}

} // namespace corvix
