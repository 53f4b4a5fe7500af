#include "plot/PolylineReducer.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace corvix;

namespace {

std::vector<QPoint> column(int x, std::initializer_list<int> ys) {
    std::vector<QPoint> v;
    for (int y : ys)
        v.push_back(QPoint(x, y));
    return v;
}

std::string text(std::span<const QPoint> pts) {
    std::string s;
    for (const QPoint& p : pts)
        s += (s.empty() ? "" : " ") + std::to_string(p.x()) + "," + std::to_string(p.y());
    return s;
}

std::vector<std::string> runs(const PolylineReducer& r) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.runCount(); ++i)
        out.push_back(text(r.run(i)));
    return out;
}

int sign(int v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

// One column between two neighbours: which points survive, in which order.
TEST(PolylineReducer, LineColumnKeepsEndsDirectionsAndExtremeTurns) {
    struct Case {
        const char* name;
        std::initializer_list<int> ys;
        const char* expected; // the column's points after reduction
    };
    const Case cases[] = {
        {"monotone", {1, 2, 3, 4}, "5,1 5,4"},
        {"one turn", {5, 1, 4}, "5,5 5,1 5,4"},
        // Turns 3v 8p 1v 9p 2v 7p: lowest valley 1, highest peak 9; leaves downwards towards
        // the valley and arrives downwards from the peak, so nothing else is needed.
        {"zigzag", {5, 3, 8, 1, 9, 2, 7, 4}, "5,5 5,1 5,9 5,4"},
        // Leaves upwards while the lowest valley comes first: the first turn (peak 7) stays.
        {"first turn kept", {5, 7, 1, 9, 3}, "5,5 5,7 5,1 5,9 5,3"},
        // Arrives upwards after the highest peak: the last turn (valley 0) stays.
        {"last turn kept", {5, 0, 9, 6, 7, 0, 3}, "5,5 5,0 5,9 5,0 5,3"},
        // Both: leaves up to a peak before the lowest valley, arrives up after the highest peak.
        {"both kept", {4, 6, 0, 2, 1, 9, 3, 8, 5, 7}, "5,4 5,6 5,0 5,9 5,5 5,7"},
    };
    PolylineReducer r;
    for (const Case& c : cases) {
        std::vector<QPoint> pts{QPoint(0, 0)};
        const std::vector<QPoint> col = column(5, c.ys);
        pts.insert(pts.end(), col.begin(), col.end());
        pts.push_back(QPoint(9, 9));
        r.reduceLine(pts, 1, std::nullopt);
        ASSERT_EQ(r.runCount(), 1u) << c.name;
        EXPECT_EQ(text(r.run(0)), std::string("0,0 ") + c.expected + " 9,9") << c.name;
    }
}

// Random columns: the reduced column covers the same span, leaves its first point and reaches
// its last point in the same directions, turns only at values where the original turned the
// same way, and never has more than six points.
TEST(PolylineReducer, LineColumnPropertiesOnRandomColumns) {
    std::mt19937 rng(7);
    PolylineReducer r;
    for (int trial = 0; trial < 2000; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 60);
        const int range = 2 + static_cast<int>(rng() % 40);
        std::vector<QPoint> pts{QPoint(-3, 0)};
        std::vector<int> ys;
        for (int i = 0; i < n; ++i) {
            const int y = static_cast<int>(rng() % range);
            if (ys.empty() || ys.back() != y)
                ys.push_back(y);
        }
        for (int y : ys)
            pts.push_back(QPoint(0, y));
        pts.push_back(QPoint(4, 1));
        r.reduceLine(pts, 1, std::nullopt);
        ASSERT_EQ(r.runCount(), 1u);
        const std::span<const QPoint> out = r.run(0);
        std::vector<int> got;
        for (std::size_t i = 1; i + 1 < out.size(); ++i)
            got.push_back(out[i].y());
        ASSERT_GE(got.size(), 1u);
        EXPECT_LE(got.size(), 6u);
        EXPECT_EQ(got.front(), ys.front());
        EXPECT_EQ(got.back(), ys.back());
        EXPECT_EQ(*std::min_element(got.begin(), got.end()),
                  *std::min_element(ys.begin(), ys.end()));
        EXPECT_EQ(*std::max_element(got.begin(), got.end()),
                  *std::max_element(ys.begin(), ys.end()));
        if (ys.size() >= 2) {
            ASSERT_GE(got.size(), 2u);
            EXPECT_EQ(sign(got[1] - got[0]), sign(ys[1] - ys[0]));
            EXPECT_EQ(sign(got.back() - got[got.size() - 2]), sign(ys.back() - ys[ys.size() - 2]));
        }
        std::vector<int> valleys, peaks;
        for (std::size_t i = 1; i + 1 < ys.size(); ++i) {
            if (ys[i] < ys[i - 1] && ys[i] < ys[i + 1])
                valleys.push_back(ys[i]);
            if (ys[i] > ys[i - 1] && ys[i] > ys[i + 1])
                peaks.push_back(ys[i]);
        }
        for (std::size_t i = 1; i + 1 < got.size(); ++i) {
            ASSERT_NE(got[i], got[i - 1]);
            if (got[i] < got[i - 1])
                EXPECT_NE(std::find(valleys.begin(), valleys.end(), got[i]), valleys.end());
            else
                EXPECT_NE(std::find(peaks.begin(), peaks.end(), got[i]), peaks.end());
        }
    }
}

TEST(PolylineReducer, FillColumnKeepsFirstAndLast) {
    PolylineReducer r;
    const std::vector<QPoint> pts{{0, 0}, {3, 5}, {3, 1}, {3, 9}, {3, 2},
                                  {6, 6}, {6, 7}, {6, 6}, {6, 0}, {0, 10}};
    r.reduceFill(pts);
    ASSERT_EQ(r.runCount(), 1u);
    EXPECT_TRUE(r.closedRun());
    EXPECT_EQ(text(r.run(0)), "0,0 3,5 3,2 6,6 6,0 0,10");
}

TEST(PolylineReducer, RepeatedPointsAndDegenerateInput) {
    PolylineReducer r;
    const std::vector<QPoint> rep{{1, 1}, {1, 1}, {4, 2}, {4, 2}, {4, 2}, {7, 3}, {7, 3}};
    r.reduceLine(rep, 1, std::nullopt);
    EXPECT_EQ(runs(r), std::vector<std::string>{"1,1 4,2 7,3"});

    const std::vector<QPoint> dot{{5, 5}, {5, 5}, {5, 5}};
    r.reduceLine(dot, 3, std::nullopt);
    EXPECT_EQ(r.runCount(), 0u); // a line that never moves draws nothing
    r.reduceLine({}, 1, std::nullopt);
    EXPECT_EQ(r.runCount(), 0u);

    // A closed line gets its first point back at the end; a repeated closing point is not
    // doubled.
    const std::vector<QPoint> tri{{0, 0}, {10, 0}, {5, 8}, {0, 0}};
    r.reduceLine(tri, 1, std::nullopt, true);
    EXPECT_TRUE(r.closedRun());
    EXPECT_EQ(runs(r), std::vector<std::string>{"0,0 10,0 5,8 0,0"});

    r.reduceFill(std::vector<QPoint>{{1, 1}, {2, 2}});
    EXPECT_EQ(runs(r), std::vector<std::string>{"1,1 2,2"});
}

// Visible pixels 0..99 x 0..99, pen 3: segments wholly beyond one side of the rectangle grown
// by 4 are dropped unless they touch one that shows.
TEST(PolylineReducer, ClipDropsFarSegmentsAndKeepsOneNeighbour) {
    PolylineReducer r;
    const QRect visible(0, 0, 100, 100);
    const std::vector<QPoint> pts{{-50, 10}, {-40, 20}, {-30, 10}, {-20, 20}, {50, 50},
                                  {120, 50}, {130, 60}, {140, 50}, {150, 60}, {160, 50},
                                  {60, 60},  {-10, 90}, {-5, 95}};
    r.reduceLine(pts, 3, visible);
    EXPECT_EQ(runs(r), (std::vector<std::string>{"-30,10 -20,20 50,50 120,50 130,60",
                                                 "150,60 160,50 60,60 -10,90 -5,95"}));

    // A segment ending inside the margin still shows; the next one, wholly beyond it, is kept
    // as the neighbour; the ones after are dropped.
    const std::vector<QPoint> edge{{50, 50}, {-3, 50}, {-8, 50}, {-12, 40}, {-20, 50}, {-30, 40}};
    r.reduceLine(edge, 3, visible);
    EXPECT_EQ(runs(r), std::vector<std::string>{"50,50 -3,50 -8,50 -12,40"});

    // Nothing shows: nothing is kept.
    const std::vector<QPoint> far{{-100, -100}, {-200, -100}, {-100, -300}};
    r.reduceLine(far, 1, visible);
    EXPECT_EQ(r.runCount(), 0u);

    // A closed outline whose visible part spans its first point is opened at a dropped
    // segment, so the visible part stays one run.
    const std::vector<QPoint> ring{{10, 10},   {300, 10},  {400, 300},
                                   {300, 400}, {200, 400}, {10, 300}};
    r.reduceLine(ring, 1, visible, true);
    EXPECT_FALSE(r.closedRun());
    EXPECT_EQ(runs(r), std::vector<std::string>{"200,400 10,300 10,10 300,10 400,300"});
}

TEST(PolylineReducer, ChunksShareTheirJointPoint) {
    std::vector<QPoint> run;
    for (int i = 0; i < 200; ++i)
        run.push_back(QPoint(i, i % 7));
    EXPECT_EQ(PolylineReducer::chunkCount(0), 0u);
    EXPECT_EQ(PolylineReducer::chunkCount(1), 1u);
    EXPECT_EQ(PolylineReducer::chunkCount(64), 1u);
    EXPECT_EQ(PolylineReducer::chunkCount(65), 2u);
    EXPECT_EQ(PolylineReducer::chunkCount(127), 2u);
    EXPECT_EQ(PolylineReducer::chunkCount(128), 3u);
    const std::size_t n = PolylineReducer::chunkCount(run.size());
    ASSERT_EQ(n, 4u); // 64 + 63 + 63 + 10 points
    std::vector<QPoint> joined;
    for (std::size_t c = 0; c < n; ++c) {
        const std::span<const QPoint> piece = PolylineReducer::chunk(run, c);
        ASSERT_GE(piece.size(), 2u);
        ASSERT_LE(piece.size(), PolylineReducer::kMaxChunk);
        if (!joined.empty()) {
            EXPECT_EQ(piece.front(), joined.back()); // no gap between pieces
            joined.insert(joined.end(), piece.begin() + 1, piece.end());
        } else {
            joined.assign(piece.begin(), piece.end());
        }
    }
    EXPECT_EQ(joined, run);
}
