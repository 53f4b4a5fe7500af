#include "plot/ImageDrawing.h"

#include "base/Rounding.h"
#include "plot/Primitives.h"
#include <QPainter>
#include <algorithm>

namespace corvix {

namespace {

int clampCoord(long long v) {
    constexpr long long limit = 1LL << 30;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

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

void drawHandles(Canvas& canvas, const DeviceRect& r) {
    const int h = kImageHandleSize;
    canvas.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
    canvas.setBrush(CanvasBrush{clLime, true});
    const QPoint corners[] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (const QPoint& p : corners)
        canvas.rectangle(p.x() - h, p.y() - h, p.x() + h, p.y() + h);
}

QRect stretchTarget(const DeviceRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

DeviceRect imageDeviceRect(const TPlotImage& image, const OutputContext& ctx) {
    DeviceRect r;
    if (ctx.kind() == OutputContext::Kind::Screen) {
        // Each edge through the screen mapping, so that neighbouring objects meet exactly.
        r.left = ctx.pageX(image.XOrig);
        r.top = ctx.pageY(image.YOrig - image.Height);
        r.right = ctx.pageX(image.XOrig + image.Width);
        r.bottom = ctx.pageY(image.YOrig);
        return r;
    }
    // A printer places the lower-left corner and adds the size, each rounded once.
    const int x = ctx.pageX(image.XOrig);
    const int y = ctx.pageY(image.YOrig);
    const int w = roundEven(ctx.pxPerMmX() * image.Width);
    const int h = roundEven(ctx.pxPerMmY() * image.Height);
    r.left = x;
    r.right = clampCoord(static_cast<long long>(x) + w);
    r.top = clampCoord(static_cast<long long>(y) - h);
    r.bottom = y;
    return r;
}

QImage printerPicture(const QImage& picture) {
    if (picture.isNull())
        return picture;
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
    if (ctx.kind() == OutputContext::Kind::Screen) {
        canvas.stretchImage(stretchTarget(r), image.Picture);
        if (image.Border)
            drawFrame(canvas, r, settings, ctx);
        if (selected)
            drawHandles(canvas, r);
    } else {
        // On paper the frame goes first and the picture, made opaque, over it.
        if (image.Border)
            drawFrame(canvas, r, settings, ctx);
        canvas.stretchImage(stretchTarget(r), printerPicture(image.Picture));
    }
    return r;
}

QList<QRect> DrawPageImages(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                            const OutputContext& ctx, int selImage) {
    QList<QRect> out;
    out.reserve(p.Images.size());
    const bool marks = ctx.kind() == OutputContext::Kind::Screen;
    for (int i = 0; i < p.Images.size(); ++i) {
        const DeviceRect r =
            DrawPlotImage(canvas, p.Images.at(i), settings, ctx, marks && i == selImage);
        out.append(normalisedRect(r));
    }
    return out;
}

} // namespace corvix
