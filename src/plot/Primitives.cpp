#include "plot/Primitives.h"

#include "base/Rounding.h"
#include "plot/FontFactory.h"
#include "plot/RichTextWalk.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <numbers>
#include <vector>

namespace corvix {

namespace {

// A dash pattern in device pixels: element lengths and whether the pen is down along each.
struct DashPattern {
    std::array<double, 6> len{};
    std::array<bool, 6> down{};
    int count = 0;
};

// Builds the pattern of a dashed style. Returns false when the style draws solid (solid,
// inside frame, anything unknown) and when the pattern cannot be walked: lengths that are
// all zero, negative or NaN, a scale that is not a positive number, or a period shorter
// than one device pixel. Such a pattern would step along a line in zero or near-zero
// increments and never finish (or emit millions of invisible breaks), so the line is drawn
// solid instead.
bool buildPattern(int style, double scale, const DashLengths& mm, DashPattern& p) {
    // Negative and NaN lengths count as 0; a negative dash would otherwise turn into a gap.
    auto px = [scale](double v) { return (v > 0 ? v : 0.0) * scale; };
    const double dash = px(mm.Dash), dot = px(mm.Dot), space = px(mm.Space);
    auto add = [&p](double len, bool down) {
        p.len[p.count] = len;
        p.down[p.count] = down;
        ++p.count;
    };
    switch (style) {
    case psDash:
        add(dash, true);
        add(space, false);
        break;
    case psDot:
        add(dot, true);
        add(space, false);
        break;
    case psDashDot:
        add(dash, true);
        add(space, false);
        add(dot, true);
        add(space, false);
        break;
    case psDashDotDot:
        add(dash, true);
        add(space, false);
        add(dot, true);
        add(space, false);
        add(dot, true);
        add(space, false);
        break;
    default:
        return false;
    }
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    double period = 0;
    for (int k = 0; k < p.count; ++k)
        period += p.len[k];
    return period >= 1.0; // false for NaN too
}

void drawSolid(Canvas& c, std::span<const QPoint> pts) {
    c.moveTo(pts[0]);
    c.polylineTo(pts.subspan(1));
}

// Gathers the pen-down points of a dashed line in a fixed buffer and hands each run to the
// canvas in one polylineTo call, so that a back-end takes a run at once instead of paying a
// virtual call per vertex. A move ends the run. The canvas sees the same calls in the same
// order as single calls.
class RunWriter {
  public:
    explicit RunWriter(Canvas& c) : c_(c) {}
    RunWriter(const RunWriter&) = delete;
    RunWriter& operator=(const RunWriter&) = delete;
    ~RunWriter() { flush(); }

    void lineTo(QPoint p) {
        buf_[n_++] = p;
        if (n_ == kSize)
            flush();
    }
    void lineTo(std::span<const QPoint> run) {
        if (run.size() >= kSize) { // long enough to go as it is
            flush();
            c_.polylineTo(run);
            return;
        }
        for (const QPoint& p : run)
            lineTo(p);
    }
    void moveTo(QPoint p) {
        flush();
        c_.moveTo(p);
    }
    void flush() {
        if (n_ != 0)
            c_.polylineTo(std::span<const QPoint>(buf_, n_));
        n_ = 0;
    }

  private:
    static constexpr std::size_t kSize = 256;
    Canvas& c_;
    std::size_t n_ = 0;
    QPoint buf_[kSize];
};

// One place where an element of the pattern ends: on the segment ending at pts[seg], dist
// further on from the previous break on that segment (or from its first vertex), with the pen
// down or up along the element that ends there.
struct Break {
    std::size_t seg;
    double dist;
    bool down;
};

// The walk along the segment of the last break placed: its direction and the exact
// position of that break. seg is 0 before the first break.
struct SegmentWalk {
    std::size_t seg = 0;
    double dx = 0, dy = 0, slope = 0, root = 1;
    double cx = 0, cy = 0;
    bool vertical = false;
};

// Rounds one break: the walk along its segment goes on from the previous break on it (or
// from the segment's first vertex), so several breaks on one segment lie exactly where one
// walk puts them.
inline QPoint placeBreak(std::span<const QPoint> pts, const Break& b, SegmentWalk& w) {
    if (b.seg != w.seg) {
        // The segment's direction, worked out once for all the breaks on it. Vertical (or
        // zero-length) segments go straight up or down without a slope division, so the
        // breaks of a vertical line lie exactly above each other.
        w.seg = b.seg;
        const QPoint from = pts[b.seg - 1], p = pts[b.seg];
        w.dx = static_cast<double>(p.x()) - from.x();
        w.dy = static_cast<double>(p.y()) - from.y();
        w.vertical = w.dx == 0;
        w.slope = 0;
        w.root = 1;
        if (!w.vertical) {
            w.slope = w.dy / w.dx;
            const double s2 = w.slope * w.slope;
            if (std::isfinite(s2))
                w.root = std::sqrt(s2 + 1);
            else
                w.vertical = true;
        }
        w.cx = from.x();
        w.cy = from.y();
    }
    double qx, qy;
    if (w.vertical) {
        qx = w.cx;
        qy = w.dy < 0 ? w.cy - b.dist : w.cy + b.dist;
    } else {
        double mx = b.dist / w.root;
        if (w.dx < 0)
            mx = -mx;
        qx = w.cx + mx;
        qy = w.cy + w.slope * mx;
    }
    w.cx = qx;
    w.cy = qy;
    return QPoint(roundEven(qx), roundEven(qy));
}

#ifdef __SSE2__
// placeBreak for two breaks that are each the first on their segment, two lanes at a time:
// the same operations in the same order, so the same results. Returns false, having
// written nothing, when either segment needs the vertical case.
inline bool placeTwoBreaks(std::span<const QPoint> pts, const Break& b0, const Break& b1,
                           QPoint* out, SegmentWalk& w) {
    // Both points of a segment in one load: (from.x, from.y, p.x, p.y).
    const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pts[b0.seg - 1]));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pts[b1.seg - 1]));
    const __m128d f0 = _mm_cvtepi32_pd(s0), f1 = _mm_cvtepi32_pd(s1);
    const __m128d d0 = _mm_sub_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(s0, s0)), f0);
    const __m128d d1 = _mm_sub_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(s1, s1)), f1);
    const __m128d dx = _mm_unpacklo_pd(d0, d1), dy = _mm_unpackhi_pd(d0, d1);
    const __m128d zero = _mm_setzero_pd();
    if (_mm_movemask_pd(_mm_cmpeq_pd(dx, zero)) != 0)
        return false;
    const __m128d slope = _mm_div_pd(dy, dx);
    const __m128d s2 = _mm_mul_pd(slope, slope);
    // isfinite(s2): false for infinity and NaN alike
    const __m128d finite = _mm_cmple_pd(s2, _mm_set1_pd(std::numeric_limits<double>::max()));
    if (_mm_movemask_pd(finite) != 3)
        return false;
    const __m128d root = _mm_sqrt_pd(_mm_add_pd(s2, _mm_set1_pd(1.0)));
    __m128d mx = _mm_div_pd(_mm_setr_pd(b0.dist, b1.dist), root);
    mx = _mm_xor_pd(mx, _mm_and_pd(_mm_cmplt_pd(dx, zero), _mm_set1_pd(-0.0))); // -mx if dx < 0
    const __m128d qx = _mm_add_pd(_mm_unpacklo_pd(f0, f1), mx);
    const __m128d qy = _mm_add_pd(_mm_unpackhi_pd(f0, f1), _mm_mul_pd(slope, mx));
    // roundEven in both lanes: NaN gives 0, anything else is held to the coordinate limit
    // and rounded in the current (to nearest even) mode.
    const __m128d lim = _mm_set1_pd(static_cast<double>(kCoordLimit));
    const __m128d neg = _mm_set1_pd(-static_cast<double>(kCoordLimit));
    // The NaN mask is two 64-bit lanes and the rounded ints sit in the low two 32-bit lanes,
    // so shuffle the mask down to match before applying it.
    auto roundInts = [&](__m128d v) {
        const __m128i r = _mm_cvtpd_epi32(_mm_min_pd(_mm_max_pd(v, neg), lim));
        const __m128i nan =
            _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpunord_pd(v, v)), _MM_SHUFFLE(3, 3, 2, 0));
        return _mm_andnot_si128(nan, r);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_unpacklo_epi32(roundInts(qx), roundInts(qy)));
    // The walk stands at the second break.
    w.seg = b1.seg;
    w.dx = _mm_cvtsd_f64(_mm_unpackhi_pd(dx, dx));
    w.dy = _mm_cvtsd_f64(_mm_unpackhi_pd(dy, dy));
    w.slope = _mm_cvtsd_f64(_mm_unpackhi_pd(slope, slope));
    w.root = _mm_cvtsd_f64(_mm_unpackhi_pd(root, root));
    w.vertical = false;
    w.cx = _mm_cvtsd_f64(_mm_unpackhi_pd(qx, qx));
    w.cy = _mm_cvtsd_f64(_mm_unpackhi_pd(qy, qy));
    return true;
}
#endif

// The rounded points of the breaks. A loop of its own that calls nothing, so that the
// divisions and the root of one break overlap with those of the next.
[[gnu::noinline]] void placeBreaks(std::span<const QPoint> pts, std::span<const Break> breaks,
                                   QPoint* out, SegmentWalk& walk) {
    SegmentWalk w = walk;
    const std::size_t nb = breaks.size();
    for (std::size_t i = 0; i < nb;) {
#ifdef __SSE2__
        if (i + 1 < nb && breaks[i].seg != w.seg && breaks[i + 1].seg != breaks[i].seg &&
            placeTwoBreaks(pts, breaks[i], breaks[i + 1], out + i, w)) {
            i += 2;
            continue;
        }
#endif
        out[i] = placeBreak(pts, breaks[i], w);
        ++i;
    }
    walk = w;
}

// Turns breaks into canvas calls: the pen-down vertices before each break, then the break
// itself, rounded from its exact position.
class BreakWriter {
  public:
    BreakWriter(Canvas& c, std::span<const QPoint> pts) : pts_(pts), out_(c) {}

    // At most kMaxBreaks at a time.
    void write(std::span<const Break> breaks) {
        placeBreaks(pts_, breaks, q_, walk_);
        for (std::size_t i = 0; i < breaks.size(); ++i) {
            const Break& b = breaks[i];
            if (b.seg != seg_) {
                if (b.down)
                    out_.lineTo(pts_.subspan(next_, b.seg - next_));
                next_ = seg_ = b.seg;
            }
            if (b.down)
                out_.lineTo(q_[i]);
            else
                out_.moveTo(q_[i]);
        }
    }

    // The vertices after the last break: drawn to when the pen is down, else only the move
    // to the last point.
    void finish(bool down) {
        if (pts_.size() < 2)
            return;
        if (down)
            out_.lineTo(pts_.subspan(next_));
        else
            out_.moveTo(pts_.back());
    }

    static constexpr std::size_t kMaxBreaks = 256;

  private:
    std::span<const QPoint> pts_;
    RunWriter out_;
    std::size_t next_ = 1; // first vertex not yet passed
    std::size_t seg_ = 0;  // segment of the last break, 0 before the first
    SegmentWalk walk_;
    QPoint q_[kMaxBreaks];
};

// Lengths of the segments ending at pts[first .. first + m - 1].
void segmentLengths(std::span<const QPoint> pts, std::size_t first, std::size_t m, double* out) {
    std::size_t j = 0;
#ifdef __SSE2__
    // Two at a time, both points of a pair in one load: this runs once per vertex of every
    // dashed line. QPoint is two ints, x then y.
    static_assert(sizeof(QPoint) == 2 * sizeof(int));
    __m128d a = _mm_cvtepi32_pd(_mm_setr_epi32(pts[first - 1].x(), pts[first - 1].y(), 0, 0));
    for (; j + 2 <= m; j += 2) {
        const __m128i bc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pts[first + j]));
        const __m128d b = _mm_cvtepi32_pd(bc);                         // (x, y) of the first
        const __m128d c = _mm_cvtepi32_pd(_mm_unpackhi_epi64(bc, bc)); // and of the second
        const __m128d d1 = _mm_sub_pd(b, a), d2 = _mm_sub_pd(c, b);
        const __m128d s1 = _mm_mul_pd(d1, d1), s2 = _mm_mul_pd(d2, d2);
        // (dx1² + dy1², dx2² + dy2²), added in the same order as the scalar tail
        const __m128d sum = _mm_add_pd(_mm_unpacklo_pd(s1, s2), _mm_unpackhi_pd(s1, s2));
        _mm_storeu_pd(out + j, _mm_sqrt_pd(sum));
        a = c;
    }
#endif
    for (; j < m; ++j) {
        const QPoint a = pts[first + j - 1], b = pts[first + j];
        const double dx = static_cast<double>(b.x()) - a.x();
        const double dy = static_cast<double>(b.y()) - a.y();
        out[j] = std::sqrt(dx * dx + dy * dy);
    }
}

// Segments measured and walked at a time; the breaks are handed over at most this many at
// a time as well.
constexpr std::size_t kBlock = BreakWriter::kMaxBreaks;

// Where the walk stands: in element k of the pattern, acc of its length covered.
struct WalkState {
    int k = 0;
    double acc = 0;
};

// The second and later breaks on one segment (a segment longer than an element, or an
// element of length 0), l being what is left of the segment after the first. Hands every
// break noted so far to the writer. Returns what is left of the segment after the last.
[[gnu::noinline]] double moreBreaks(double l, std::size_t seg, const DashPattern& pat, int& k,
                                    Break* breaks, std::size_t nb, BreakWriter& writer) {
    double elem = pat.len[k];
    do {
        if (nb == kBlock) {
            writer.write(std::span<const Break>(breaks, nb));
            nb = 0;
        }
        breaks[nb++] = Break{seg, elem, pat.down[k]}; // starts where the last one ended
        l = std::max(0.0, l - elem);
        if (++k == pat.count)
            k = 0;
        elem = pat.len[k];
    } while (l >= elem);
    writer.write(std::span<const Break>(breaks, nb));
    return l;
}

// Where a scan of segments stopped: at segment j, or at the end of the block when j == m.
struct Scan {
    std::size_t j;
    std::size_t nb; // breaks in the buffer
    double acc;     // length covered in element k, or what is left of segment j
    int k;
};

// Walks the pattern along segments j .. m - 1 of a block, the first of the block ending at
// pts[first], noting where elements end. Stops at the end of the block or after the first
// break on a segment that holds more. The length covered is one chain of additions through
// every segment, and its latency is what the walk takes: this loop calls nothing and keeps
// everything in registers.
[[gnu::noinline]] Scan scanBreaks(const double* seg, std::size_t j, std::size_t m,
                                  std::size_t first, const DashPattern& pat, int k, double acc,
                                  Break* breaks, std::size_t nb) {
    double elem = pat.len[k];
    for (; j < m; ++j) {
        const double covered = acc + seg[j];
        if (!(covered >= elem)) {
            acc = covered;
            continue;
        }
        // Element k ends on this segment.
        const double dist = elem - acc;
        breaks[nb++] = Break{first + j, dist, pat.down[k]};
        acc = std::max(0.0, seg[j] - dist); // the rest of the segment
        if (++k == pat.count)
            k = 0;
        elem = pat.len[k];
        if (acc >= elem)
            break; // another break on this segment
    }
    return Scan{j, nb, acc, k};
}

// Walks the pattern along the lengths of one block of segments and hands the breaks to the
// writer.
void findBreaks(const double* seg, std::size_t m, std::size_t first, const DashPattern& pat,
                WalkState& st, Break* breaks, BreakWriter& writer) {
    Scan s{0, 0, st.acc, st.k};
    for (;;) {
        s = scanBreaks(seg, s.j, m, first, pat, s.k, s.acc, breaks, s.nb);
        if (s.j == m)
            break;
        s.acc = moreBreaks(s.acc, first + s.j, pat, s.k, breaks, s.nb, writer);
        s.nb = 0;
        ++s.j;
    }
    writer.write(std::span<const Break>(breaks, s.nb));
    st.k = s.k;
    st.acc = s.acc;
}

// Runs the pattern along the points. The walk keeps the exact break positions; only what is
// handed to the canvas is rounded. The work goes in passes over blocks of segments, each a
// tight loop: the vertex-to-vertex lengths, the walk along them noting where elements end,
// then the break points and the calls. Inside a gap only the move to where the next dash
// starts (or to the last point) is emitted: the moves to the vertices in between would draw
// nothing.
void walkPattern(Canvas& c, std::span<const QPoint> pts, const DashPattern& pat, double phase = 0) {
    double seg[kBlock];
    Break breaks[kBlock];
    WalkState st;
    // Starting part-way into the pattern: `phase` (less than one period) of it already laid.
    st.acc = phase;
    while (phase > 0 && st.k + 1 < pat.count && st.acc >= pat.len[st.k]) {
        st.acc -= pat.len[st.k];
        ++st.k;
    }
    c.moveTo(pts[0]);
    BreakWriter writer(c, pts);
    const std::size_t n = pts.size();
    for (std::size_t first = 1; first < n; first += kBlock) {
        const std::size_t m = std::min(kBlock, n - first);
        segmentLengths(pts, first, m, seg);
        findBreaks(seg, m, first, pat, st, breaks, writer);
    }
    writer.finish(pat.down[st.k]);
}

// The part of segment a→b inside the window, as fractions t0 ≤ t1 of the way along it;
// false when none of it is.
bool clipSegment(QPoint a, QPoint b, const DeviceWindow& w, double& t0, double& t1) {
    const double dx = static_cast<double>(b.x()) - a.x(), dy = static_cast<double>(b.y()) - a.y();
    t0 = 0;
    t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - w.left, w.right - a.x(), a.y() - w.top, w.bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    return t0 <= t1;
}

QPoint along(QPoint a, QPoint b, double t) {
    return QPoint(roundEven(a.x() + t * (static_cast<double>(b.x()) - a.x())),
                  roundEven(a.y() + t * (static_cast<double>(b.y()) - a.y())));
}

// Dashes (elements of the pattern) a single call may lay, and more for each point it has.
constexpr double kDashBudget = 1 << 20;
constexpr double kDashBudgetPerPoint = 64;

// The length of the line inside the drawing window, or a bound of it no more than √2 times
// as long (when the whole line is `inside`).
double visibleLength(std::span<const QPoint> pts, const DeviceWindow& w, bool inside) {
    if (inside) {
        // Most lines: their Manhattan length, a bound that costs no root, settles it.
        double bound = 0;
        for (std::size_t i = 1; i < pts.size(); ++i)
            bound += std::abs(static_cast<double>(pts[i].x()) - pts[i - 1].x()) +
                     std::abs(static_cast<double>(pts[i].y()) - pts[i - 1].y());
        return bound;
    }
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const QPoint a = pts[i - 1], b = pts[i];
        const double dx = static_cast<double>(b.x()) - a.x();
        const double dy = static_cast<double>(b.y()) - a.y();
        double t0 = 0, t1 = 1;
        if (!inside && !clipSegment(a, b, w, t0, t1))
            continue;
        total += (t1 - t0) * std::sqrt(dx * dx + dy * dy);
    }
    return total;
}

// The dash walk of a line that leaves the drawing window: each stretch inside it is walked
// on its own, starting at the place in the pattern the whole line has reached there.
void walkPatternInside(Canvas& c, std::span<const QPoint> pts, const DashPattern& pat,
                       const DeviceWindow& w) {
    double period = 0;
    for (int k = 0; k < pat.count; ++k)
        period += pat.len[k];
    std::vector<QPoint> run;
    double runPhase = 0, covered = 0;
    auto finishRun = [&] {
        if (run.size() >= 2)
            walkPattern(c, run, pat, runPhase);
        run.clear();
    };
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const QPoint a = pts[i - 1], b = pts[i];
        const double dx = static_cast<double>(b.x()) - a.x();
        const double dy = static_cast<double>(b.y()) - a.y();
        const double len = std::sqrt(dx * dx + dy * dy);
        double t0, t1;
        if (!clipSegment(a, b, w, t0, t1)) {
            finishRun();
        } else {
            if (t0 > 0 || run.empty()) {
                finishRun();
                run.push_back(t0 > 0 ? along(a, b, t0) : a);
                runPhase = std::fmod(covered + t0 * len, period);
            }
            run.push_back(t1 < 1 ? along(a, b, t1) : b);
            if (t1 < 1)
                finishRun();
        }
        covered += len;
    }
    finishRun();
    if (!pts.empty())
        c.moveTo(pts.back());
}

void line(Canvas& c, int x1, int y1, int x2, int y2) {
    c.moveTo(QPoint(x1, y1));
    c.lineTo(QPoint(x2, y2));
}

template <std::size_t N> void poly(Canvas& c, const std::array<QPoint, N>& pts) {
    c.polygon(std::span<const QPoint>(pts.data(), pts.size()));
}

} // namespace

double dashPeriod(int style, double scale, const DashLengths& lengths) {
    DashPattern pat;
    if (!buildPattern(style, scale, lengths, pat))
        return 0;
    double period = 0;
    for (int k = 0; k < pat.count; ++k)
        period += pat.len[k];
    return period;
}

DeviceWindow drawingWindow(const Canvas& canvas) {
    const QRect a = canvas.visibleArea();
    const double grow = std::max(a.width(), a.height()) / 2.0;
    return DeviceWindow{a.left() - grow, a.top() - grow, a.left() + a.width() + grow,
                        a.top() + a.height() + grow};
}

void StyledPolyline(Canvas& canvas, std::span<const QPoint> pts, double scale,
                    const DashLengths& lengths) {
    const CanvasPen pen = canvas.pen();
    if (pen.style == psClear || pts.empty())
        return;
    DashPattern pat;
    const bool dashed = buildPattern(pen.style, scale, lengths, pat);
    const bool styled = pen.style == psDash || pen.style == psDot || pen.style == psDashDot ||
                        pen.style == psDashDotDot;
    if (!styled) {
        drawSolid(canvas, pts);
        return;
    }
    CanvasPen solid = pen;
    solid.style = psSolid;
    canvas.setPen(solid);
    if (dashed) {
        const DeviceWindow w = drawingWindow(canvas);
        const bool inside =
            std::all_of(pts.begin(), pts.end(), [&w](QPoint p) { return w.contains(p); });
        // The dashes a line would take: a line of more than the budget (far more than the
        // pixels of a page at 600 dpi, however many points it has) is drawn solid, as its
        // dashes could no more be told apart than counted.
        double period = 0;
        for (int k = 0; k < pat.count; ++k)
            period += pat.len[k];
        const double budget = kDashBudget + kDashBudgetPerPoint * static_cast<double>(pts.size());
        if (visibleLength(pts, w, inside) / period > budget)
            drawSolid(canvas, pts);
        else if (inside)
            walkPattern(canvas, pts, pat);
        else
            walkPatternInside(canvas, pts, pat, w);
    } else {
        drawSolid(canvas, pts);
    }
    canvas.setPen(pen);
}

void StyledLine(Canvas& canvas, QPoint p1, QPoint p2, double scale, const DashLengths& lengths) {
    const std::array<QPoint, 2> pts{p1, p2};
    StyledPolyline(canvas, pts, scale, lengths);
}

void FillToBase(Canvas& canvas, std::span<const QPoint> pts, int baseY) {
    if (pts.empty())
        return;
    std::vector<QPoint> closed;
    closed.reserve(pts.size() + 2);
    closed.assign(pts.begin(), pts.end());
    closed.emplace_back(pts.back().x(), baseY);
    closed.emplace_back(pts.front().x(), baseY);
    canvas.polygon(closed);
}

void DrawRectangle(Canvas& canvas, int left, int top, int right, int bottom, double scale,
                   const DashLengths& lengths) {
    StyledLine(canvas, QPoint(left, top), QPoint(right, top), scale, lengths);
    StyledLine(canvas, QPoint(right, top), QPoint(right, bottom), scale, lengths);
    StyledLine(canvas, QPoint(right, bottom), QPoint(left, bottom), scale, lengths);
    StyledLine(canvas, QPoint(left, bottom), QPoint(left, top), scale, lengths);
}

void DrawRectanglePlain(Canvas& canvas, int left, int top, int right, int bottom) {
    canvas.moveTo(QPoint(left, top));
    canvas.lineTo(QPoint(right, top));
    canvas.lineTo(QPoint(right, bottom));
    canvas.lineTo(QPoint(left, bottom));
    canvas.lineTo(QPoint(left, top));
}

void DrawSymbol(Canvas& canvas, int x, int y, TColor fillColor, bool highlighted, bool filled,
                int s, int kind) {
    const int T = y - s, B = y + s, L = x - s, R = x + s;
    canvas.setBrush(CanvasBrush{fillColor, filled});
    if (highlighted) {
        canvas.fillRect(QRect(L - 2, T - 2, (R + 2) - (L - 2), (B + 2) - (T - 2)), clLime);
        canvas.setBrush(CanvasBrush{clLime, true});
        CanvasPen p = canvas.pen();
        p.mode = PenMode::InvertedCopy;
        canvas.setPen(p);
    }
    auto plus = [&] {
        line(canvas, L, y, R, y);
        line(canvas, x, T, x, B);
    };
    auto box = [&] {
        poly(canvas, std::array{QPoint(L, T), QPoint(R, T), QPoint(R, B), QPoint(L, B)});
    };
    auto circle = [&] { canvas.ellipse(L, T, R, B); };
    auto diamond = [&] {
        poly(canvas, std::array{QPoint(x, B), QPoint(R, y), QPoint(x, T), QPoint(L, y)});
    };
    switch (kind) {
    case 1: // plus
        plus();
        break;
    case 2: // cross
        line(canvas, L, T, R, B);
        line(canvas, R, T, L, B);
        break;
    case 3: // star
        line(canvas, L, T, R, B);
        line(canvas, R, T, L, B);
        line(canvas, x, T, x, B);
        break;
    case 4: // box
        box();
        break;
    case 5: // circle
        circle();
        break;
    case 6: // triangle
        poly(canvas, std::array{QPoint(L, B), QPoint(R, B), QPoint(x, T)});
        break;
    case 7: // inverted triangle
        poly(canvas, std::array{QPoint(L, T), QPoint(R, T), QPoint(x, B)});
        break;
    case 8: // diamond
        diamond();
        break;
    case 9: { // rounded box
        const int corner = roundEven(s / 2.0);
        canvas.roundRect(L, T, R, B, corner, corner);
        break;
    }
    case 10: // horizontal line
        line(canvas, L, y, R, y);
        break;
    case 11: // vertical line
        line(canvas, x, T, x, B);
        break;
    case 12: // right triangle
        poly(canvas, std::array{QPoint(L, B), QPoint(L, T), QPoint(R, y)});
        break;
    case 13: // left triangle
        poly(canvas, std::array{QPoint(R, B), QPoint(R, T), QPoint(L, y)});
        break;
    case 14: // box with plus
        box();
        plus();
        break;
    case 15: // circle with plus
        circle();
        plus();
        break;
    case 16: // diamond with plus
        diamond();
        plus();
        break;
    case 17: // anchor
        line(canvas, L, T, R, T);
        line(canvas, x, T, x, B);
        canvas.lineTo(QPoint(R, y));
        line(canvas, x, B, L, y);
        break;
    default: // 0 "none" and anything out of range
        break;
    }
    CanvasPen p = canvas.pen();
    if (p.mode != PenMode::Copy) {
        p.mode = PenMode::Copy;
        canvas.setPen(p);
    }
    canvas.setBrush(CanvasBrush{});
}

void DrawArrow(Canvas& canvas, int x0, int y0, int head, int x1, int y1) {
    CanvasPen p = canvas.pen();
    if (p.style != psSolid) {
        p.style = psSolid;
        canvas.setPen(p);
    }
    line(canvas, x0, y0, x1, y1);

    constexpr double pi = std::numbers::pi;
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y0) - y1; // y up
    double phi;
    if (std::fabs(dx) < 1e-8)
        phi = dy < 0 ? -pi / 2 : pi / 2; // a zero-length shaft points up
    else if (dx < 0 && std::fabs(dy) < 1e-8)
        phi = pi;
    else
        phi = std::atan2(dy, dx);
    constexpr double c = 1.3089969389957472; // 75 degrees
    const double h = head;
    const std::array<QPoint, 3> tri{
        QPoint(x1, y1),
        QPoint(x1 - roundEven(std::sin(c + phi) * h), y1 - roundEven(std::cos(c + phi) * h)),
        QPoint(x1 + roundEven(std::sin(phi - c) * h), y1 + roundEven(std::cos(phi - c) * h))};
    poly(canvas, tri);
}

// A plain 0x00BBGGRR colour: the palette-matching flag that old display drivers wanted is
// of no use to any of our outputs. A magnitude outside wMin..wMax is held at the nearest
// end of the ramp rather than wrapping into a wrong colour.
TColor RGBIntensity(double w, double wMin, double wMax) {
    const double range = wMax - wMin;
    int t = 0;
    if (range > 0)
        t = std::clamp(roundEven((w - wMin) / range * 1020.0), 0, 1020);
    if (t < 256)
        return rgb(0, t, 255);
    if (t <= 510)
        return rgb(0, 255, 255 - (t - 255));
    if (t <= 765)
        return rgb(t - 510, 255, 0);
    return rgb(255, 255 - (t - 765), 0);
}

void DrawRichText(Canvas& canvas, int x, int y, const QString& text, double angle) {
    const double rad = angle * std::numbers::pi / 180.0;
    const double ca = std::cos(rad), sa = std::sin(rad);
    walkRichText(canvas, text, roundEven(angle * 10.0),
                 [&](double adv, int shift, const QString& run) {
                     // The run's place along the turned baseline, from the anchor.
                     canvas.textOut(x + roundEven(ca * adv - sa * -shift),
                                    y - roundEven(sa * adv + ca * -shift), run);
                 });
}

int TextWidthMax(Canvas& canvas, const QString& text) {
    int widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, canvas.textWidth(line));
    return widest;
}

} // namespace corvix
