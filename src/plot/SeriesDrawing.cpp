#include "plot/SeriesDrawing.h"

#include "base/Rounding.h"
#include "plot/CullingCanvas.h"
#include "plot/FrameDrawing.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvix {

namespace {

// Half the extent of the open side of a one-sided clip when the paper is not known: far
// beyond any page, well inside what a QRect holds.
constexpr int kOpenExtent = 1 << 29;
// Least-squares fits are drawn through this many samples.
constexpr int kFitSamples = 51;
// A highlighted symbol is backed by a green square this much larger than the symbol.
constexpr int kHighlightMargin = 2;

CanvasPen devicePen(const TPen& pen, const OutputContext& ctx) {
    return CanvasPen{ctx.penWidth(pen.Width), pen.Color, pen.Style, PenMode::Copy};
}

DeviceRect normalised(int l, int t, int r, int b) {
    return DeviceRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

void setPenIfChanged(Canvas& c, const CanvasPen& p) {
    if (!(c.pen() == p))
        c.setPen(p);
}

// Data values to device pixels: Cartesian through the mapping, polar with the angle in
// degrees clockwise from straight up and the radius measured from YMin. A value that is not
// finite has no place on the device.
class PointMapper {
  public:
    PointMapper(const TDrawProps& d, const TPlotBox& plot)
        : d_(d), polar_(plot.isPolar()), yMin_(plot.YMin) {}

    bool map(double x, double y, QPoint& out) const {
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        if (polar_) {
            const double r = y - yMin_;
            const double t = std::numbers::pi * x / 180.0;
            const double px = r * std::sin(t), py = r * std::cos(t);
            if (!std::isfinite(px) || !std::isfinite(py))
                return false;
            out = QPoint(d_.X(px), d_.Y(py));
        } else {
            out = QPoint(d_.X(x), d_.Y(y));
        }
        return true;
    }

  private:
    const TDrawProps& d_;
    bool polar_;
    double yMin_;
};

// Buffers one thread reuses from series to series and from page to page, so that drawing a
// long series again allocates nothing.
struct Scratch {
    SeriesPoints pts;
    SeriesCurve curve;
    std::vector<QPoint> dev;         // the curve's device points, gaps left out
    std::vector<std::size_t> breaks; // indices into dev where a gap lies
    std::vector<double> magnitude;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// Label placement by Position: the label line's end displaced by (dx, dy) in units of the
// label offset, the text's top-left by a further (tx, ty) in units of the text size, where
// a half is rounded on its own.
struct LabelPlace {
    int dx, dy; // -1, 0, +1 times the offset
    int tx, ty; // 0: none, -1: the whole size, -2: half of it, rounded
};
constexpr LabelPlace kLabelPlaces[kLabelPositions] = {
    {0, 0, -2, -2},   // 0 on the point
    {-1, -1, -1, -1}, // 1 above left
    {0, -1, -2, -1},  // 2 above
    {1, -1, 0, -1},   // 3 above right
    {1, 0, 0, -2},    // 4 right
    {1, 1, 0, 0},     // 5 below right
    {0, 1, -2, 0},    // 6 below
    {-1, 1, -1, 0},   // 7 below left
    {-1, 0, -1, -2},  // 8 left
};

int placeShift(int kind, int size) {
    switch (kind) {
    case -1:
        return -size;
    case -2:
        return -roundEven(size / 2.0);
    default:
        return 0;
    }
}

// Everything one series needs from its plot and output.
struct SeriesContext {
    const TDrawProps& d;
    const TPlotBox& plot;
    const OutputContext& ctx;
    const DocumentSettings& settings;
    DashLengths dash;
    double ppm;
    PointMapper mapper;
    const CullingCanvas* culler; // null when nothing is clipped
};

void drawFill(Canvas& c, const SeriesContext& sc, const TDataArray& s, Scratch& buf) {
    if (buf.dev.empty())
        return;
    // The area down to the X axis minimum, as FillToBase draws it: the points closed by the
    // base points below the last and the first. Built in place to spare a copy of a long
    // curve.
    const int baseY = sc.d.Y(sc.plot.YMin);
    const QPoint first = buf.dev.front(), last = buf.dev.back();
    buf.dev.emplace_back(last.x(), baseY);
    buf.dev.emplace_back(first.x(), baseY);
    const CanvasPen pen = c.pen();
    CanvasPen clear = pen;
    clear.style = psClear;
    c.setPen(clear);
    c.setBrush(CanvasBrush{s.FillAreaColor, true});
    c.polygon(buf.dev);
    c.setPen(pen);
    buf.dev.resize(buf.dev.size() - 2);
}

void drawLine(Canvas& c, const SeriesContext& sc, const Scratch& buf) {
    // One styled pass per stretch between gaps, each over all its points: the canvas in
    // front drops what the clip hides only after the dash pattern has been laid.
    std::size_t from = 0;
    auto stretch = [&](std::size_t to) {
        if (to > from)
            StyledPolyline(c, std::span<const QPoint>(buf.dev.data() + from, to - from),
                           sc.ctx.dashScale(), sc.dash);
        from = to;
    };
    for (std::size_t b : buf.breaks)
        stretch(b);
    stretch(buf.dev.size());
}

void drawVectors(Canvas& c, const SeriesContext& sc, const TDataArray& s, bool hasU, bool hasV,
                 Scratch& buf) {
    const SeriesPoints& p = buf.pts;
    const qsizetype n = p.count();
    CanvasPen pen = devicePen(s.LinePen, sc.ctx);
    pen.style = psSolid;
    c.setPen(pen);
    c.setBrush(CanvasBrush{});
    auto component = [](const QList<double>& l, bool has, qsizetype i) {
        return has ? l.at(i) : 0.0;
    };
    double wMin = 0, wMax = 0;
    if (s.RGBVector) {
        buf.magnitude.resize(static_cast<std::size_t>(n));
        bool any = false;
        for (qsizetype i = 0; i < n; ++i) {
            const double u = component(p.XComponents, hasU, i);
            const double v = component(p.YComponents, hasV, i);
            const double w = std::sqrt(u * u + v * v);
            buf.magnitude[static_cast<std::size_t>(i)] = w;
            if (!std::isfinite(w))
                continue;
            wMin = any ? std::min(wMin, w) : w;
            wMax = any ? std::max(wMax, w) : w;
            any = true;
        }
    }
    const int head = roundEven(s.ArrowSize * sc.ppm);
    for (qsizetype i = 0; i < n; ++i) {
        const double x = p.X.at(i), y = p.Y.at(i);
        // A missing component leaves that coordinate where the arrow starts.
        const double ex = hasU ? x + s.VectorScale * p.XComponents.at(i) : x;
        const double ey = hasV ? y + s.VectorScale * p.YComponents.at(i) : y;
        QPoint from, to;
        if (!sc.mapper.map(x, y, from) || !sc.mapper.map(ex, ey, to))
            continue;
        if (sc.culler && sc.culler->outside(
                             std::min(from.x(), to.x()) - head, std::min(from.y(), to.y()) - head,
                             std::max(from.x(), to.x()) + head, std::max(from.y(), to.y()) + head))
            continue;
        if (s.RGBVector) {
            pen.color = RGBIntensity(buf.magnitude[static_cast<std::size_t>(i)], wMin, wMax);
            setPenIfChanged(c, pen);
        }
        DrawArrow(c, from.x(), from.y(), head, to.x(), to.y());
    }
}

void drawSymbolsAndLabels(Canvas& c, const SeriesContext& sc, const TDataArray& s, bool highlighted,
                          bool labels, Scratch& buf) {
    const SeriesPoints& p = buf.pts;
    const qsizetype n = p.count();
    const bool symbols = s.Symbol != 0 || highlighted;
    if (!symbols && !labels)
        return;
    const CanvasPen symbolPen = devicePen(s.SymbolPen, sc.ctx);
    const CanvasPen labelPen = devicePen(s.LabelLinePen, sc.ctx);
    const int half = roundEven(sc.ppm * s.Size / 2);
    const int reach = half + symbolPen.width + kHighlightMargin + 1;
    const CanvasBrush textBrush{clWhite, !s.Transparent};
    const int offset = roundEven(s.LabelOffset * sc.ppm);
    const LabelPlace place =
        kLabelPlaces[s.Position >= 0 && s.Position < kLabelPositions ? s.Position : 0];
    if (labels) {
        const TFont& f = s.DefaultFont ? sc.settings.DefaultTextFont : s.Font;
        CanvasFont font;
        font.face = f.Name;
        font.height = -truncInt(f.Size * 25.4 / 72.0 * sc.ppm);
        font.style = f.Style;
        font.color = f.Color;
        c.setFont(font);
    }
    for (qsizetype i = 0; i < n; ++i) {
        QPoint pt;
        if (!sc.mapper.map(p.X.at(i), p.Y.at(i), pt))
            continue;
        const int x = pt.x(), y = pt.y();
        if (symbols &&
            !(sc.culler && sc.culler->outside(x - reach, y - reach, x + reach, y + reach))) {
            setPenIfChanged(c, symbolPen);
            DrawSymbol(c, x, y, s.FillColor, highlighted, s.FillSymbol, half, s.Symbol);
        }
        if (!labels)
            continue;
        const QString& text = p.Labels.at(i);
        if (text.isEmpty())
            continue;
        c.setBrush(textBrush);
        setPenIfChanged(c, labelPen);
        const int dx = place.dx * offset, dy = place.dy * offset;
        const int w = c.textWidth(text), h = c.textHeight(text);
        if (s.LabelLinePen.Width > 0) {
            c.moveTo(QPoint(x, y));
            c.lineTo(QPoint(x + dx, y + dy));
        }
        DrawRichText(c, x + dx + placeShift(place.tx, w), y + dy + placeShift(place.ty, h), text,
                     0);
    }
}

void drawOneSeries(Canvas& c, const SeriesContext& sc, const TPlotData& set, int j,
                   bool highlighted) {
    const TDataArray& s = set.Columns.at(j);
    Scratch& buf = scratch();
    c.setPen(devicePen(s.LinePen, sc.ctx));
    const int vx = set.xVectorColumnFor(j), vy = set.yVectorColumnFor(j);
    const bool labels = set.labelColumnFor(j) >= 0;
    set.GetPoints(buf.pts, j, vx, vy, labels);
    const qsizetype n = buf.pts.count();
    if (n == 0)
        return;
    const std::span<const double> xs(buf.pts.X.constData(), static_cast<std::size_t>(n));
    const std::span<const double> ys(buf.pts.Y.constData(), static_cast<std::size_t>(n));
    seriesCurve(s, sc.plot, xs, ys, buf.curve);
    const std::span<const double> cx = buf.curve.data ? xs : std::span<const double>(buf.curve.x);
    const std::span<const double> cy = buf.curve.data ? ys : std::span<const double>(buf.curve.y);

    // The curve's device points; a point with no place on the device leaves a gap.
    buf.dev.clear();
    buf.breaks.clear();
    buf.dev.reserve(cx.size() + 2);
    for (std::size_t i = 0; i < cx.size(); ++i) {
        QPoint q;
        if (sc.mapper.map(cx[i], cy[i], q))
            buf.dev.push_back(q);
        else if (buf.breaks.empty() || buf.breaks.back() != buf.dev.size())
            buf.breaks.push_back(buf.dev.size());
    }

    if (s.FillArea && !sc.plot.isPolar())
        drawFill(c, sc, s, buf);
    const bool vectors = vx >= 0 || vy >= 0;
    if (!vectors)
        drawLine(c, sc, buf);
    else
        drawVectors(c, sc, s, vx >= 0, vy >= 0, buf);
    drawSymbolsAndLabels(c, sc, s, highlighted, labels, buf);
}

void drawHandles(Canvas& c, const DeviceRect& r, int h) {
    c.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
    c.setBrush(CanvasBrush{clLime, true});
    const QPoint corners[] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (const QPoint& p : corners)
        c.rectangle(p.x() - h, p.y() - h, p.x() + h, p.y() + h);
}

} // namespace

DeviceRect plotFrameRect(const TPlotBox& plot, const TDrawProps& d) {
    if (plot.isPolar()) {
        const double R = plot.YMax - plot.YMin;
        return normalised(d.X(-R), d.Y(R), d.X(R), d.Y(-R));
    }
    return normalised(d.X(plot.XMin), d.Y(plot.YMax), d.X(plot.XMax), d.Y(plot.YMin));
}

std::optional<QRect> seriesClipRect(const TPlotBox& plot, const DeviceRect& frame,
                                    const OutputContext& ctx, QSize paper) {
    if (!plot.ClipX && !plot.ClipY)
        return std::nullopt;
    const bool known = paper.width() > 0 && paper.height() > 0;
    int l, r, t, b;
    if (plot.ClipX) {
        l = frame.left;
        r = frame.right;
    } else if (known) {
        l = std::min(ctx.unitX(0), ctx.unitX(paper.width()));
        r = std::max(ctx.unitX(0), ctx.unitX(paper.width()));
    } else {
        l = -kOpenExtent;
        r = kOpenExtent;
    }
    if (plot.ClipY) {
        t = frame.top;
        b = frame.bottom;
    } else if (known) {
        t = std::min(ctx.unitY(0), ctx.unitY(paper.height()));
        b = std::max(ctx.unitY(0), ctx.unitY(paper.height()));
    } else {
        t = -kOpenExtent;
        b = kOpenExtent;
    }
    return toQRect(DeviceRect{l, t, r, b});
}

void seriesCurve(const TDataArray& s, const TPlotBox& plot, std::span<const double> x,
                 std::span<const double> y, SeriesCurve& out) {
    out.x.clear();
    out.y.clear();
    out.data = true;
    const std::size_t n = std::min(x.size(), y.size());
    if (n == 0 || s.FitError != 0)
        return;
    // Fits run on (a, f): a the independent value, x unless Ind is off.
    const bool ind = s.Ind;
    const std::span<const double> a = ind ? x.first(n) : y.first(n);
    const std::span<const double> f = ind ? y.first(n) : x.first(n);
    auto put = [&out, ind](double av, double fv) {
        out.x.push_back(ind ? av : fv);
        out.y.push_back(ind ? fv : av);
    };
    switch (s.Fit) {
    case FitMovingAverage: {
        if (s.Order < 1 || static_cast<std::size_t>(s.Order) > n)
            return;
        movingAverage(a, f, s.Order, out.avgA, out.avgF);
        if (out.avgA.empty())
            return;
        out.x.reserve(out.avgA.size());
        out.y.reserve(out.avgA.size());
        for (std::size_t i = 0; i < out.avgA.size(); ++i)
            put(out.avgA[i], out.avgF[i]);
        break;
    }
    case FitSpline:
    case FitParametricSpline: {
        const bool param = s.Fit == FitParametricSpline;
        if (n < (param ? 2u : 3u))
            return;
        // Order is the plot density, the samples inside each interval; the fits keep it to
        // at most kMaxFitOrder, and a document whose fits were never run gets the same.
        const int density = std::clamp(s.Order, 0, kMaxFitOrder);
        const int steps = density + 1;
        if (param)
            ParametricSplineSetup(a, f, out.parametric);
        else if (SplineSetup(a, f, out.spline) != 0)
            return;
        const std::size_t total = (n - 1) * static_cast<std::size_t>(steps) + 1;
        out.x.reserve(total);
        out.y.reserve(total);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // The last interval reaches its end point.
            const int last = i + 2 == n ? steps : density;
            for (int k = 0; k <= last; ++k) {
                if (param) {
                    const double t = static_cast<double>(i) + static_cast<double>(k) / steps;
                    const auto [pa, pf] = ParametricSplineValue(out.parametric, a, f, t);
                    put(pa, pf);
                } else {
                    const double at = a[i] + k * (a[i + 1] - a[i]) / steps;
                    put(at, SplineValue(out.spline, a, f, static_cast<int>(i), at));
                }
            }
        }
        break;
    }
    case FitPolynomial:
    case FitFourier:
    case FitPowerLaw:
    case FitExponential:
    case FitLogarithmic: {
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (double v : a) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (s.Extents) {
            // Widened to the axis of the independent value, never narrowed.
            const double r0 = ind ? plot.XMin : plot.YMin;
            const double r1 = ind ? plot.XMax : plot.YMax;
            lo = std::min({lo, r0, r1});
            hi = std::max({hi, r0, r1});
        }
        out.x.reserve(kFitSamples);
        out.y.reserve(kFitSamples);
        for (int k = 0; k < kFitSamples; ++k) {
            const double at = lo + k * (hi - lo) / (kFitSamples - 1);
            const double v = s.Fit == FitPowerLaw && at <= 0 ? 0.0 : FitValue(s, at);
            put(at, v);
        }
        break;
    }
    default: // no fit, or a kind this program does not know: the data points
        return;
    }
    out.data = false;
}

namespace {

void drawSeriesOn(Canvas& canvas, const CullingCanvas* culler, const TDrawProps& d,
                  const TPlotBox& plot, const Document& doc, int pageIndex, int plotIndex,
                  int selPlotData, int selSeries, const OutputContext& ctx) {
    const DocumentSettings& st = doc.settings;
    const SeriesContext sc{d,
                           plot,
                           ctx,
                           st,
                           DashLengths{st.Dash, st.Dot, st.Space},
                           ctx.seriesPxPerMm(),
                           PointMapper(d, plot),
                           culler};
    const QList<TPlotData>& sets = doc.plotDatas();
    for (int k = 0; k < sets.size(); ++k) {
        const TPlotData& set = sets.at(k);
        if (!set.Visible)
            continue;
        const int selected = k == selPlotData ? set.SeriesIndex(selSeries) : -1;
        for (int j = 0; j < set.Columns.size(); ++j) {
            if (!set.isSeries(j) || !set.Columns.at(j).IsInPlot(pageIndex, plotIndex))
                continue;
            drawOneSeries(canvas, sc, set, j, selected >= 0 && j == selected);
        }
    }
}

} // namespace

void DrawSeries(Canvas& canvas, const TDrawProps& d, const TPlotBox& plot, const Document& doc,
                int pageIndex, int plotIndex, int selPlotData, int selSeries,
                const OutputContext& ctx) {
    drawSeriesOn(canvas, nullptr, d, plot, doc, pageIndex, plotIndex, selPlotData, selSeries, ctx);
}

DeviceRect DrawPlotSeries(Canvas& canvas, const Document& doc, int pageIndex, int plotIndex,
                          const OutputContext& ctx, const RenderSelection& sel, QSize paper) {
    const TPlotBox& plot = doc.pages().at(pageIndex).Plots.at(plotIndex);
    canvas.setBrush(CanvasBrush{});
    const TDrawProps d = plotMapping(plot, ctx);
    const DeviceRect frame = plotFrameRect(plot, d);
    const std::optional<QRect> clip = seriesClipRect(plot, frame, ctx, paper);
    if (clip) {
        canvas.setClipRect(clip);
        CullingCanvas culled(canvas, clip);
        drawSeriesOn(culled, &culled, d, plot, doc, pageIndex, plotIndex, sel.SelPlotData,
                     sel.SelSeries, ctx);
        canvas.setClipRect(std::nullopt);
    } else {
        DrawSeries(canvas, d, plot, doc, pageIndex, plotIndex, sel.SelPlotData, sel.SelSeries, ctx);
    }
    if (plotIndex == sel.SelPlot)
        drawHandles(canvas, frame, sel.HandleSize);
    return frame;
}

} // namespace corvix
