/*
 * Implements Canvas on a QPainter that is either created on a paint device and ended in the
 * destructor, or borrowed from a caller. Pen, brush, font and clip are kept in Canvas terms and
 * turned into Qt state just before each drawing call through applyStroke, applyFill and applyMode.
 * Each drawing call first calls flush. Solid lines in copy-like modes go through PolylineReducer
 * when reduction is on: they are cut to the visible rectangle and split into runs or chunks.
 * Raster targets get XOR modes only when the engine supports them, and an off-device cut only when
 * the painter's coordinates are device pixels. drawLineCall counts each line call in stats_.
 */
#include "plot/PainterCanvas.h"

#include "base/Rounding.h"
#include "plot/FontFactory.h"
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace corvix {

namespace {

// Only the three colour bytes are used; any bits above them are ignored.
QColor qcolor(TColor c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

TColor invertedColor(TColor c) {
    // InvertedCopy draws the complement of each channel. For example, 0x0000FF becomes 0xFFFF00;
    // the mask drops the high byte that ~ sets.
    return ~c & 0xFFFFFFu;
}

// psInsideFrame and any unknown style stroke as a solid line; boxFigure and arc handle the
// inside-frame placement.
Qt::PenStyle qtPenStyle(int style) {
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

bool isSymbolFace(const QString& face) {
    return face.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

int qtCount(std::size_t n) {
    // Qt takes int counts, so larger sizes are clamped to INT_MAX.
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

// Figures are drawn whole, so a pen of odd width above one can be placed half a pixel down and
// right: its outline then runs through pixel centres and its curves are symmetric. Lines keep
// Qt's own placement, which is what makes their pieces join exactly as Qt draws them whole.
class HalfPixel {
  public:
    // Only widths 3, 5, 7 and so on are shifted; widths 1 and 2 keep Qt's placement.
    HalfPixel(QPainter* p, int penWidth) : p_(p), on_(penWidth > 1 && penWidth % 2 == 1) {
        if (on_) {
            saved_ = p_->worldTransform();
            p_->translate(0.5, 0.5);
        }
    }
    // Restores the transform saved at construction, so the shift lasts only for one figure.
    ~HalfPixel() {
        if (on_)
            p_->setWorldTransform(saved_);
    }
    HalfPixel(const HalfPixel&) = delete;
    HalfPixel& operator=(const HalfPixel&) = delete;

  private:
    QPainter* p_;
    bool on_;
    QTransform saved_;
};

} // namespace

PainterCanvas::PainterCanvas(QPaintDevice* device)
    : owned_(std::make_unique<QPainter>(device)), p_(owned_.get()) {
    init();
}

PainterCanvas::PainterCanvas(QPainter& painter) : p_(&painter) {
    init();
}

// Flushes before ending a painter it owns; a borrowed painter is left active for its owner.
PainterCanvas::~PainterCanvas() {
    flush();
    if (owned_ && owned_->isActive())
        owned_->end();
}

void PainterCanvas::init() {
    // An inactive painter leaves raster_ and rasterOps_ false, and every drawing call then returns
    // at once.
    const QPaintEngine* engine = p_->isActive() ? p_->paintEngine() : nullptr;
    raster_ = engine && engine->type() == QPaintEngine::Raster;
    rasterOps_ = engine && engine->hasFeature(QPaintEngine::RasterOpModes);
    if (!p_->isActive())
        return;
    p_->setRenderHint(QPainter::Antialiasing, false);
    p_->setRenderHint(QPainter::TextAntialiasing, true);
    p_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // baseClip_ is the clip the painter arrived with. setClipRect intersects with it instead of
    // replacing it.
    if (p_->hasClipping())
        baseClip_ = p_->clipRegion();
    // Lines wholly off a raster target are dropped; vector targets keep what lies off the page.
    const QPaintDevice* d = p_->device();
    // Set only when painter coordinates are device pixels. Otherwise, with no clips, visibleRect
    // is nullopt and lines are not cut.
    if (raster_ && d && p_->deviceTransform().isIdentity())
        deviceRect_ = QRect(0, 0, d->width(), d->height());
}

// Flushes so that pending work is drawn under the old setting.
void PainterCanvas::setReduction(bool on) {
    flush();
    reduce_ = on;
}

bool PainterCanvas::penVisible() const {
    return pen_.style != psClear;
}

int PainterCanvas::penWidth() const {
    // A width of 0 or less strokes as one pixel.
    return std::max(1, pen_.width);
}

bool PainterCanvas::copyLikeMode() const {
    // Without raster-op support, Xor and NotXor draw as plain SourceOver in applyMode, so they
    // count as copies here.
    return pen_.mode == PenMode::Copy || pen_.mode == PenMode::InvertedCopy || !rasterOps_;
}

void PainterCanvas::applyMode() {
    if (!p_->isActive())
        return;
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    if (rasterOps_ && pen_.mode == PenMode::Xor)
        m = QPainter::RasterOp_SourceXorDestination;
    else if (rasterOps_ && pen_.mode == PenMode::NotXor)
        m = QPainter::RasterOp_NotSourceXorDestination;
    p_->setCompositionMode(m);
}

void PainterCanvas::applyStroke() {
    // Strokes use round caps and joins, and the brush is cleared so that a polygon outline is not
    // filled.
    const TColor c = pen_.mode == PenMode::InvertedCopy ? invertedColor(pen_.color) : pen_.color;
    QPen qp(QBrush(qcolor(c)), penWidth(), qtPenStyle(pen_.style), Qt::RoundCap, Qt::RoundJoin);
    p_->setPen(qp);
    p_->setBrush(Qt::NoBrush);
    applyMode();
}

void PainterCanvas::applyFill() {
    const TColor c =
        pen_.mode == PenMode::InvertedCopy ? invertedColor(brush_.color) : brush_.color;
    p_->setPen(Qt::NoPen);
    p_->setBrush(QBrush(qcolor(c)));
    applyMode();
}

std::optional<QRect> PainterCanvas::visibleRect() const {
    std::optional<QRect> v = deviceRect_;
    // The intersection of the device rectangle, the base clip's bounding box and the current clip.
    // nullopt means nothing bounds the line.
    auto narrow = [&v](const QRect& r) { v = v ? v->intersected(r) : r; };
    if (baseClip_)
        narrow(baseClip_->boundingRect());
    if (clip_)
        narrow(*clip_);
    return v;
}

void PainterCanvas::strokeRun(std::span<const QPoint> run) {
    strokeLine(run, false);
}

void PainterCanvas::drawLineCall(std::span<const QPoint> pts, bool closed) {
    if (closed)
        p_->drawPolygon(pts.data(), qtCount(pts.size()));
    else
        p_->drawPolyline(pts.data(), qtCount(pts.size()));
    ++stats_.lineCalls;
    stats_.lineVertices += pts.size();
    stats_.longestCall = std::max(stats_.longestCall, pts.size());
}

void PainterCanvas::strokeLine(std::span<const QPoint> pts, bool closed) {
    // Fewer than two points draw nothing.
    if (!p_->isActive() || !penVisible() || pts.size() < 2)
        return;
    const std::optional<QRect> vis = visibleRect();
    if (vis && vis->isEmpty())
        return;
    applyStroke();
    const int w = penWidth();
    const bool solid = pen_.style == psSolid || pen_.style == psInsideFrame;
    // Dashed, dotted and XOR lines go to Qt unchanged as a single call.
    if (!reduce_ || !solid || !copyLikeMode()) {
        drawLineCall(pts, closed);
        return;
    }
    reducer_.reduceLine(pts, w, vis, closed);
    // On a raster target a one-pixel line draws every run whole. Otherwise, runs longer than
    // kMaxChunk points are split by chunkCount and chunk.
    const bool whole = raster_ && w == 1;
    constexpr std::size_t maxChunk = PolylineReducer::kMaxChunk;
    for (std::size_t i = 0; i < reducer_.runCount(); ++i) {
        const std::span<const QPoint> run = reducer_.run(i);
        const bool fits = whole || run.size() <= maxChunk;
        if (reducer_.closedRun() && fits) {
            // The run's last point is dropped and drawPolygon closes the outline itself.
            drawLineCall(run.first(run.size() - 1), true);
        } else if (fits) {
            drawLineCall(run, false);
        } else {
            const std::size_t n = PolylineReducer::chunkCount(run.size(), maxChunk);
            for (std::size_t c = 0; c < n; ++c)
                drawLineCall(PolylineReducer::chunk(run, c, maxChunk), false);
        }
    }
}

void PainterCanvas::polyline(std::span<const QPoint> pts) {
    flush();
    strokeLine(pts, false);
}

void PainterCanvas::polygon(std::span<const QPoint> pts) {
    flush();
    if (!p_->isActive() || pts.empty())
        return;
    // The fill needs a solid brush and at least three points and uses the odd-even rule. The
    // outline then follows through strokeLine as a closed line.
    if (brush_.solid && pts.size() >= 3) {
        applyFill();
        if (reduce_) {
            reducer_.reduceFill(pts);
            const std::span<const QPoint> r = reducer_.run(0);
            p_->drawPolygon(r.data(), qtCount(r.size()), Qt::OddEvenFill);
        } else {
            p_->drawPolygon(pts.data(), qtCount(pts.size()), Qt::OddEvenFill);
        }
    }
    strokeLine(pts, true);
}

void PainterCanvas::boxFigure(Shape shape, int left, int top, int right, int bottom, int w, int h) {
    flush();
    if (!p_->isActive())
        return;
    // The corners may come in either order. After sorting, a box less than one pixel wide or high
    // draws nothing.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    auto draw = [&](const QRectF& r, double rx, double ry) {
        switch (shape) {
        case Shape::Rect:
            p_->drawRect(r);
            break;
        case Shape::Ellipse:
            p_->drawEllipse(r);
            break;
        case Shape::RoundRect:
            p_->drawRoundedRect(r, std::max(0.0, rx), std::max(0.0, ry), Qt::AbsoluteSize);
            break;
        }
    };
    // The path runs through the pixel centres of the box's outermost pixels.
    QRectF path(left, top, right - left - 1, bottom - top - 1);
    double rx = w / 2.0;
    double ry = h / 2.0;
    if (brush_.solid) {
        applyFill();
        draw(path, rx, ry);
    }
    if (!penVisible())
        return;
    const int pw = penWidth();
    if (pen_.style == psInsideFrame && pw > 1) {
        // With an inside-frame pen wider than the box, the whole box is filled in the pen's colour
        // instead of stroked.
        if (right - left < pw || bottom - top < pw) {
            // The frame fills the whole box.
            const TColor c =
                pen_.mode == PenMode::InvertedCopy ? invertedColor(pen_.color) : pen_.color;
            p_->setPen(Qt::NoPen);
            p_->setBrush(QBrush(qcolor(c)));
            applyMode();
            draw(QRectF(left, top, right - left, bottom - top), rx, ry);
            return;
        }
        // Inset so that the pen's outer edge is the box's edge: a pen w wide covers the w pixels
        // starting floor(w/2) before its path.
        const int a = pw / 2;
        path = QRectF(left + a, top + a, right - left - pw, bottom - top - pw);
        rx -= a;
        ry -= a;
    }
    applyStroke();
    HalfPixel half(p_, pw);
    // A box one pixel wide or high leaves a path of zero width or height, which Qt would not
    // stroke as a rectangle.
    if (path.width() == 0 || path.height() == 0) {
        // A box one pixel wide or high is a line (or a dot) of the pen.
        if (path.width() == 0 && path.height() == 0)
            p_->drawPoint(path.topLeft());
        else
            p_->drawLine(path.topLeft(), path.bottomRight());
        return;
    }
    draw(path, rx, ry);
}

void PainterCanvas::rectangle(int left, int top, int right, int bottom) {
    boxFigure(Shape::Rect, left, top, right, bottom, 0, 0);
}

void PainterCanvas::ellipse(int left, int top, int right, int bottom) {
    boxFigure(Shape::Ellipse, left, top, right, bottom, 0, 0);
}

void PainterCanvas::roundRect(int left, int top, int right, int bottom, int w, int h) {
    boxFigure(Shape::RoundRect, left, top, right, bottom, w, h);
}

void PainterCanvas::arc(int left, int top, int right, int bottom, QPoint start, QPoint end) {
    flush();
    if (!p_->isActive() || !penVisible())
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    QRectF path(left, top, right - left - 1, bottom - top - 1);
    const int pw = penWidth();
    // Inside-frame placement applies only when the box is wider and higher than the pen; otherwise
    // the arc runs on the outer path.
    if (pen_.style == psInsideFrame && pw > 1 && right - left > pw && bottom - top > pw) {
        const int a = pw / 2;
        path = QRectF(left + a, top + a, right - left - pw, bottom - top - pw);
    }
    // The rays run from the centre through the two points; Qt's arc angles are those of the
    // ellipse's parametrisation, so each ray is mapped onto it.
    const QPointF c = path.center();
    const double ra = path.width() / 2.0;
    const double rb = path.height() / 2.0;
    auto angleOf = [&](QPoint q) {
        const double dx = q.x() - c.x();
        const double dy = c.y() - q.y(); // y up
        // Dividing by the radii turns a ray into the ellipse's parametric angle. When a radius is
        // zero, the plain ray angle is used.
        const double t = (ra > 0 && rb > 0) ? std::atan2(dy / rb, dx / ra) : std::atan2(dy, dx);
        return t * 180.0 / std::numbers::pi;
    };
    const double from = angleOf(start);
    // Angles lie in [−180, 180], so the fmod result lies in (−360, 360). Example: from 90 to 0
    // gives −90, which becomes a 270-degree counter-clockwise sweep. The same ray twice gives 0,
    // which becomes 360.
    double sweep = std::fmod(angleOf(end) - from, 360.0);
    if (sweep <= 1e-9)
        sweep += 360.0; // counter-clockwise; the same ray twice is the whole ellipse
    QPainterPath arcPath;
    // arcMoveTo starts the path on the arc, so no line is drawn to the arc's start.
    arcPath.arcMoveTo(path, from);
    arcPath.arcTo(path, from, sweep);
    applyStroke();
    HalfPixel half(p_, pw);
    p_->drawPath(arcPath);
}

void PainterCanvas::fillRect(const QRect& r, TColor color) {
    flush();
    if (!p_->isActive() || r.width() <= 0 || r.height() <= 0)
        return;
    // fillRect and setPixel always draw as plain copies, whatever the pen mode.
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_->fillRect(r, qcolor(color));
}

void PainterCanvas::focusRect(const QRect& r) {
    flush();
    if (!p_->isActive() || r.width() <= 0 || r.height() <= 0)
        return;
    // Every other pixel of the frame, each once, so that a second rectangle undoes the first.
    const int l = r.left();
    const int t = r.top();
    const int rr = r.left() + r.width() - 1;
    const int b = r.top() + r.height() - 1;
    scratch_.clear();
    auto dot = [this](int x, int y) {
        if (((x + y) & 1) == 0)
            scratch_.push_back(QPoint(x, y));
    };
    for (int x = l; x <= rr; ++x) {
        dot(x, t);
        if (b != t)
            dot(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        dot(l, y);
        if (rr != l)
            dot(rr, y);
    }
    if (rasterOps_) {
        p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p_->setPen(QPen(QColor(255, 255, 255), 1));
    } else {
        p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p_->setPen(QPen(QColor(0, 0, 0), 1));
    }
    p_->drawPoints(scratch_.data(), qtCount(scratch_.size()));
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PainterCanvas::setPixel(int x, int y, TColor color) {
    flush();
    if (!p_->isActive())
        return;
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_->fillRect(QRect(x, y, 1, 1), qcolor(color));
}

void PainterCanvas::textOut(int x, int y, const QString& text) {
    flush();
    if (!p_->isActive() || text.isEmpty())
        return;
    // (x, y) is the text's top-left corner: the painter moves there and draws at the ascent, which
    // is where the baseline sits.
    const QString shown = isSymbolFace(font_.face) ? symbolToUnicode(text) : text;
    const QFont f = FontFactory::font(font_);
    const int ascent = roundEven(QFontMetricsF(f).ascent());
    const QTransform saved = p_->worldTransform();
    p_->translate(x, y);
    // Escapement is in tenths of a degree, and Qt's positive angle turns clockwise with y pointing
    // down. For example, 900 rotates by −90, so the text reads upward.
    if (font_.escapement % 3600 != 0)
        p_->rotate(-font_.escapement / 10.0); // counter-clockwise on the page
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A solid brush paints a box the size of the text behind it, turned along with the text.
    if (brush_.solid)
        p_->fillRect(QRectF(0, 0, FontFactory::textWidth(font_, shown),
                            FontFactory::textHeight(font_, shown)),
                     qcolor(brush_.color));
    p_->setFont(f);
    p_->setPen(QPen(qcolor(font_.color)));
    p_->setBrush(Qt::NoBrush);
    p_->drawText(QPointF(0, ascent), shown);
    p_->setWorldTransform(saved);
}

// clip_ is stored even on an inactive painter, so visibleRect still sees it.
void PainterCanvas::setClipRect(const std::optional<QRect>& r) {
    flush();
    clip_ = r;
    if (!p_->isActive())
        return;
    if (baseClip_) {
        p_->setClipRegion(*baseClip_);
        if (r)
            p_->setClipRect(*r, Qt::IntersectClip);
    } else if (r) {
        p_->setClipRect(*r);
    } else {
        p_->setClipping(false);
    }
}

QRect PainterCanvas::visibleArea() const {
    const QPaintDevice* device = p_->isActive() ? p_->device() : nullptr;
    if (!device || device->width() <= 0 || device->height() <= 0)
        return Canvas::visibleArea();
    // The device's pixels, taken back through whatever the painter maps onto them (the
    // device pixel ratio of the page view's cache, a printer's own transform).
    bool invertible = false;
    const QTransform back = p_->deviceTransform().inverted(&invertible);
    const QRect pixels(0, 0, device->width(), device->height());
    // Example: with a device transform that scales by 2, a device 2000 pixels wide maps back to
    // 1000 units. A transform that cannot be inverted leaves the raw pixels.
    return invertible ? back.mapRect(pixels) : pixels;
}

void PainterCanvas::stretchImage(const QRect& target, const QImage& image) {
    flush();
    if (!p_->isActive() || image.isNull() || target.width() == 0 || target.height() == 0)
        return;
    // A negative width or height mirrors the picture, as a stretched blit does.
    const bool mirrorX = target.width() < 0;
    const bool mirrorY = target.height() < 0;
    // Example: left 100 with width −50 gives x 50 and width 50, with the image mirrored
    // horizontally.
    const int x = mirrorX ? target.left() + target.width() : target.left();
    const int y = mirrorY ? target.top() + target.height() : target.top();
    const QRectF to(x, y, std::abs(target.width()), std::abs(target.height()));
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (mirrorX || mirrorY)
        p_->drawImage(to, image.mirrored(mirrorX, mirrorY));
    else
        p_->drawImage(to, image);
}

} // namespace corvix
