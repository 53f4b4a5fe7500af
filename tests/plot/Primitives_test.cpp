/*
 * Tests the plotting primitives by drawing onto a RecordingCanvas, which keeps each call as text
 * together with the pen, brush and font it was made with, and comparing those lists against worked
 * expectations. Most cases exercise StyledPolyline. It lays a dash or dot pattern, given in
 * millimetres and multiplied by a pixels-per-millimetre scale, along a polyline and carries it
 * across vertices without restarting. Each break is rounded half to even from its exact position,
 * and degenerate patterns fall back to a solid line. It also limits its work to what the canvas's
 * visibleArea can show and passes unbroken runs to polylineTo. Further groups check rectangles,
 * baseline fills, plot symbols, arrows, the blue-to-red intensity ramp, and the escape-driven
 * rich-text drawer with its width and line-count helpers. Many tests also check that the caller's
 * pen, brush or font is back once drawing returns.
 */
#include "base/Rounding.h"
#include "plot/FontFactory.h"
#include "plot/Primitives.h"
#include "plot/RecordingCanvas.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace corvix;

// Readable failures for texts and lists of calls.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Builds expected call lists from Latin-1 literals, so each case reads like the strings
// RecordingCanvas::lines() produces.
QStringList L(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* s : items)
        out << QString::fromLatin1(s);
    return out;
}

// Width 3 and this colour are what expectSolidWhileDrawing checks on every recorded call. Any pen
// the engine sets while drawing must therefore carry them over from the caller's pen, with only
// the style allowed to change.
RecordingCanvas canvasWithPen(int style) {
    RecordingCanvas c;
    CanvasPen p;
    p.style = style;
    p.width = 3;
    p.color = 0x123456;
    c.setPen(p);
    return c;
}

// Draws pts with the given pen style and returns the recorded calls as text. An empty lengths
// argument selects the defaults, which the cases below show to be 5 mm dashes, 2 mm dots and 2 mm
// gaps.
QStringList styled(int style, std::vector<QPoint> pts, double scale, DashLengths lengths = {}) {
    RecordingCanvas c = canvasWithPen(style);
    StyledPolyline(c, pts, scale, lengths);
    return c.lines();
}

// Every call made while drawing uses a solid pen of the caller's width and colour, and the
// caller's style is back afterwards.
void expectSolidWhileDrawing(const RecordingCanvas& c, int style) {
    // The style is checked on every call, but the restore is checked only on the final pen. A
    // dashed pen left on during drawing and a style that is never restored therefore fail as
    // separate expectations.
    for (const auto& call : c.calls()) {
        EXPECT_EQ(call.pen.style, psSolid) << call.toString().toStdString();
        EXPECT_EQ(call.pen.width, 3);
        EXPECT_EQ(call.pen.color, 0x123456u);
    }
    EXPECT_EQ(c.pen().style, style);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Dash engine

TEST(StyledPolyline, ElevenMillimetreDash) {
    // 5 mm dash, 2 mm gap, then the first 4 mm of the next dash.
    EXPECT_EQ(styled(psDash, {{0, 0}, {110, 0}}, 10.0),
              L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 70 0", "LineTo 110 0"}));
}

// At scale 10 px per mm, a 300 px line is 30 mm long. The lengths triple is read as dash, dot,
// gap: {3, 1, 0.5} gives 30 px dashes, 10 px dots and 5 px gaps, so dash-dot repeats every 30 + 5
// + 10 + 5 = 50 px.
TEST(StyledPolyline, EachStyleOnAThirtyMillimetreLine) {
    struct Case {
        const char* name;
        int style;
        DashLengths lengths;
        QStringList calls;
    };
    // Dash-dot-dot with the defaults has a 150 px period: a 50 px dash, then gap, dot, gap, dot,
    // gap of 20 px each. The second period ends at 300, so the third dash starts on the end point
    // and shows up as MoveTo 300 followed by a zero-length LineTo 300.
    const Case cases[] = {
        {"solid", psSolid, {}, L({"MoveTo 0 0", "LineTo 300 0"})},
        {"inside frame", psInsideFrame, {}, L({"MoveTo 0 0", "LineTo 300 0"})},
        {"clear", psClear, {}, {}},
        {"dash",
         psDash,
         {},
         L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 70 0", "LineTo 120 0", "MoveTo 140 0",
            "LineTo 190 0", "MoveTo 210 0", "LineTo 260 0", "MoveTo 280 0", "LineTo 300 0"})},
        // The last dot ends exactly on the end point: the gap after it starts there.
        {"dot",
         psDot,
         {},
         L({"MoveTo 0 0", "LineTo 20 0", "MoveTo 40 0", "LineTo 60 0", "MoveTo 80 0",
            "LineTo 100 0", "MoveTo 120 0", "LineTo 140 0", "MoveTo 160 0", "LineTo 180 0",
            "MoveTo 200 0", "LineTo 220 0", "MoveTo 240 0", "LineTo 260 0", "MoveTo 280 0",
            "LineTo 300 0", "MoveTo 300 0"})},
        {"dash dot",
         psDashDot,
         {},
         L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 70 0", "LineTo 90 0", "MoveTo 110 0",
            "LineTo 160 0", "MoveTo 180 0", "LineTo 200 0", "MoveTo 220 0", "LineTo 270 0",
            "MoveTo 290 0", "LineTo 300 0"})},
        {"dash dot dot",
         psDashDotDot,
         {},
         L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 70 0", "LineTo 90 0", "MoveTo 110 0",
            "LineTo 130 0", "MoveTo 150 0", "LineTo 200 0", "MoveTo 220 0", "LineTo 240 0",
            "MoveTo 260 0", "LineTo 280 0", "MoveTo 300 0", "LineTo 300 0"})},
        {"document lengths",
         psDashDot,
         {3.0, 1.0, 0.5},
         L({"MoveTo 0 0",   "LineTo 30 0",  "MoveTo 35 0",  "LineTo 45 0",  "MoveTo 50 0",
            "LineTo 80 0",  "MoveTo 85 0",  "LineTo 95 0",  "MoveTo 100 0", "LineTo 130 0",
            "MoveTo 135 0", "LineTo 145 0", "MoveTo 150 0", "LineTo 180 0", "MoveTo 185 0",
            "LineTo 195 0", "MoveTo 200 0", "LineTo 230 0", "MoveTo 235 0", "LineTo 245 0",
            "MoveTo 250 0", "LineTo 280 0", "MoveTo 285 0", "LineTo 295 0", "MoveTo 300 0",
            "LineTo 300 0"})},
        // A zero-length dot is still walked: the pen touches down where it would start.
        {"zero dot",
         psDashDot,
         {5.0, 0.0, 2.0},
         L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 70 0", "LineTo 70 0", "MoveTo 90 0",
            "LineTo 140 0", "MoveTo 160 0", "LineTo 160 0", "MoveTo 180 0", "LineTo 230 0",
            "MoveTo 250 0", "LineTo 250 0", "MoveTo 270 0", "LineTo 300 0"})},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas = canvasWithPen(c.style);
        StyledPolyline(canvas, std::vector<QPoint>{{0, 0}, {300, 0}}, 10.0, c.lengths);
        EXPECT_EQ(canvas.lines(), c.calls) << c.name;
        // psInsideFrame gives the same calls as solid; only its pen handling goes unchecked here.
        if (c.style != psInsideFrame)
            expectSolidWhileDrawing(canvas, c.style);
    }
}

// The legs are 30 and 40 px long. The 50 px dash covers the first leg and 20 px of the second, the
// 20 px gap ends on (30, 40), and the next dash begins on the final point. Around the 160 px
// square the breaks fall at 50, 70, 120 and 140 along the path, that is at (40, 10), (40, 30), (0,
// 40) and (0, 20).
TEST(StyledPolyline, PatternRunsOnAroundCorners) {
    // 3 px of dash on the first leg, the remaining 2 px and the whole gap on the second.
    EXPECT_EQ(styled(psDash, {{0, 0}, {30, 0}, {30, 40}}, 10.0),
              L({"MoveTo 0 0", "LineTo 30 0", "LineTo 30 20", "MoveTo 30 40", "LineTo 30 40"}));
    // Around a closed square the pattern is not restarted at any vertex.
    EXPECT_EQ(styled(psDash, {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, 10.0),
              L({"MoveTo 0 0", "LineTo 40 0", "LineTo 40 10", "MoveTo 40 30", "LineTo 40 40",
                 "LineTo 0 40", "MoveTo 0 20", "LineTo 0 0"}));
}

// The dash ends at 50 and the gap would end at 70. In the first call the line stops at 58, still
// inside the gap, so 52, 55 and 58 collapse into one move to 58. In the second call the gap ends
// at 70 and the dash runs on to 80, and the same three vertices again leave no call.
TEST(StyledPolyline, VerticesInsideAGapAreNotVisited) {
    // Only the move to where the next dash starts, or to the last point, is made.
    EXPECT_EQ(styled(psDash, {{0, 0}, {52, 0}, {55, 0}, {58, 0}}, 10.0),
              L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 58 0"}));
    EXPECT_EQ(styled(psDash, {{0, 0}, {52, 0}, {55, 0}, {58, 0}, {80, 0}}, 10.0),
              L({"MoveTo 0 0", "LineTo 50 0", "MoveTo 70 0", "LineTo 80 0"}));
}

// Walked in reverse, the same distances 20, 27 and 47 are measured from (30, 40). For example 30 −
// 16.2 = 13.8 rounds to 14, and 40 − 37.6 = 2.4 rounds to 2. The backward breaks are therefore
// rounded afresh, not the forward ones mirrored.
TEST(StyledPolyline, BreaksRoundTiesToEvenAndTheWalkKeepsExactPositions) {
    // 2.5 px dashes and 1 px gaps: 2.5 is drawn at 2, 3.5 at 4, 9.5 at 10; had the walk
    // gone on from the rounded 2, the gap would end at 3.
    EXPECT_EQ(styled(psDash, {{0, 0}, {10, 0}}, 1.0, {2.5, 2.0, 1.0}),
              L({"MoveTo 0 0", "LineTo 2 0", "MoveTo 4 0", "LineTo 6 0", "MoveTo 7 0",
                 "LineTo 10 0", "MoveTo 10 0"}));
    // Along a 3-4-5 diagonal: breaks at 20 (12, 16), 27 (16.2, 21.6) and 47 (28.2, 37.6).
    EXPECT_EQ(styled(psDash, {{0, 0}, {30, 40}}, 1.0, {20.0, 2.0, 7.0}),
              L({"MoveTo 0 0", "LineTo 12 16", "MoveTo 16 22", "LineTo 28 38", "MoveTo 30 40"}));
    // The same line walked backwards.
    EXPECT_EQ(styled(psDash, {{30, 40}, {0, 0}}, 1.0, {20.0, 2.0, 7.0}),
              L({"MoveTo 30 40", "LineTo 18 24", "MoveTo 14 18", "LineTo 2 2", "MoveTo 0 0"}));
}

// At 23.622 px per mm every break falls at a fractional distance. The x of every call must stay 7,
// and the negative direction must give exactly the negated y values. This shows the pattern is
// laid by distance along the segment and rounded the same way on either side of zero.
TEST(StyledPolyline, VerticalBreaksLieExactlyAboveEachOther) {
    for (int dir : {1, -1}) {
        RecordingCanvas c = canvasWithPen(psDashDot);
        StyledPolyline(c, std::vector<QPoint>{{7, 0}, {7, dir * 300}}, 23.622, {});
        // More than five calls ensures the five compared below exist.
        ASSERT_GT(c.calls().size(), 5u);
        for (const auto& call : c.calls())
            EXPECT_EQ(call.args[0], 7) << call.toString().toStdString();
        // dash 118.11 -> 118, gap ends at 165.354 -> 165, dot ends at 212.598 -> 213, ...
        EXPECT_EQ(c.lines().mid(0, 5), L({"MoveTo 7 0", dir > 0 ? "LineTo 7 118" : "LineTo 7 -118",
                                          dir > 0 ? "MoveTo 7 165" : "MoveTo 7 -165",
                                          dir > 0 ? "LineTo 7 213" : "LineTo 7 -213",
                                          dir > 0 ? "MoveTo 7 260" : "MoveTo 7 -260"}));
    }
}

// No case yields a usable pattern. Some lengths are non-positive or NaN, psDot has a zero dot, or
// the dash plus gap is under a pixel (0.5 + 0.4 px at scale 10). Others have a scale that is zero,
// negative, NaN or infinite. Every case must give the plain polyline, drawn with a solid pen and
// with the caller's style restored afterwards.
TEST(StyledPolyline, DegeneratePatternsDrawSolid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int style;
        double scale;
        DashLengths lengths;
    };
    const Case cases[] = {
        {"all zero", psDashDotDot, 10.0, {0.0, 0.0, 0.0}},
        {"all negative", psDash, 10.0, {-5.0, -2.0, -2.0}},
        {"all NaN", psDashDot, 10.0, {nan, nan, nan}},
        {"dash zero, gap negative", psDash, 10.0, {0.0, 2.0, -2.0}},
        {"dot zero", psDot, 10.0, {5.0, 0.0, 0.0}},
        {"period below a pixel", psDash, 10.0, {0.05, 2.0, 0.04}},
        {"zero scale", psDash, 0.0, {}},
        {"negative scale", psDashDot, -23.6, {}},
        {"NaN scale", psDot, nan, {}},
        {"infinite scale", psDot, inf, {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas = canvasWithPen(c.style);
        // A two-segment path with a corner shows the fallback still passes through every vertex as
        // a plain LineTo.
        StyledPolyline(canvas, std::vector<QPoint>{{0, 0}, {100, 0}, {100, 50}}, c.scale,
                       c.lengths);
        EXPECT_EQ(canvas.lines(), L({"MoveTo 0 0", "LineTo 100 0", "LineTo 100 50"})) << c.name;
        expectSolidWhileDrawing(canvas, c.style);
    }
}

// A zero-length segment inside a dash still gives a LineTo to its point, hence MoveTo 0 0 followed
// by LineTo 0 0. The dash then runs 0–4 and the gap 4–6. The second dash ends on 10, where the gap
// that follows produces the final move.
TEST(StyledPolyline, ZeroLengthSegmentsAndShortInputs) {
    EXPECT_EQ(
        styled(psDash, {{0, 0}, {0, 0}, {10, 0}, {10, 0}}, 1.0, {4.0, 2.0, 2.0}),
        L({"MoveTo 0 0", "LineTo 0 0", "LineTo 4 0", "MoveTo 6 0", "LineTo 10 0", "MoveTo 10 0"}));
    // Three coincident points: the pattern never advances, so each later point is a zero-length
    // LineTo.
    EXPECT_EQ(styled(psDash, {{3, 3}, {3, 3}, {3, 3}}, 10.0),
              L({"MoveTo 3 3", "LineTo 3 3", "LineTo 3 3"}));
    // A lone point yields only its MoveTo whatever the style, and no points yield no calls at all.
    EXPECT_EQ(styled(psDash, {{5, 6}}, 10.0), L({"MoveTo 5 6"}));
    EXPECT_EQ(styled(psSolid, {{5, 6}}, 10.0), L({"MoveTo 5 6"}));
    EXPECT_TRUE(styled(psDash, {}, 10.0).isEmpty());
}

TEST(StyledPolyline, ManyCollinearPointsGiveTheBreaksOfOneLine) {
    // 1000 points 3 px apart on one line: the pattern must not restart or drift at any of
    // the 998 inner vertices, so the breaks are those of the single segment.
    std::vector<QPoint> many;
    for (int i = 0; i < 1000; ++i)
        many.emplace_back(i * 3, 0);
    RecordingCanvas whole = canvasWithPen(psDashDotDot);
    // The reference is the same 2997 px line given only by its two end points.
    StyledPolyline(whole, std::vector<QPoint>{many.front(), many.back()}, 23.622, {});
    RecordingCanvas pieces = canvasWithPen(psDashDotDot);
    StyledPolyline(pieces, many, 23.622, {});

    // Drop the calls at vertices; what is left are the breaks of the single line.
    const QStringList ref = whole.lines();
    ASSERT_GT(ref.size(), 40);
    // A vertex that rounds like the break just after it gives the same call twice in a row.
    QStringList breaks;
    // A call missing from ref must be at a vertex, so its x is divisible by 3. Calls found in ref
    // are kept once each, in order, and must rebuild ref exactly, so no break may be lost, moved
    // or added.
    for (const auto& call : pieces.calls()) {
        const QString s = call.toString();
        if (!ref.contains(s)) {
            ASSERT_EQ(call.args[0] % 3, 0) << s.toStdString(); // only vertices are extra
        } else if (breaks.isEmpty() || breaks.back() != s) {
            breaks << s;
        }
    }
    EXPECT_EQ(breaks, ref);
    expectSolidWhileDrawing(pieces, psDashDotDot);
}

// A recording canvas that shows a device of the given area.
class AreaCanvas : public RecordingCanvas {
  public:
    explicit AreaCanvas(QRect area) : area_(area) {}
    // Overriding this changes which area StyledPolyline treats as visible, letting the tests below
    // shrink or grow the device independently of the line.
    QRect visibleArea() const override { return area_; }

  private:
    QRect area_;
};

TEST(StyledPolyline, DashesOnlyWhereTheDeviceCanShowThem) {
    // A 1000 × 1000 device: dashes are laid from −500 to 1500 (the area grown by half its
    // side), and a line reaching far beyond costs no more than its part inside. A 5 px period.
    const QRect area(0, 0, 1000, 1000);
    const DashLengths d{3.0, 1.0, 2.0};
    // 2^30 keeps every coordinate within int while making each segment around two thousand million
    // pixels long, far too long to dash call by call.
    constexpr int kFar = 1 << 30;
    struct Row {
        const char* name;
        std::vector<QPoint> pts;
    };
    const Row rows[] = {
        {"across", {{-kFar, 400}, {kFar, 400}}},
        {"diagonal", {{-kFar, -kFar}, {kFar, kFar}}},
        {"zigzag through", {{-kFar, 0}, {kFar, 100}, {-kFar, 200}, {kFar, 300}}},
        {"outside only", {{-kFar, -kFar}, {kFar, -kFar}}},
        {"from inside out", {{100, 100}, {kFar, 100}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        AreaCanvas c(area);
        CanvasPen pen;
        pen.style = psDash;
        c.setPen(pen);
        StyledPolyline(c, r.pts, 1.0, d);
        // 2000 px of window per segment at most, two calls per 5 px period.
        EXPECT_LE(c.calls().size(), r.pts.size() * 2000 / 5 * 2 + 8);
        for (const auto& call : c.calls())
            if (call.op == QLatin1String("LineTo")) {
                // Only LineTo x values are bounded, allowing one pixel of rounding beyond −500 and
                // 1500. Moves, such as the one to a far end point, are left unchecked.
                EXPECT_GE(call.args[0], -501);
                EXPECT_LE(call.args[0], 1501);
            }
    }
}

TEST(StyledPolyline, ClippedDashesKeepTheirPlaceAlongTheLine) {
    // The same line on a device that holds all of it and on one that holds its middle: the
    // dashes in the middle are the same (to the pixel the entry point is rounded to).
    const std::vector<QPoint> line{{-100000, 300}, {100000, 500}};
    const DashLengths d{7.0, 2.0, 3.0};
    for (int style : {psDash, psDashDot, psDashDotDot}) {
        SCOPED_TRACE(style);
        CanvasPen pen;
        pen.style = style;
        // This area holds the whole line, so nothing is clipped and the pattern starts at
        // (−100000, 300) as usual.
        AreaCanvas whole(QRect(-200000, -200000, 400000, 400000));
        whole.setPen(pen);
        StyledPolyline(whole, line, 1.0, d);
        AreaCanvas part(QRect(0, 0, 1000, 1000));
        part.setPen(pen);
        StyledPolyline(part, line, 1.0, d);
        // Collects the two-argument calls whose x lies in 0..1000, in order. Both runs must give
        // the same count and agree within a pixel, so the clipped run has to resume the pattern at
        // the phase reached after about 100000 px.
        auto inside = [](const RecordingCanvas& c) {
            std::vector<QPoint> out;
            for (const auto& call : c.calls())
                if (call.args.size() == 2 && call.args[0] >= 0 && call.args[0] <= 1000)
                    out.emplace_back(call.args[0], call.args[1]);
            return out;
        };
        const std::vector<QPoint> a = inside(whole), b = inside(part);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 100u);
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_LE(std::abs(a[i].x() - b[i].x()), 1) << i;
            EXPECT_LE(std::abs(a[i].y() - b[i].y()), 1) << i;
        }
        // The periods here are 10, 15 and 20 px. Dashing all 200000 px would take at least 20000
        // calls, so fewer than 2000 shows the part outside the device was not walked dash by dash.
        EXPECT_LT(part.calls().size(), 2000u);
    }
}

TEST(StyledPolyline, ThousandPointCurveKeepsItsDutyCycle) {
    // A sine sampled 1 mm apart at 600 dpi, dash style: about 5/7 of the length is drawn.
    const double scale = 23.622;
    std::vector<QPoint> pts;
    for (int i = 0; i < 1000; ++i)
        pts.emplace_back(roundEven(i * scale), roundEven(1000 + 400 * std::sin(i * 0.05)));
    RecordingCanvas c = canvasWithPen(psDash);
    StyledPolyline(c, pts, scale, {});
    double total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(pts[i].x() - pts[i - 1].x(), pts[i].y() - pts[i - 1].y());
    double drawn = 0;
    QPoint pos;
    int dashes = -1; // each dash starts with a move, the first one included
    for (const auto& call : c.calls()) {
        const QPoint p(call.args[0], call.args[1]);
        if (call.op == QLatin1String("LineTo"))
            drawn += std::hypot(p.x() - pos.x(), p.y() - pos.y());
        else
            ++dashes;
        pos = p;
    }
    // The first call is the move to the first sample, and the pen ends on the last sample whatever
    // phase the pattern has reached there.
    EXPECT_EQ(c.lines().front(), QStringLiteral("MoveTo 0 1000"));
    EXPECT_EQ(pos, pts.back());
    // The default dash style has a 7 mm period (5 mm dash, 2 mm gap). The move count should
    // therefore be about the length divided by 7 mm in pixels, and 5/7 of the length should be
    // drawn.
    EXPECT_NEAR(dashes, total / (7.0 * scale), 1.5);
    EXPECT_NEAR(drawn / total, 5.0 / 7.0, 0.01);
    expectSolidWhileDrawing(c, psDash);
}

namespace {

// Takes no batches: each point of a polylineTo arrives through lineTo on its own.
class SingleCallCanvas : public RecordingCanvas {
  public:
    // With this override a polylineTo run is recorded as separate lineTo calls. That gives a
    // reference that does not depend on how the engine groups points.
    void polylineTo(std::span<const QPoint> pts) override {
        for (const QPoint& p : pts)
            lineTo(p);
    }
};

} // namespace

TEST(StyledPolyline, BatchedRunsRecordTheSameCallsAsSingleCalls) {
    // The canvas itself: a batch is its points' lineTo calls in turn, and leaves the pen
    // position at the last of them; an empty batch changes nothing.
    {
        RecordingCanvas batched;
        SingleCallCanvas single;
        const std::vector<QPoint> run{{3, 4}, {5, -6}, {5, -6}};
        for (RecordingCanvas* c :
             {static_cast<RecordingCanvas*>(&batched), static_cast<RecordingCanvas*>(&single)}) {
            c->moveTo(QPoint(1, 2));
            c->polylineTo(run);
            EXPECT_EQ(c->penPos(), QPoint(5, -6));
            c->polylineTo({});
            EXPECT_EQ(c->penPos(), QPoint(5, -6));
        }
        EXPECT_EQ(batched.lines(), L({"MoveTo 1 2", "LineTo 3 4", "LineTo 5 -6", "LineTo 5 -6"}));
        EXPECT_EQ(single.lines(), batched.lines());
        // The empty batch records no line but still counts, making two batches.
        EXPECT_EQ(batched.polylineToBatches(), 2u);
    }

    // The dash engine on runs longer than anything it gathers at once, many breaks on one
    // segment, and every kind of segment.
    std::vector<QPoint> sine, straight, mixed;
    // About 3000 samples 1 mm apart at 23.622 px per mm, so a single run spans many dashes.
    for (int i = 0; i < 3000; ++i)
        sine.emplace_back(roundEven(i * 23.622), roundEven(2000 + 236 * std::sin(i * 0.0628)));
    for (int i = 0; i < 1500; ++i)
        straight.emplace_back(i, 7);
    // x and y step by 37 and 91 modulo 500 and 300, giving jumps in all directions. Every seventh
    // point is repeated, and every eleventh gets a 250 px vertical drop.
    for (int i = 0; i < 600; ++i) {
        const int x = (i * 37) % 500, y = (i * 91) % 300;
        mixed.emplace_back(x, y);
        if (i % 7 == 0)
            mixed.emplace_back(x, y); // zero length
        if (i % 11 == 0)
            mixed.emplace_back(x, y + 250); // vertical
    }
    struct Case {
        const char* name;
        const std::vector<QPoint>* pts;
        double scale;
        DashLengths lengths;
        bool longRuns; // runs of many points, so far fewer batches than points
    };
    // Segments of about 3162 and 3000 px with a 1 + 0.75 px dash period give thousands of breaks
    // each.
    const std::vector<QPoint> longSegment{{0, 0}, {3000, 1000}, {3000, -2000}};
    const Case cases[] = {
        {"sine", &sine, 23.622, {}, true},
        {"dash longer than the line", &straight, 23.622, {500.0, 2.0, 2.0}, true},
        {"long dashes", &straight, 23.622, {15.0, 1.0, 0.1}, true},
        {"thousands of breaks on a segment", &longSegment, 1.0, {1.0, 0.5, 0.75}, false},
        {"mixed", &mixed, 4.0, {3.0, 0.0, 1.5}, false},
    };
    // Each input is drawn in five styles on a batching canvas and on SingleCallCanvas. The
    // recorded strings and final pen position must match exactly, so grouping points into
    // polylineTo calls cannot alter a coordinate or drop a vertex.
    for (const Case& c : cases) {
        for (int style : {psSolid, psDash, psDot, psDashDot, psDashDotDot}) {
            RecordingCanvas batched = canvasWithPen(style);
            SingleCallCanvas single;
            single.setPen(batched.pen());
            StyledPolyline(batched, *c.pts, c.scale, c.lengths);
            StyledPolyline(single, *c.pts, c.scale, c.lengths);
            ASSERT_EQ(batched.lines(), single.lines()) << c.name << " style " << style;
            EXPECT_EQ(batched.penPos(), single.penPos()) << c.name << " style " << style;
            expectSolidWhileDrawing(batched, style);
            // The runs really went as batches.
            const auto lineTos = static_cast<std::size_t>(batched.lines("LineTo").size());
            EXPECT_GT(batched.polylineToBatches(), 0u) << c.name << " style " << style;
            // In dot style each dot covers only a couple of points on these inputs, so batches may
            // hold about one point each and the comparison is skipped.
            if (c.longRuns && style != psDot) {
                EXPECT_LT(batched.polylineToBatches(), lineTos) << c.name << " " << style;
            }
        }
    }

    // Runs that need no break come through whole: the points themselves, in order.
    for (int style : {psSolid, psDash}) {
        RecordingCanvas c = canvasWithPen(style);
        StyledPolyline(c, straight, 23.622, {500.0, 2.0, 2.0});
        // The 500 mm dash outlasts the whole line, so in dash style nothing breaks and the output
        // is the same point-for-point polyline as solid.
        QStringList expected{QStringLiteral("MoveTo 0 7")};
        for (std::size_t i = 1; i < straight.size(); ++i)
            expected << QStringLiteral("LineTo %1 7").arg(i);
        EXPECT_EQ(c.lines(), expected) << style;
    }
}

TEST(StyledLine, IsAPolylineOfTwoPoints) {
    RecordingCanvas c = canvasWithPen(psDot);
    // Dot style at scale 10 on a 60 px line: a dot from 0 to 20, a gap to 40, and a dot to 60
    // ending on the end point, followed by the move that starts the next gap.
    StyledLine(c, QPoint(0, 10), QPoint(60, 10), 10.0, {});
    EXPECT_EQ(c.lines(),
              L({"MoveTo 0 10", "LineTo 20 10", "MoveTo 40 10", "LineTo 60 10", "MoveTo 60 10"}));
    expectSolidWhileDrawing(c, psDot);
}

TEST(DrawRectangle, FourSidesEachWithAFreshPattern) {
    RecordingCanvas c = canvasWithPen(psDash);
    // Sides are drawn top, right, bottom, left, each restarting the pattern from its own corner
    // with a fresh MoveTo. With dash 4 and gap 2, the 10 px sides end just as a dash finishes
    // (0–4, 6–10). The 6 px sides end with a dash just begun at 6, hence the zero-length LineTo at
    // (10, 6) and at (0, 0).
    DrawRectangle(c, 0, 0, 10, 6, 1.0, {4.0, 2.0, 2.0});
    EXPECT_EQ(c.lines(),
              L({"MoveTo 0 0", "LineTo 4 0", "MoveTo 6 0", "LineTo 10 0", "MoveTo 10 0", // top
                 "MoveTo 10 0", "LineTo 10 4", "MoveTo 10 6", "LineTo 10 6",             // right
                 "MoveTo 10 6", "LineTo 6 6", "MoveTo 4 6", "LineTo 0 6", "MoveTo 0 6",  // bottom
                 "MoveTo 0 6", "LineTo 0 2", "MoveTo 0 0", "LineTo 0 0"}));              // left
    expectSolidWhileDrawing(c, psDash);

    RecordingCanvas plain = canvasWithPen(psDash);
    // The plain outline is one closed polyline, and the dashed pen style is left exactly as it
    // was.
    DrawRectanglePlain(plain, 0, 0, 10, 6);
    EXPECT_EQ(plain.lines(),
              L({"MoveTo 0 0", "LineTo 10 0", "LineTo 10 6", "LineTo 0 6", "LineTo 0 0"}));
    EXPECT_EQ(plain.pen().style, psDash);
}

TEST(FillToBase, ClosesDownToTheBaseline) {
    RecordingCanvas c;
    // The polygon is the points followed by the last x and then the first x at the base y: here 20
    // 30 and 0 30.
    FillToBase(c, std::vector<QPoint>{{0, 5}, {10, 2}, {20, 7}}, 30);
    EXPECT_EQ(c.lines(), L({"Polygon 0 5 10 2 20 7 20 30 0 30"}));

    c.clear();
    std::vector<QPoint> many;
    for (int i = 0; i < 500; ++i)
        many.emplace_back(i, i % 7);
    FillToBase(c, many, -4);
    ASSERT_EQ(c.calls().size(), 1u);
    const std::vector<int>& a = c.calls()[0].args;
    // 500 points plus two base corners give 502 vertices, or 1004 ints, all in a single Polygon
    // call.
    ASSERT_EQ(a.size(), 2u * 502);
    EXPECT_EQ(std::vector<int>(a.end() - 4, a.end()), (std::vector<int>{499, -4, 0, -4}));

    c.clear();
    // No points produce no call at all, not an empty polygon.
    FillToBase(c, {}, 0);
    EXPECT_TRUE(c.calls().empty());
}

// ---------------------------------------------------------------------------------------
// Symbols

TEST(DrawSymbol, EveryKind) {
    // Centre (50, 40), half size 4: L 46, R 54, T 36, B 44.
    struct Case {
        int kind;
        QStringList calls;
    };
    const QStringList plus = L({"MoveTo 46 40", "LineTo 54 40", "MoveTo 50 36", "LineTo 50 44"});
    const QStringList cross = L({"MoveTo 46 36", "LineTo 54 44", "MoveTo 54 36", "LineTo 46 44"});
    const QString box = QStringLiteral("Polygon 46 36 54 36 54 44 46 44");
    const QString circle = QStringLiteral("Ellipse 46 36 54 44");
    const QString diamond = QStringLiteral("Polygon 50 44 54 40 50 36 46 40");
    // The arguments are the centre, the fill colour, highlight off, filled on, half size 4 and the
    // kind. Kinds 0, 18 and −1 draw nothing, and 14 to 16 draw a box, circle or diamond followed
    // by the plus.
    const Case cases[] = {
        {0, {}},
        {1, plus},
        {2, cross},
        {3, cross + L({"MoveTo 50 36", "LineTo 50 44"})},
        {4, {box}},
        {5, {circle}},
        {6, L({"Polygon 46 44 54 44 50 36"})},
        {7, L({"Polygon 46 36 54 36 50 44"})},
        {8, {diamond}},
        {9, L({"RoundRect 46 36 54 44 2 2"})},
        {10, L({"MoveTo 46 40", "LineTo 54 40"})},
        {11, L({"MoveTo 50 36", "LineTo 50 44"})},
        {12, L({"Polygon 46 44 46 36 54 40"})},
        {13, L({"Polygon 54 44 54 36 46 40"})},
        {14, QStringList{box} + plus},
        {15, QStringList{circle} + plus},
        {16, QStringList{diamond} + plus},
        {17, L({"MoveTo 46 36", "LineTo 54 36", "MoveTo 50 36", "LineTo 50 44", "LineTo 54 40",
                "MoveTo 50 44", "LineTo 46 40"})},
        {18, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        DrawSymbol(canvas, 50, 40, 0x0000FF, false, true, 4, c.kind);
        EXPECT_EQ(canvas.lines(), c.calls) << "kind " << c.kind;
        // While drawing, the brush is the fill colour and solid and the pen mode is Copy.
        // Afterwards the canvas brush is back to its default.
        for (const auto& call : canvas.calls()) {
            EXPECT_EQ(call.brush, (CanvasBrush{0x0000FF, true})) << "kind " << c.kind;
            EXPECT_EQ(call.pen.mode, PenMode::Copy);
        }
        EXPECT_EQ(canvas.brush(), CanvasBrush{}) << "kind " << c.kind;
        EXPECT_EQ(canvas.pen().mode, PenMode::Copy);
    }
}

TEST(DrawSymbol, RoundedBoxCornersRoundHalfToEven) {
    // Kind 9's corner size is s / 2 rounded half to even: 2.5 → 2, 3.5 → 4 and 0.5 → 0.
    for (auto [s, corner] : {std::pair{5, 2}, std::pair{7, 4}, std::pair{1, 0}}) {
        RecordingCanvas c;
        DrawSymbol(c, 0, 0, clBlack, false, false, s, 9);
        EXPECT_EQ(
            c.lines(),
            QStringList{QStringLiteral("RoundRect %1 %1 %2 %2 %3 %3").arg(-s).arg(s).arg(corner)});
    }
}

TEST(DrawSymbol, HollowBoxIgnoresTheFillColour) {
    RecordingCanvas c;
    // When unfilled, the box's brush is not solid even though a fill colour is passed, and the
    // canvas brush still ends as the default.
    DrawSymbol(c, 10, 10, 0x00FF00, false, false, 3, 4);
    ASSERT_EQ(c.calls().size(), 1u);
    EXPECT_EQ(c.lines()[0], QStringLiteral("Polygon 7 7 13 7 13 13 7 13"));
    EXPECT_FALSE(c.calls()[0].brush.solid);
    EXPECT_EQ(c.brush(), CanvasBrush{});
}

TEST(DrawSymbol, HighlightedFillsGreenAndInvertsThePen) {
    for (bool filled : {false, true}) {
        RecordingCanvas c;
        CanvasPen pen;
        pen.color = 0x112233;
        pen.width = 2;
        c.setPen(pen);
        // Highlighting first fills a square 2 px larger than the symbol on each side: 44..56 and
        // 34..46 around (50, 40) with half size 4. The symbol is then drawn with a solid lime
        // brush and an InvertedCopy pen, whatever filled says. The pen's colour and width are
        // kept, and Copy mode and the default brush return afterwards.
        DrawSymbol(c, 50, 40, 0x0000FF, true, filled, 4, 15);
        EXPECT_EQ(c.lines(), L({"FillRect 44 34 56 46 65280", "Ellipse 46 36 54 44", "MoveTo 46 40",
                                "LineTo 54 40", "MoveTo 50 36", "LineTo 50 44"}));
        for (std::size_t i = 1; i < c.calls().size(); ++i) {
            EXPECT_EQ(c.calls()[i].brush, (CanvasBrush{clLime, true}));
            EXPECT_EQ(c.calls()[i].pen.mode, PenMode::InvertedCopy);
            EXPECT_EQ(c.calls()[i].pen.color, 0x112233u);
        }
        EXPECT_EQ(c.pen().mode, PenMode::Copy);
        EXPECT_EQ(c.pen().color, 0x112233u);
        EXPECT_EQ(c.pen().width, 2);
        EXPECT_EQ(c.brush(), CanvasBrush{});
    }
}

// ---------------------------------------------------------------------------------------
// Arrows

TEST(DrawArrow, FourDirectionsAndSpecialCases) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        const char* head;
    };
    // Head 10: barbs 15 degrees off the shaft, round(10 sin 75) = 10 back and
    // round(10 cos 75) = 3 aside.
    const Case cases[] = {
        {"right", 0, 0, 100, 0, "Polygon 100 0 90 -3 90 3"},
        {"left (angle pi)", 100, 0, 0, 0, "Polygon 0 0 10 3 10 -3"},
        {"up (vertical, +pi/2)", 0, 100, 0, 0, "Polygon 0 0 -3 10 3 10"},
        {"down (vertical, -pi/2)", 0, 0, 0, 100, "Polygon 0 100 3 90 -3 90"},
        {"up and right", 0, 100, 100, 0, "Polygon 100 0 91 5 95 9"},
        {"down and left", 100, 0, 0, 100, "Polygon 0 100 9 95 5 91"},
        {"zero length points up", 5, 5, 5, 5, "Polygon 5 5 2 15 8 15"},
    };
    for (const Case& c : cases) {
        // The caller's pen is dashed, so the check below shows that shaft and head are drawn
        // solid. Each arrow is a shaft to the second point and a head polygon tipped there. A
        // zero-length arrow draws its head as if the arrow pointed up.
        RecordingCanvas canvas = canvasWithPen(psDash);
        DrawArrow(canvas, c.x0, c.y0, 10, c.x1, c.y1);
        EXPECT_EQ(canvas.lines(), (QStringList{QStringLiteral("MoveTo %1 %2").arg(c.x0).arg(c.y0),
                                               QStringLiteral("LineTo %1 %2").arg(c.x1).arg(c.y1),
                                               QString::fromLatin1(c.head)}))
            << c.name;
        for (const auto& call : canvas.calls())
            EXPECT_EQ(call.pen.style, psSolid) << c.name;
    }
}

// ---------------------------------------------------------------------------------------
// Colour ramp

TEST(RGBIntensity, RampCorners) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double w, wMin, wMax;
        TColor colour;
    };
    // w maps to t = 1020 × (w − wMin) / (wMax − wMin). The ramp runs blue (0), cyan (255), green
    // (510), yellow (765) and red (1020), with one channel moving by one per step: at 256 blue has
    // dropped to 254, and at 511 red has risen to 1. Empty or reversed ranges and NaN give blue,
    // and values outside the range are clamped.
    const Case cases[] = {
        {0.0, 0.0, 1.0, rgb(0, 0, 255)},        // smallest: blue
        {1.0, 0.0, 1.0, rgb(255, 0, 0)},        // largest: red
        {0.5, 0.0, 1.0, rgb(0, 255, 0)},        // t = 510: green
        {255.0, 0.0, 1020.0, rgb(0, 255, 255)}, // cyan
        {256.0, 0.0, 1020.0, rgb(0, 255, 254)}, // first step from cyan to green
        {511.0, 0.0, 1020.0, rgb(1, 255, 0)},   // first step towards yellow
        {765.0, 0.0, 1020.0, rgb(255, 255, 0)}, // yellow
        {766.0, 0.0, 1020.0, rgb(255, 254, 0)}, // first step towards red
        {12.5, 10.0, 20.0, rgb(0, 255, 255)},   // an offset range: t = 255
        {3.0, 3.0, 3.0, rgb(0, 0, 255)},        // wMax = wMin
        {3.0, 4.0, 2.0, rgb(0, 0, 255)},        // reversed range
        {2.0, 0.0, 1.0, rgb(255, 0, 0)},        // above the range: clamped
        {-1.0, 0.0, 1.0, rgb(0, 0, 255)},       // below the range: clamped
        {nan, 0.0, 1.0, rgb(0, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RGBIntensity(c.w, c.wMin, c.wMax), c.colour)
            << c.w << " in " << c.wMin << ".." << c.wMax;
}

// ---------------------------------------------------------------------------------------
// Rich text

namespace {

class RichTextDraw : public ::testing::Test {
  protected:
    // Every test starts from a fresh canvas with Arial at height −40. Expected positions are built
    // from FontFactory's own measurements rather than fixed numbers.
    void SetUp() override {
        CanvasFont f;
        f.face = QStringLiteral("Arial");
        f.height = -40;
        c.setFont(f);
    }
    static CanvasFont font(const char* face, int height, int escapement = 0) {
        CanvasFont f;
        f.face = QString::fromLatin1(face);
        f.height = height;
        f.escapement = escapement;
        return f;
    }
    static int width(const CanvasFont& f, const QString& s) { return FontFactory::textWidth(f, s); }
    static int height(const CanvasFont& f, const char* s) {
        return FontFactory::textHeight(f, QString::fromLatin1(s));
    }
    // TextOut calls with the font height and face they were made with.
    QStringList texts() const {
        QStringList out;
        for (const auto& call : c.calls())
            if (call.op == QLatin1String("TextOut"))
                out << call.toString() + QStringLiteral(" %1 %2 %3")
                                             .arg(call.font.face)
                                             .arg(call.font.height)
                                             .arg(call.font.escapement);
        return out;
    }
    // Formats an expected entry in the same layout that texts() produces.
    static QString out(int x, int y, const QString& s, const char* face, int h, int esc = 0) {
        return QStringLiteral("TextOut %1 %2 '%3' %4 %5 %6")
            .arg(x)
            .arg(y)
            .arg(s)
            .arg(QString::fromLatin1(face))
            .arg(h)
            .arg(esc);
    }
    RecordingCanvas c;
};

} // namespace

TEST_F(RichTextDraw, SuperscriptIsRaisedAndHalfSize) {
    // "x" is drawn at the anchor. "2" is drawn at height −20, raised by half the big font's "Fg"
    // height and advanced by the width of "x". After <>, "+1" returns to −40 on the original
    // baseline, advanced further by the small "2"'s width.
    DrawRichText(c, 100, 200, QStringLiteral("x<u>2<>+1"), 0);
    const CanvasFont big = font("Arial", -40), small = font("Arial", -20);
    const int raise = roundEven(height(big, "Fg") / 2.0);
    ASSERT_GT(raise, 10);
    const int x2 = 100 + width(big, QStringLiteral("x"));
    const int x3 = x2 + width(small, QStringLiteral("2"));
    EXPECT_EQ(texts(), (QStringList{out(100, 200, "x", "Arial", -40),
                                    out(x2, 200 - raise, "2", "Arial", -20),
                                    out(x3, 200, "+1", "Arial", -40)}));
    EXPECT_EQ(c.font(), big);
}

TEST_F(RichTextDraw, SubscriptSitsBelowTheBaseline) {
    // The subscript is lowered by the big font's height less half the small font's height, so it
    // hangs below the baseline.
    DrawRichText(c, 0, 0, QStringLiteral("H<d>2<>O"), 0);
    const CanvasFont big = font("Arial", -40), small = font("Arial", -20);
    const int shift = height(big, "Fg") - roundEven(height(small, "Fg") / 2.0);
    const int x2 = width(big, QStringLiteral("H"));
    EXPECT_EQ(texts(),
              (QStringList{out(0, 0, "H", "Arial", -40), out(x2, shift, "2", "Arial", -20),
                           out(x2 + width(small, QStringLiteral("2")), 0, "O", "Arial", -40)}));
}

TEST_F(RichTextDraw, NestedEscapesCompound) {
    // Each <u> halves the current height and raises by half the current font's height, not the
    // original one, so "c" sits at s1 plus a second, smaller raise. A single <> returns straight
    // to the base font and baseline rather than undoing one level.
    DrawRichText(c, 0, 0, QStringLiteral("a<u>b<u>c<>d"), 0);
    const CanvasFont f40 = font("Arial", -40), f20 = font("Arial", -20), f10 = font("Arial", -10);
    const int s1 = -roundEven(height(f40, "Fg") / 2.0);
    const int s2 = s1 - roundEven(height(f20, "Fg") / 2.0);
    const int xb = width(f40, QStringLiteral("a"));
    const int xc = xb + width(f20, QStringLiteral("b"));
    const int xd = xc + width(f10, QStringLiteral("c"));
    EXPECT_EQ(texts(),
              (QStringList{out(0, 0, "a", "Arial", -40), out(xb, s1, "b", "Arial", -20),
                           out(xc, s2, "c", "Arial", -10), out(xd, 0, "d", "Arial", -40)}));
}

TEST_F(RichTextDraw, UnknownEscapesAndALoneBracket) {
    // "<x" is an unknown escape and is dropped together with its letter, and a "<" at the very end
    // draws nothing. The surrounding text splits into two TextOut calls, the second starting after
    // the first's width.
    DrawRichText(c, 0, 0, QStringLiteral("ab<xcd<"), 0);
    const CanvasFont f = font("Arial", -40);
    EXPECT_EQ(texts(), (QStringList{out(0, 0, "ab", "Arial", -40),
                                    out(width(f, QStringLiteral("ab")), 0, "cd", "Arial", -40)}));
}

TEST_F(RichTextDraw, SymbolEscapeWritesGreek) {
    // <s> switches to the Symbol face and writes its letters as Greek characters, so "a" becomes
    // U+03B1. That piece is moved down by the difference between the heights Arial and Symbol
    // report for "a", and the next piece starts after the Greek letter's width.
    DrawRichText(c, 10, 20, QStringLiteral("<s>a<>b"), 0);
    const CanvasFont arial = font("Arial", -40), symbol = font("Symbol", -40);
    const QString alpha = QString(QChar(0x03B1));
    const int shift = height(arial, "a") - height(symbol, "a");
    EXPECT_EQ(texts(), (QStringList{out(10, 20 + shift, alpha, "Symbol", -40),
                                    out(10 + width(symbol, alpha), 20, "b", "Arial", -40)}));
}

TEST_F(RichTextDraw, SymbolFaceAsTheStartingFontIsMappedToo) {
    // With Symbol already set as the canvas font, "p" is written as U+03C0 without any <s> escape.
    c.setFont(font("Symbol", -40));
    DrawRichText(c, 0, 0, QStringLiteral("p<u>2"), 0);
    ASSERT_EQ(texts().size(), 2);
    EXPECT_EQ(c.calls()[0].text, QString(QChar(0x03C0)));
}

TEST_F(RichTextDraw, RotatedTextTurnsAboutItsAnchor) {
    // At 90 degrees the baseline runs up the page and "raised" means to the left.
    DrawRichText(c, 100, 200, QStringLiteral("x<u>2<>+1"), 90);
    // Escapement is in tenths of a degree, so 90 degrees is 900. The advance along the text is
    // subtracted from y and the raise from x, both measured from the anchor (100, 200).
    const CanvasFont big = font("Arial", -40, 900), small = font("Arial", -20, 900);
    const int raise = roundEven(height(big, "Fg") / 2.0);
    const int a2 = width(big, QStringLiteral("x"));
    const int a3 = a2 + width(small, QStringLiteral("2"));
    EXPECT_EQ(texts(), (QStringList{out(100, 200, "x", "Arial", -40, 900),
                                    out(100 - raise, 200 - a2, "2", "Arial", -20, 900),
                                    out(100, 200 - a3, "+1", "Arial", -40, 900)}));
    // The caller's font comes back unturned.
    EXPECT_EQ(c.font(), font("Arial", -40));
}

TEST_F(RichTextDraw, OpenEscapeDoesNotLeakIntoTheNextLine) {
    // An unclosed <u> must not leave the half-size font on the canvas, so the next call starts
    // from −40 again.
    DrawRichText(c, 0, 0, QStringLiteral("x<u>2"), 0);
    EXPECT_EQ(c.font(), font("Arial", -40));
    DrawRichText(c, 0, 50, QStringLiteral("y"), 0);
    EXPECT_EQ(texts().last(), out(0, 50, "y", "Arial", -40));
}

TEST_F(RichTextDraw, HalvingNeverReachesTheDefaultSize) {
    struct Case {
        int start;
        std::vector<int> heights; // of the superscripts after one, two, three escapes
    };
    // Each <u> halves the height with half-to-even rounding, but never down to 0. Where the result
    // would round to 0 the height stays at 1 or −1 by its sign, and a starting height of 0 is
    // first taken as −13.
    const Case cases[] = {
        {-3, {-2, -1, -1}}, // -1.5 rounds to -2
        {-1, {-1, -1, -1}},
        {2, {1, 1, 1}},
        {0, {-6, -3, -2}}, // the default -13 halved
    };
    for (const Case& k : cases) {
        c.clear();
        c.setFont(font("Arial", k.start));
        DrawRichText(c, 0, 0, QStringLiteral("<u>a<u>b<u>c"), 0);
        std::vector<int> got;
        // Exactly three calls are expected, one TextOut per superscript, so every recorded height
        // belongs to a superscript.
        for (const auto& call : c.calls())
            got.push_back(call.font.height);
        EXPECT_EQ(got, k.heights) << "start " << k.start;
    }
}

TEST_F(RichTextDraw, LineWidths) {
    const CanvasFont f = font("Arial", -40);
    // TextWidthMax splits on \r\n and returns the widest line's width, and an empty string gives
    // 0. LineCount of an empty string is 1.
    EXPECT_EQ(TextWidthMax(c, QString()), 0);
    EXPECT_EQ(TextWidthMax(c, QStringLiteral("ab\r\nabcd\r\nabc")),
              width(f, QStringLiteral("abcd")));
    // Measured on the raw text, escapes included, as the text box lays itself out.
    EXPECT_EQ(TextWidthMax(c, QStringLiteral("x<u>2\r\nx")), width(f, QStringLiteral("x<u>2")));
    EXPECT_EQ(LineCount(QStringLiteral("ab\r\nabcd\r\nabc")), 3);
    EXPECT_EQ(LineCount(QString()), 1);
}
