/*
 * Draws a page's pictures: DrawPageImages walks the page's Images in order, and DrawPlotImage maps
 * each one to a device rectangle through the OutputContext and stretches the picture into it. The
 * output decides the layering. On paper a bordered frame goes down first and the picture,
 * flattened by printerPicture, over it. On the screen the picture goes first, then the frame and,
 * for the selected image only, four corner handles.
 */
#include "plot/ImageDrawing.h"

#include "base/Rounding.h"
#include "plot/Primitives.h"
#include <QPainter>
#include <algorithm>

namespace corvix {

namespace {

// Sorts each pair of edges so that width and height are never negative: left 50 and right 20 give
// x 20, width 30.
QRect normalisedRect(const DeviceRect& r) {
    const int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
    const int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
    return QRect(l, t, rr - l, b - t);
}

void setBorderPen(Canvas& canvas, const DocumentSettings& settings, const OutputContext& ctx) {
    const TPen& bp = settings.BorderPen;
    canvas.setPen(CanvasPen{ctx.penWidth(bp.Width), bp.Color, bp.Style, PenMode::Copy});
}

void drawFrame(Canvas& canvas, const DeviceRect& r, const DocumentSettings& settings,
               const OutputContext& ctx) {
    setBorderPen(canvas, settings, ctx);
    DrawRectangle(canvas, r.left, r.top, r.right, r.bottom, ctx.dashScale(),
                  DashLengths{settings.Dash, settings.Dot, settings.Space});
}

// Each handle is a lime square reaching kImageHandleSize pixels either side of a corner, outlined
// by a 1-pixel black pen, at top-left, top-right, bottom-right and bottom-left.
void drawHandles(Canvas& canvas, const DeviceRect& r) {
    const int h = kImageHandleSize;
    canvas.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
    canvas.setBrush(CanvasBrush{clLime, true});
    const QPoint corners[] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (const QPoint& p : corners)
        canvas.rectangle(p.x() - h, p.y() - h, p.x() + h, p.y() + h);
}

// Keeps the edges as given, unlike normalisedRect, so an image with a negative size gets a
// negative width or height here.
QRect stretchTarget(const DeviceRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

DeviceRect imageDeviceRect(const TPlotImage& image, const OutputContext& ctx) {
    return ctx.pageBox(image.XOrig, image.YOrig, image.Width, image.Height);
}

QImage printerPicture(const QImage& picture) {
    if (picture.isNull())
        return picture;
    // Without alpha a plain format conversion is enough; with alpha the picture is painted over a
    // white image so that its transparent pixels come out white.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage out(picture.size(), QImage::Format_RGB888);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    p.end();
    return out;
}

DeviceRect DrawPlotImage(Canvas& canvas, const TPlotImage& image, const DocumentSettings& settings,
                         const OutputContext& ctx, bool selected) {
    const DeviceRect r = imageDeviceRect(image, ctx);
    if (ctx.opaquePictures()) {
        // On paper the frame goes first and the picture, made opaque, over it.
        if (image.Border)
            drawFrame(canvas, r, settings, ctx);
        canvas.stretchImage(stretchTarget(r), printerPicture(image.Picture));
    } else {
        canvas.stretchImage(stretchTarget(r), image.Picture);
        if (image.Border)
            drawFrame(canvas, r, settings, ctx);
        if (selected)
            drawHandles(canvas, r);
    }
    return r;
}

QList<QRect> DrawPageImages(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                            const OutputContext& ctx, int selImage) {
    QList<QRect> out;
    out.reserve(p.Images.size());
    const bool marks = ctx.showsSelection();
    // A selImage of -1, or any index past the list, matches no image, so no handles are drawn.
    for (int i = 0; i < p.Images.size(); ++i) {
        const DeviceRect r =
            DrawPlotImage(canvas, p.Images.at(i), settings, ctx, marks && i == selImage);
        out.append(normalisedRect(r));
    }
    return out;
}

} // namespace corvix
