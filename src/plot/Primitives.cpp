#include "plot/Primitives.h"

#include "base/Rounding.h"
#include "plot/FontFactory.h"
#include <algorithm>
#include <array>
#include <cmath>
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
    for (std::size_t i = 1; i < pts.size(); ++i)
        c.lineTo(pts[i]);
}

// Lengths of the segments ending at pts[first .. first + m - 1].
void segmentLengths(std::span<const QPoint> pts, std::size_t first, std::size_t m, double* out) {
    std::size_t j = 0;
#ifdef __SSE2__
    // Two at a time: this runs once per vertex of every dashed line.
    auto load = [&](std::size_t i) {
        return _mm_cvtepi32_pd(_mm_setr_epi32(pts[i].x(), pts[i].y(), 0, 0)); // (x, y)
    };
    __m128d a = load(first - 1);
    for (; j + 2 <= m; j += 2) {
        const __m128d b = load(first + j), c = load(first + j + 1);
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

// Runs the pattern along the points. The walk keeps the exact break positions; only what is
// handed to the canvas is rounded. Every segment is entered at its first vertex exactly, so
// the vertex-to-vertex lengths are computed ahead in blocks, off the path of the branch that
// looks for the next break. Inside a gap only the move to where the next dash starts (or to
// the last point) is emitted: the moves to the vertices in between would draw nothing.
void walkPattern(Canvas& c, std::span<const QPoint> pts, const DashPattern& pat) {
    constexpr std::size_t kBlock = 256;
    double seg[kBlock];
    int k = 0;
    double elem = pat.len[0]; // length of element k
    bool down = pat.down[0];
    double acc = 0; // length covered in element k
    c.moveTo(pts[0]);
    const std::size_t n = pts.size();
    for (std::size_t first = 1; first < n; first += kBlock) {
        const std::size_t m = std::min(kBlock, n - first);
        segmentLengths(pts, first, m, seg);
        for (std::size_t j = 0; j < m; ++j) {
            // The run of segments without a break, found before any call so that the
            // length covered stays in a register.
            std::size_t e = j;
            double covered = acc;
            while (e < m && !(covered + seg[e] >= elem))
                covered += seg[e++];
            if (down) {
                for (std::size_t t = j; t < e; ++t)
                    c.lineTo(pts[first + t]);
            } else if (e > j && first + e == n) {
                c.moveTo(pts[n - 1]);
            }
            acc = covered;
            j = e;
            if (j == m)
                break;
            const QPoint p = pts[first + j];
            double l = seg[j];
            // Element k ends on this segment, maybe more after it. The segment's direction
            // is worked out once; the walk goes on from each exact break point.
            const QPoint from = pts[first + j - 1];
            const double dx = static_cast<double>(p.x()) - from.x();
            const double dy = static_cast<double>(p.y()) - from.y();
            // Vertical (or zero-length) segments go straight up or down without a slope
            // division, so the breaks of a vertical line lie exactly above each other.
            bool vertical = dx == 0;
            double slope = 0, root = 1;
            if (!vertical) {
                slope = dy / dx;
                const double s2 = slope * slope;
                if (std::isfinite(s2))
                    root = std::sqrt(s2 + 1);
                else
                    vertical = true;
            }
            double cx = from.x(), cy = from.y(); // exact current position
            for (;;) {
                const double dist = elem - acc;
                double qx, qy;
                if (vertical) {
                    qx = cx;
                    qy = dy < 0 ? cy - dist : cy + dist;
                } else {
                    double mx = dist / root;
                    if (dx < 0)
                        mx = -mx;
                    qx = cx + mx;
                    qy = cy + slope * mx;
                }
                const QPoint q(roundEven(qx), roundEven(qy));
                if (down)
                    c.lineTo(q);
                else
                    c.moveTo(q);
                cx = qx;
                cy = qy;
                l = std::max(0.0, l - dist); // the rest of the segment
                if (++k == pat.count)
                    k = 0;
                elem = pat.len[k];
                down = pat.down[k];
                acc = 0;
                if (!(l >= elem)) {
                    if (down)
                        c.lineTo(p);
                    else if (first + j == n - 1)
                        c.moveTo(p);
                    acc = l;
                    break;
                }
            }
        }
    }
}

void line(Canvas& c, int x1, int y1, int x2, int y2) {
    c.moveTo(QPoint(x1, y1));
    c.lineTo(QPoint(x2, y2));
}

template <std::size_t N> void poly(Canvas& c, const std::array<QPoint, N>& pts) {
    c.polygon(std::span<const QPoint>(pts.data(), pts.size()));
}

bool isSymbolFace(const QString& face) {
    return face.trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0;
}

// Half a font height, never 0: a height of 0 asks for the default size, which would undo
// the halving of a tiny superscript. A height of 0 to start with is halved from the default.
int halfHeight(int h) {
    if (h == 0)
        h = CanvasFont{}.height;
    const int half = roundEven(h / 2.0);
    if (half == 0)
        return h < 0 ? -1 : 1;
    return half;
}

} // namespace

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
    if (dashed)
        walkPattern(canvas, pts, pat);
    else
        drawSolid(canvas, pts);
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
    const CanvasFont start = canvas.font();
    const int escapement = roundEven(angle * 10.0);
    const double rad = angle * std::numbers::pi / 180.0;
    const double ca = std::cos(rad), sa = std::sin(rad);
    // Turns a run position (along the baseline, baseline offset downward) into a device
    // offset from the anchor.
    auto rot = [ca, sa](double a, double b) {
        return QPoint(roundEven(ca * a - sa * -b), -roundEven(sa * a + ca * -b));
    };
    auto setFont = [&](const QString& face, int height) {
        CanvasFont f = canvas.font();
        f.face = face;
        f.height = height;
        f.escapement = escapement;
        if (!(f == canvas.font()))
            canvas.setFont(f);
    };
    setFont(start.face, start.height);

    double adv = 0;
    int shift = 0;
    const QString fg = QStringLiteral("Fg");
    const QString a = QStringLiteral("a");
    for (const RichTextOp& op : parseRichText(text)) {
        switch (op.kind) {
        case RichTextOp::Text: {
            const QString s = isSymbolFace(canvas.font().face) ? symbolToUnicode(op.text) : op.text;
            const QPoint d = rot(adv, shift);
            canvas.textOut(x + d.x(), y + d.y(), s);
            adv += canvas.textWidth(s);
            break;
        }
        case RichTextOp::Up: {
            const int h = canvas.textHeight(fg);
            shift -= roundEven(h / 2.0);
            setFont(canvas.font().face, halfHeight(canvas.font().height));
            break;
        }
        case RichTextOp::Down: {
            const int base = shift + canvas.textHeight(fg);
            setFont(canvas.font().face, halfHeight(canvas.font().height));
            shift = base - roundEven(canvas.textHeight(fg) / 2.0);
            break;
        }
        case RichTextOp::Symbol: {
            const int h1 = canvas.textHeight(a);
            setFont(QStringLiteral("Symbol"), canvas.font().height);
            shift += h1 - canvas.textHeight(a);
            break;
        }
        case RichTextOp::Back:
            setFont(start.face, start.height);
            shift = 0;
            break;
        }
    }
    // An escape left open must not shrink the next line or the next text box.
    if (!(canvas.font() == start))
        canvas.setFont(start);
}

int TextWidthMax(Canvas& canvas, const QString& text) {
    int widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, canvas.textWidth(line));
    return widest;
}

} // namespace corvix
