#include "plot/FrameDrawing.h"

#include "base/Rounding.h"
#include "plot/Ticks.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace corvix {

namespace {

constexpr int kYLabelChars = 8;
constexpr double kFullTurn = 360.0;
constexpr double kTurnTolerance = 1e-6;
// Grid ticks are crosses at every pair of major positions, so their count is the product of
// two walks; past this many per axis they merge into solid lines anyway.
constexpr std::int64_t kMaxGridTicsPerAxis = 256;
// Dashes one layer of lines may lay: a layer of dashed lines closer than its pattern can show
// is spread more thinly instead (one line per pixel of a page, each dashed by the pixel, would
// be millions of dashes).
constexpr double kLayerDashes = 1 << 18;

CanvasPen devicePen(const TPen& pen, const OutputContext& ctx) {
    return CanvasPen{ctx.penWidth(pen.Width), pen.Color, pen.Style, PenMode::Copy};
}

CanvasPen solidPen(CanvasPen p) {
    p.style = psSolid;
    return p;
}

DeviceRect normalised(int l, int t, int r, int b) {
    return DeviceRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

void tick(Canvas& c, int x1, int y1, int x2, int y2) {
    c.moveTo(QPoint(x1, y1));
    c.lineTo(QPoint(x2, y2));
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The tick walk of an axis, bounded by what `pixels` device pixels can show.
TickWalk walk(double from, double step, std::int64_t count, std::int64_t limit) {
    return TickWalk(from, step, count, limit);
}

// The device length of [from, to] that lies inside [w0, w1].
double visibleLength(long double from, long double to, double w0, double w1) {
    const long double a = std::clamp<long double>(std::min(from, to), w0, w1);
    const long double b = std::clamp<long double>(std::max(from, to), w0, w1);
    return static_cast<double>(b - a);
}

// The most lines `length` device pixels long a layer drawn with a pattern of `period` pixels
// may have: no more than `limit`, and no more than the layer's share of dashes allows.
std::int64_t dashedLimit(std::int64_t limit, double period, double length) {
    if (!(period > 0) || !(length > period))
        return limit;
    const double lines = kLayerDashes * period / length;
    return lines >= static_cast<double>(limit)
               ? limit
               : std::max<std::int64_t>(1, static_cast<std::int64_t>(lines));
}

// Whether a label at `pos` would overlap the last one drawn, `reach` being that label's half
// extent and `edge` its far edge: with ticks denser than the device's pixels only labels that
// can clear the last one are worth making, taking the next to be about as wide.
bool crowded(bool sparse, bool first, int dir, int pos, int reach, int edge) {
    if (!sparse || first)
        return false;
    return dir > 0 ? pos - reach <= edge : pos + reach >= edge;
}

// ---------------------------------------------------------------------------------------
// Cartesian

class CartesianFrame {
  public:
    CartesianFrame(Canvas& c, const TDrawProps& d, const TPlotBox& p, const FrameStyle& s)
        : c_(c), d_(d), p_(p), s_(s) {
        xlo_ = std::min(p.XMin, p.XMax);
        xhi_ = std::max(p.XMin, p.XMax);
        ylo_ = std::min(p.YMin, p.YMax);
        yhi_ = std::max(p.YMin, p.YMax);
        left_ = d.X(p.XMin);
        right_ = d.X(p.XMax);
        bottom_ = d.Y(p.YMin);
        top_ = d.Y(p.YMax);
        w_ = drawingWindow(c);
        // What can be seen of each axis: an axis running far off the device costs what its
        // visible part does.
        widthPx_ = visibleLength(xPos(xlo_), xPos(xhi_), w_.left, w_.right);
        heightPx_ = visibleLength(yPos(ylo_), yPos(yhi_), w_.top, w_.bottom);
        limitX_ = tickLimitForPixels(widthPx_);
        limitY_ = tickLimitForPixels(heightPx_);
    }

    DeviceRect rect() const { return normalised(left_, top_, right_, bottom_); }

    void draw() {
        const double xInc = std::fabs(p_.XInc), yInc = std::fabs(p_.YInc);
        const double minorPeriod = period(s_.minorGridPen);
        const double gridPeriod = std::max(period(s_.gridPen), period(s_.halfGridPen));
        if (p_.XMinorGrid) {
            c_.setPen(s_.minorGridPen);
            TickWalk w = xWalk(xInc / p_.XDiv, dashedLimit(limitX_, minorPeriod, heightPx_));
            for (double v; w.next(v);)
                vertical(v);
        }
        if (p_.YMinorGrid) {
            c_.setPen(s_.minorGridPen);
            TickWalk w = yWalk(yInc / p_.YDiv, dashedLimit(limitY_, minorPeriod, widthPx_));
            for (double v; w.next(v);)
                horizontal(v);
        }
        if (p_.ShowXGrid) {
            TickWalk w = xWalk(xInc, dashedLimit(limitX_, gridPeriod, 2 * heightPx_));
            for (double v; w.next(v);) {
                c_.setPen(s_.gridPen);
                vertical(v);
                const double half = v + xInc / 2;
                if (p_.ShowXHalf && half < xhi_) {
                    c_.setPen(s_.halfGridPen);
                    vertical(half);
                }
            }
        }
        if (p_.ShowYGrid) {
            TickWalk w = yWalk(yInc, dashedLimit(limitY_, gridPeriod, 2 * widthPx_));
            for (double v; w.next(v);) {
                c_.setPen(s_.gridPen);
                horizontal(v);
                const double half = v + yInc / 2;
                if (p_.ShowYHalf && half < yhi_) {
                    c_.setPen(s_.halfGridPen);
                    horizontal(half);
                }
            }
        }
        if (p_.ShowGridTics)
            gridTics(xInc, yInc);
        if (p_.ShowXAxis)
            xAxis(xInc);
        if (p_.ShowYAxis)
            yAxis(yInc);
    }

  private:
    double period(const CanvasPen& pen) const {
        return dashPeriod(pen.style, s_.dashScale, s_.dash);
    }

    long double xPos(double v) const {
        return d_.XScale * static_cast<long double>(v) + d_.XOffset;
    }
    long double yPos(double v) const {
        return d_.YScale * static_cast<long double>(v) + d_.YOffset;
    }

    // The ticks xlo + i·step (ylo + i·step) that the device can show.
    TickWalk xWalk(double step, std::int64_t limit) const {
        return visibleTickWalk(xlo_, step, TickCount(xlo_, xhi_, step), xPos(xlo_),
                               d_.XScale * static_cast<long double>(step), w_.left, w_.right,
                               limit);
    }
    TickWalk yWalk(double step, std::int64_t limit) const {
        return visibleTickWalk(ylo_, step, TickCount(ylo_, yhi_, step), yPos(ylo_),
                               d_.YScale * static_cast<long double>(step), w_.top, w_.bottom,
                               limit);
    }

    void vertical(double x) {
        const int dx = d_.X(x);
        StyledLine(c_, QPoint(dx, bottom_), QPoint(dx, top_), s_.dashScale, s_.dash);
    }
    void horizontal(double y) {
        const int dy = d_.Y(y);
        StyledLine(c_, QPoint(left_, dy), QPoint(right_, dy), s_.dashScale, s_.dash);
    }

    // A cross at each intersection of major positions, cut at the frame edges.
    void gridTics(double xInc, double yInc) {
        c_.setPen(s_.gridPen);
        const DeviceRect r = rect();
        const int hx = roundEven(s_.tickPxX / 2.0);
        const int hy = roundEven(s_.tickPxY / 2.0);
        std::int64_t nx = std::min(limitX_, kMaxGridTicsPerAxis);
        std::int64_t ny = std::min(limitY_, kMaxGridTicsPerAxis);
        // Dashed crosses: no more dashes than a layer may have, the crosses spread evenly.
        const double per = period(s_.gridPen);
        const double arms =
            std::min<double>(2.0 * hx, widthPx_) + std::min<double>(2.0 * hy, heightPx_);
        const double sx = static_cast<double>(xWalk(xInc, nx).size());
        const double sy = static_cast<double>(yWalk(yInc, ny).size());
        if (per > 0 && sx * sy * arms / per > kLayerDashes) {
            const double f = std::sqrt(kLayerDashes * per / (sx * sy * arms));
            nx = std::max<std::int64_t>(1, static_cast<std::int64_t>(sx * f) - 1);
            ny = std::max<std::int64_t>(1, static_cast<std::int64_t>(sy * f) - 1);
        }
        TickWalk wx = xWalk(xInc, nx);
        for (double x; wx.next(x);) {
            const int px = d_.X(x);
            TickWalk wy = yWalk(yInc, ny);
            for (double y; wy.next(y);) {
                const int py = d_.Y(y);
                StyledLine(c_, QPoint(std::max(r.left, px - hx), py),
                           QPoint(std::min(r.right, px + hx), py), s_.dashScale, s_.dash);
                StyledLine(c_, QPoint(px, std::max(r.top, py - hy)),
                           QPoint(px, std::min(r.bottom, py + hy)), s_.dashScale, s_.dash);
            }
        }
    }

    void xAxis(double inc) {
        const int y = d_.Y(p_.XCross);
        const int h = roundEven(s_.tickPxX / 2.0);
        const int dir = p_.XInc > 0 ? 1 : -1;
        const bool top = p_.XLabels == 1;
        c_.setFont(s_.labelFont);
        c_.setPen(solidPen(s_.axesPen));
        auto axisTick = [&](int x) {
            if (top)
                tick(c_, x, y, x, y - h);
            else
                tick(c_, x, y + h, x, y);
        };
        bool first = true;
        int edge = 0, lastHw = 0;
        TickWalk w = xWalk(inc, limitX_);
        for (double v; w.next(v);) {
            const int x = d_.X(v);
            if (p_.ShowAxisTics) {
                axisTick(x);
                const double half = v + inc / 2;
                if (p_.ShowXHalf && half <= xhi_)
                    axisTick(d_.X(half));
            }
            if (p_.ShowXLabels && !crowded(w.sampled(), first, dir, x, lastHw, edge)) {
                const QString text = FormatLabel(p_.XMin, inc, v);
                const int hw = roundEven(c_.textWidth(text) / 2.0);
                if (first || (dir > 0 ? x - hw > edge : x + hw < edge)) {
                    const int textTop =
                        top ? y - c_.textHeight(text) - h - s_.xOffPx : y + h + s_.xOffPx;
                    DrawRichText(c_, x - hw, textTop, text, 0);
                    edge = x + dir * hw;
                    lastHw = hw;
                    first = false;
                }
            }
        }
        c_.setPen(s_.axesPen);
        StyledLine(c_, QPoint(d_.X(p_.XMin), y), QPoint(d_.X(p_.XMax), y), s_.dashScale, s_.dash);
    }

    void yAxis(double inc) {
        const int x = d_.X(p_.YCross);
        const int h = roundEven(s_.tickPxY / 2.0);
        const int dir = p_.YInc > 0 ? 1 : -1;
        const bool right = p_.YLabels == 1;
        c_.setFont(s_.labelFont);
        c_.setPen(solidPen(s_.axesPen));
        auto axisTick = [&](int y) {
            if (right)
                tick(c_, x, y, x + h, y);
            else
                tick(c_, x - h, y, x, y);
        };
        bool first = true;
        int edge = 0, lastHh = 0;
        TickWalk w = yWalk(inc, limitY_);
        for (double v; w.next(v);) {
            const int y = d_.Y(v);
            if (p_.ShowAxisTics) {
                axisTick(y);
                const double half = v + inc / 2;
                if (p_.ShowYHalf && half <= yhi_)
                    axisTick(d_.Y(half));
            }
            if (p_.ShowYLabels && !crowded(w.sampled(), first, -dir, y, lastHh, edge)) {
                const QString text = FormatLabel(p_.YMin, inc, v).left(kYLabelChars);
                const int hh = roundEven(c_.textHeight(text) / 2.0);
                if (first || (dir > 0 ? y + hh < edge : y - hh > edge)) {
                    const int w = c_.textWidth(text);
                    const int textLeft = right ? x + h + s_.yOffPx : x - (w + h + s_.yOffPx);
                    DrawRichText(c_, textLeft, y - hh, text, 0);
                    edge = y - dir * hh;
                    lastHh = hh;
                    first = false;
                }
            }
        }
        c_.setPen(s_.axesPen);
        StyledLine(c_, QPoint(x, d_.Y(p_.YMin)), QPoint(x, d_.Y(p_.YMax)), s_.dashScale, s_.dash);
    }

    Canvas& c_;
    const TDrawProps& d_;
    const TPlotBox& p_;
    const FrameStyle& s_;
    double xlo_, xhi_, ylo_, yhi_;
    int left_, right_, bottom_, top_;
    DeviceWindow w_;
    double widthPx_ = 0, heightPx_ = 0; // what can be seen of the frame's width and height
    std::int64_t limitX_, limitY_;
};

// ---------------------------------------------------------------------------------------
// Polar: angles in degrees clockwise from straight up, radius YMin at the pole.

class PolarFrame {
  public:
    PolarFrame(Canvas& c, const TDrawProps& d, const TPlotBox& p, const FrameStyle& s)
        : c_(c), d_(d), p_(p), s_(s), R_(p.YMax - p.YMin) {
        const double rimPx = std::fabs(d.XF(R_) - d.XF(0));
        // The radii whose rings can cross the drawing window: from the pole's distance to the
        // window to that of the window's farthest corner, on the smaller and larger scale.
        const DeviceWindow w = drawingWindow(c);
        const long double px = d.XOffset, py = d.YOffset;
        const long double nearX = std::max<long double>({w.left - px, px - w.right, 0});
        const long double nearY = std::max<long double>({w.top - py, py - w.bottom, 0});
        const long double farX =
            std::max<long double>(std::fabs(w.left - px), std::fabs(w.right - px));
        const long double farY =
            std::max<long double>(std::fabs(w.top - py), std::fabs(w.bottom - py));
        const long double nearPx = std::sqrt(nearX * nearX + nearY * nearY);
        const long double farPx = std::sqrt(farX * farX + farY * farY);
        const long double sx = std::fabs(d.XScale), sy = std::fabs(d.YScale);
        const long double sMax = std::max(sx, sy), sMin = std::min(sx, sy);
        rLo_ = sMax > 0 ? nearPx / sMax : 0;
        rHi_ = sMin > 0 ? farPx / sMin : std::numeric_limits<long double>::infinity();
        const double seenPx = std::min<double>(rimPx, static_cast<double>(farPx - nearPx));
        limitRings_ = tickLimitForPixels(seenPx);
        // Directions repeat after a full turn: no more spokes than one turn has, and no more
        // than the visible part of the rim can tell apart.
        const double turn = std::min(std::fabs(p.XMax - p.XMin), kFullTurn);
        spokePx_ = std::min<double>(rimPx, static_cast<double>(farPx));
        limitSpokes_ = tickLimitForPixels(spokePx_ * radians(turn));
    }

    double period(const CanvasPen& pen) const {
        return dashPeriod(pen.style, s_.dashScale, s_.dash);
    }

    DeviceRect rect() const { return normalised(d_.X(-R_), d_.Y(R_), d_.X(R_), d_.Y(-R_)); }

    // The radii 0, step, … up to the rim whose rings the device can show.
    TickWalk ringWalk(double step) const {
        return visibleTickWalk(0, step, TickCount(p_.YMin, p_.YMax, step), 0, step, rLo_, rHi_,
                               limitRings_);
    }
    // The directions XMin, XMin + step, … of at most one full turn.
    TickWalk spokeWalk(double step, double dashPeriodPx = 0) const {
        const double turnEnd = p_.XMin + kFullTurn;
        std::int64_t n = TickCount(p_.XMin, p_.XMax, step);
        if (turnEnd > p_.XMin)
            n = std::min(n, TickCount(p_.XMin, turnEnd, step));
        else
            n = std::min<std::int64_t>(n, 0);
        return walk(p_.XMin, step, n, dashedLimit(limitSpokes_, dashPeriodPx, spokePx_));
    }

    void draw() {
        const double xInc = p_.XInc, yInc = p_.YInc;
        if (p_.XMinorGrid) {
            c_.setPen(s_.minorGridPen);
            TickWalk w = spokeWalk(std::fabs(xInc) / p_.XDiv, period(s_.minorGridPen));
            for (double a; w.next(a);)
                spoke(a);
        }
        if (p_.YMinorGrid) {
            c_.setPen(solidPen(s_.minorGridPen));
            TickWalk w = ringWalk(std::fabs(yInc) / p_.YDiv);
            for (double r; w.next(r);)
                ring(r);
        }
        if (p_.ShowXGrid) {
            TickWalk w = spokeWalk(xInc, std::max(period(s_.gridPen), period(s_.halfGridPen)));
            for (double a; w.next(a);) {
                c_.setPen(s_.gridPen);
                spoke(a);
                const double half = a + xInc / 2;
                if (p_.ShowXHalf && half < p_.XMax) {
                    c_.setPen(s_.halfGridPen);
                    spoke(half);
                }
            }
        }
        if (p_.ShowYGrid) {
            TickWalk w = ringWalk(yInc);
            for (double r; w.next(r);) {
                c_.setPen(solidPen(s_.gridPen));
                ring(r);
                const double half = r + yInc / 2;
                if (p_.ShowYHalf && half <= R_) {
                    c_.setPen(solidPen(s_.halfGridPen));
                    ring(half);
                }
            }
        }
        if (p_.ShowXAxis)
            angleAxis();
        if (p_.ShowYAxis)
            radialAxis();
    }

  private:
    QPoint at(double r, double degrees) const {
        const double a = radians(degrees);
        return QPoint(d_.X(r * std::sin(a)), d_.Y(r * std::cos(a)));
    }

    void spoke(double degrees) {
        StyledLine(c_, QPoint(d_.X(0), d_.Y(0)), at(R_, degrees), s_.dashScale, s_.dash);
    }

    // An arc of radius r around the pole over the angle range, counter-clockwise on the page
    // from the direction of XMax to that of XMin: the whole circle when they coincide. A ring
    // of radius 0 has nothing to draw. Rings are platform arcs and are drawn solid: a dash
    // pattern laid in millimetres cannot be given to them.
    void ring(double r) {
        const DeviceRect b = normalised(d_.X(-r), d_.Y(r), d_.X(r), d_.Y(-r));
        if (b.left == b.right || b.top == b.bottom)
            return;
        c_.arc(b.left, b.top, b.right, b.bottom, at(r, p_.XMax), at(r, p_.XMin));
    }

    void angleAxis() {
        c_.setPen(solidPen(s_.axesPen));
        c_.setBrush(CanvasBrush{clWhite, false});
        c_.setFont(s_.labelFont);
        const double inc = p_.XInc;
        if (p_.ShowXLabels) {
            TickWalk w = spokeWalk(inc);
            bool first = true;
            QPoint last;
            int lastSize = 0;
            for (double a; w.next(a);) {
                // Once round the circle the directions repeat: 360 would be written over 0.
                if (a - p_.XMin >= kFullTurn - kTurnTolerance)
                    break;
                const QPoint rim = at(R_, a);
                // Directions closer than the device can tell apart: a label only where it
                // clears the last one.
                if (w.sampled() && !first &&
                    (rim - last).manhattanLength() < static_cast<long long>(lastSize))
                    continue;
                const QString text = FormatLabel(p_.XMin, inc, a).left(kYLabelChars);
                const int hw = roundEven(c_.textWidth(text) / 2.0);
                const int hh = roundEven(c_.textHeight(text) / 2.0);
                const int dist = 2 * hh + s_.xOffPx;
                const double sa = std::sin(radians(a)), ca = std::cos(radians(a));
                DrawRichText(c_, rim.x() - hw + roundEven(sa * dist),
                             rim.y() - hh - roundEven(ca * dist), text, 0);
                first = false;
                last = rim;
                lastSize = 2 * std::max(hw, hh);
            }
        }
        ring(p_.XCross - p_.YMin);
    }

    void radialAxis() {
        static constexpr int kDirections[] = {0, 90, 180, 270};
        const double inc = p_.YInc;
        const int t = roundEven(s_.tickPxY / 2.0);
        const int poleX = d_.X(0), poleY = d_.Y(0);
        const std::int64_t n = TickCount(p_.YMin, p_.YMax, inc);
        c_.setPen(solidPen(s_.axesPen));
        c_.setFont(s_.labelFont);
        auto shown = [this](int dir) { return p_.XMin <= dir && dir <= p_.XMax; };
        for (int dir : kDirections) {
            if (!shown(dir))
                continue;
            const bool across = dir == 90 || dir == 270; // ticks hang below a level axis
            const double sign = dir == 180 || dir == 270 ? -1 : 1;
            auto axisTick = [&](double r) {
                if (across) {
                    const int x = d_.X(sign * r);
                    tick(c_, x, poleY, x, poleY + t);
                } else {
                    const int y = d_.Y(sign * r);
                    tick(c_, poleX - t, y, poleX, y);
                }
            };
            TickWalk w = visibleTickWalk(0, inc, n, 0, inc, rLo_, rHi_, limitRings_);
            bool first = true;
            int last = 0, lastSize = 0;
            for (double r; w.next(r);) {
                if (p_.ShowAxisTics) {
                    axisTick(r);
                    const double half = r + inc / 2;
                    if (p_.ShowYHalf && half <= R_)
                        axisTick(half);
                }
                const int pos = across ? d_.X(sign * r) : d_.Y(sign * r);
                // Radii closer than the device can tell apart: a label only where it clears
                // the last one.
                const bool clears = !w.sampled() || first ||
                                    std::llabs(static_cast<long long>(pos) - last) >= lastSize;
                if (p_.ShowYLabels && clears) {
                    const QString text = FormatLabel(p_.YMin, inc, p_.YMin + r).left(kYLabelChars);
                    const int hw = roundEven(c_.textWidth(text) / 2.0);
                    const int hh = roundEven(c_.textHeight(text) / 2.0);
                    first = false;
                    last = pos;
                    lastSize = 2 * (across ? hw : hh);
                    if (across)
                        DrawRichText(c_, d_.X(sign * r) - hw, poleY + t + s_.yOffPx, text, 0);
                    else
                        DrawRichText(c_, poleX - 2 * hw - t - s_.yOffPx, d_.Y(sign * r) - hh, text,
                                     0);
                }
            }
        }
        c_.setPen(s_.axesPen);
        for (int dir : kDirections) {
            if (!shown(dir))
                continue;
            QPoint end;
            switch (dir) {
            case 0:
                end = QPoint(poleX, d_.Y(R_));
                break;
            case 90:
                end = QPoint(d_.X(R_), poleY);
                break;
            case 180:
                end = QPoint(poleX, d_.Y(-R_));
                break;
            default:
                end = QPoint(d_.X(-R_), poleY);
                break;
            }
            StyledLine(c_, QPoint(poleX, poleY), end, s_.dashScale, s_.dash);
        }
    }

    Canvas& c_;
    const TDrawProps& d_;
    const TPlotBox& p_;
    const FrameStyle& s_;
    double R_;
    long double rLo_ = 0, rHi_ = 0;
    double spokePx_ = 0; // what can be seen of a spoke
    std::int64_t limitRings_, limitSpokes_;
};

bool drawable(double inc) {
    return inc != 0 && std::isfinite(inc);
}

} // namespace

CanvasFont canvasFont(const TFont& font, const OutputContext& ctx) {
    CanvasFont f;
    f.face = font.Name;
    f.height = ctx.fontHeight(font.Size);
    f.style = font.Style;
    f.escapement = 0;
    f.color = font.Color;
    return f;
}

FrameStyle frameStyle(const TPlotBox& plot, const DocumentSettings& settings,
                      const OutputContext& ctx) {
    FrameStyle s;
    s.borderPen = devicePen(settings.BorderPen, ctx);
    s.axesPen = devicePen(settings.AxesPen, ctx);
    s.gridPen = devicePen(settings.GridPen, ctx);
    s.halfGridPen = devicePen(settings.HalfGridPen, ctx);
    s.minorGridPen = devicePen(settings.MinorGridPen, ctx);
    s.dash = DashLengths{settings.Dash, settings.Dot, settings.Space};
    s.dashScale = ctx.dashScale();
    s.labelFont = canvasFont(settings.DefaultTextFont, ctx);
    s.tickPxX = ctx.lengthPxX(plot.TickSize);
    s.tickPxY = ctx.lengthPxY(plot.TickSize);
    s.xOffPx = ctx.lengthPxY(plot.XOff);
    s.yOffPx = ctx.lengthPxX(plot.YOff);
    return s;
}

TDrawProps plotMapping(const TPlotBox& plot, const OutputContext& ctx) {
    if (plot.isPolar())
        return ctx.composePlot(plot.DrawProps, 0, 0);
    return ctx.composePlot(plot.DrawProps, plot.XMin, plot.YMin);
}

DeviceRect DrawGridandAxes(Canvas& canvas, const TDrawProps& d, const TPlotBox& plot,
                           const FrameStyle& style) {
    const bool anything = plot.ShowXGrid || plot.ShowYGrid || plot.ShowXAxis || plot.ShowYAxis;
    const bool drawn = anything && drawable(plot.XInc) && drawable(plot.YInc);
    if (plot.isPolar()) {
        PolarFrame f(canvas, d, plot, style);
        if (drawn)
            f.draw();
        return f.rect();
    }
    CartesianFrame f(canvas, d, plot, style);
    if (drawn)
        f.draw();
    return f.rect();
}

DeviceRect DrawPlotFrame(Canvas& canvas, const TPlotBox& plot, const DocumentSettings& settings,
                         const OutputContext& ctx) {
    canvas.setBrush(CanvasBrush{});
    const TDrawProps d = plotMapping(plot, ctx);
    const FrameStyle style = frameStyle(plot, settings, ctx);
    const DeviceRect r = DrawGridandAxes(canvas, d, plot, style);
    if (plot.PlotBorder && !plot.isPolar()) {
        canvas.setPen(style.borderPen);
        DrawRectangle(canvas, r.left, r.top, r.right, r.bottom, style.dashScale, style.dash);
    }
    return r;
}

} // namespace corvix
