#include "plot/FrameDrawing.h"

#include "base/Rounding.h"
#include "plot/Ticks.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvix {

namespace {

constexpr int kYLabelChars = 8;
constexpr double kFullTurn = 360.0;
constexpr double kTurnTolerance = 1e-6;
// Grid ticks are crosses at every pair of major positions, so their count is the product of
// two walks; past this many per axis they merge into solid lines anyway.
constexpr std::int64_t kMaxGridTicsPerAxis = 1024;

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
        limitX_ = tickLimitForPixels(d.XF(xhi_) - d.XF(xlo_));
        limitY_ = tickLimitForPixels(d.YF(yhi_) - d.YF(ylo_));
    }

    DeviceRect rect() const { return normalised(left_, top_, right_, bottom_); }

    void draw() {
        const double xInc = std::fabs(p_.XInc), yInc = std::fabs(p_.YInc);
        if (p_.XMinorGrid) {
            c_.setPen(s_.minorGridPen);
            const double step = xInc / p_.XDiv;
            TickWalk w = walk(xlo_, step, TickCount(xlo_, xhi_, step), limitX_);
            for (double v; w.next(v);)
                vertical(v);
        }
        if (p_.YMinorGrid) {
            c_.setPen(s_.minorGridPen);
            const double step = yInc / p_.YDiv;
            TickWalk w = walk(ylo_, step, TickCount(ylo_, yhi_, step), limitY_);
            for (double v; w.next(v);)
                horizontal(v);
        }
        if (p_.ShowXGrid) {
            TickWalk w = walk(xlo_, xInc, TickCount(xlo_, xhi_, xInc), limitX_);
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
            TickWalk w = walk(ylo_, yInc, TickCount(ylo_, yhi_, yInc), limitY_);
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
        const std::int64_t nx = TickCount(xlo_, xhi_, xInc), ny = TickCount(ylo_, yhi_, yInc);
        TickWalk wx = walk(xlo_, xInc, nx, std::min(limitX_, kMaxGridTicsPerAxis));
        for (double x; wx.next(x);) {
            const int px = d_.X(x);
            TickWalk wy = walk(ylo_, yInc, ny, std::min(limitY_, kMaxGridTicsPerAxis));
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
        int edge = 0;
        TickWalk w = walk(xlo_, inc, TickCount(xlo_, xhi_, inc), limitX_);
        for (double v; w.next(v);) {
            const int x = d_.X(v);
            if (p_.ShowAxisTics) {
                axisTick(x);
                const double half = v + inc / 2;
                if (p_.ShowXHalf && half <= xhi_)
                    axisTick(d_.X(half));
            }
            if (p_.ShowXLabels) {
                const QString text = FormatLabel(p_.XMin, inc, v);
                const int hw = roundEven(c_.textWidth(text) / 2.0);
                if (first || (dir > 0 ? x - hw > edge : x + hw < edge)) {
                    const int textTop =
                        top ? y - c_.textHeight(text) - h - s_.xOffPx : y + h + s_.xOffPx;
                    DrawRichText(c_, x - hw, textTop, text, 0);
                    edge = x + dir * hw;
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
        int edge = 0;
        TickWalk w = walk(ylo_, inc, TickCount(ylo_, yhi_, inc), limitY_);
        for (double v; w.next(v);) {
            const int y = d_.Y(v);
            if (p_.ShowAxisTics) {
                axisTick(y);
                const double half = v + inc / 2;
                if (p_.ShowYHalf && half <= yhi_)
                    axisTick(d_.Y(half));
            }
            if (p_.ShowYLabels) {
                const QString text = FormatLabel(p_.YMin, inc, v).left(kYLabelChars);
                const int hh = roundEven(c_.textHeight(text) / 2.0);
                if (first || (dir > 0 ? y + hh < edge : y - hh > edge)) {
                    const int w = c_.textWidth(text);
                    const int textLeft = right ? x + h + s_.yOffPx : x - (w + h + s_.yOffPx);
                    DrawRichText(c_, textLeft, y - hh, text, 0);
                    edge = y - dir * hh;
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
    std::int64_t limitX_, limitY_;
};

// ---------------------------------------------------------------------------------------
// Polar: angles in degrees clockwise from straight up, radius YMin at the pole.

class PolarFrame {
  public:
    PolarFrame(Canvas& c, const TDrawProps& d, const TPlotBox& p, const FrameStyle& s)
        : c_(c), d_(d), p_(p), s_(s), R_(p.YMax - p.YMin) {
        const double rimPx = std::fabs(d.XF(R_) - d.XF(0));
        limitRings_ = tickLimitForPixels(rimPx);
        limitSpokes_ = tickLimitForPixels(rimPx * radians(std::fabs(p.XMax - p.XMin)));
    }

    DeviceRect rect() const { return normalised(d_.X(-R_), d_.Y(R_), d_.X(R_), d_.Y(-R_)); }

    void draw() {
        const double xInc = p_.XInc, yInc = p_.YInc;
        if (p_.XMinorGrid) {
            c_.setPen(s_.minorGridPen);
            const double step = std::fabs(xInc) / p_.XDiv;
            TickWalk w = walk(p_.XMin, step, TickCount(p_.XMin, p_.XMax, step), limitSpokes_);
            for (double a; w.next(a);)
                spoke(a);
        }
        if (p_.YMinorGrid) {
            c_.setPen(solidPen(s_.minorGridPen));
            const double step = std::fabs(yInc) / p_.YDiv;
            TickWalk w = walk(0, step, TickCount(p_.YMin, p_.YMax, step), limitRings_);
            for (double r; w.next(r);)
                ring(r);
        }
        if (p_.ShowXGrid) {
            TickWalk w = walk(p_.XMin, xInc, TickCount(p_.XMin, p_.XMax, xInc), limitSpokes_);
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
            TickWalk w = walk(0, yInc, TickCount(p_.YMin, p_.YMax, yInc), limitRings_);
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
            TickWalk w = walk(p_.XMin, inc, TickCount(p_.XMin, p_.XMax, inc), limitSpokes_);
            for (double a; w.next(a);) {
                // Once round the circle the directions repeat: 360 would be written over 0.
                if (a - p_.XMin >= kFullTurn - kTurnTolerance)
                    break;
                const QString text = FormatLabel(p_.XMin, inc, a).left(kYLabelChars);
                const int hw = roundEven(c_.textWidth(text) / 2.0);
                const int hh = roundEven(c_.textHeight(text) / 2.0);
                const int dist = 2 * hh + s_.xOffPx;
                const double sa = std::sin(radians(a)), ca = std::cos(radians(a));
                const QPoint rim = at(R_, a);
                DrawRichText(c_, rim.x() - hw + roundEven(sa * dist),
                             rim.y() - hh - roundEven(ca * dist), text, 0);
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
            TickWalk w = walk(0, inc, n, limitRings_);
            for (double r; w.next(r);) {
                if (p_.ShowAxisTics) {
                    axisTick(r);
                    const double half = r + inc / 2;
                    if (p_.ShowYHalf && half <= R_)
                        axisTick(half);
                }
                if (p_.ShowYLabels) {
                    const QString text = FormatLabel(p_.YMin, inc, p_.YMin + r).left(kYLabelChars);
                    const int hw = roundEven(c_.textWidth(text) / 2.0);
                    const int hh = roundEven(c_.textHeight(text) / 2.0);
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
