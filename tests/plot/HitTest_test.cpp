// Which object a click picks, on a small hand-made drawing: the kinds' order (texts, shapes,
// images, legends, plots), the last hit within a kind, handles of the selected object before
// bodies, the selected plot kept among overlapping ones, and lines hit near their stroke.
#include "plot/HitTest.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Rectangles as the renderer records them: QRect(left, top, right - left, bottom - top).
QRect edges(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

struct Fixture {
    RenderedPage rendered;
    TPlotPage page;
};

Fixture smallPage() {
    Fixture f;
    RenderedPage& r = f.rendered;
    // Plot 0 and plot 1 overlap in 250…300 × 200…250; plot 2 is hidden (no rectangles).
    r.plots = {edges(100, 100, 300, 250), edges(250, 200, 450, 350), QRect()};
    r.legends = {edges(110, 110, 160, 140), QRect(), QRect()};
    r.xTitles = {edges(150, 255, 210, 275), edges(300, 355, 360, 375), QRect()};
    r.yTitles = {edges(80, 150, 95, 210), QRect(), QRect()};
    // Two free texts over plot 0's legend, the second over the first.
    r.texts = {edges(120, 115, 160, 135), edges(130, 118, 170, 138)};
    // A rectangle over picture 1, and a line from (400, 600) up to (600, 500).
    r.shapes = {edges(400, 400, 500, 450), edges(400, 500, 600, 600)};
    r.images = {edges(50, 400, 150, 500), edges(420, 410, 470, 440)};
    f.page.Plots = {TPlotBox(), TPlotBox(), TPlotBox()};
    TGShape box;
    box.Type = stRectangle;
    TGShape line;
    line.Type = stLine;
    f.page.Shapes = {box, line};
    f.page.Images = {TPlotImage(), TPlotImage()};
    f.page.Texts = {TTextBox(), TTextBox()};
    return f;
}

Selection selecting(PageObjectKind kind, int index) {
    Selection s;
    s.selectOnly(PageObjectRef{kind, index});
    return s;
}

} // namespace

TEST(HitTest, PicksInTheSelectionOrder) {
    using K = PageObjectKind;
    struct Case {
        const char* what;
        QPoint point;
        Selection selection;
        std::optional<PageHit> expected;
    };
    const Selection none;
    auto hit = [](K kind, int index, int handle = 0) {
        return std::optional<PageHit>(PageHit{{kind, index}, handle});
    };
    const Case cases[] = {
        {"the upper of two texts", {140, 125}, none, hit(K::Text, 1)},
        {"a text over a legend and a plot", {125, 120}, none, hit(K::Text, 0)},
        {"a legend over its plot", {112, 112}, none, hit(K::Legend, 0)},
        {"an x-axis title", {180, 260}, none, hit(K::XTitle, 0)},
        {"plot 1's x-axis title", {330, 365}, none, hit(K::XTitle, 1)},
        {"a y-axis title", {85, 160}, none, hit(K::YTitle, 0)},
        {"overlapping plots: the later one", {275, 225}, none, hit(K::Plot, 1)},
        {"overlapping plots: the selected one stays",
         {275, 225},
         selecting(K::Plot, 0),
         hit(K::Plot, 0)},
        {"a plot's edge is not inside it", {100, 180}, none, std::nullopt},
        {"the selected plot's corner handle", {103, 97}, selecting(K::Plot, 0), hit(K::Plot, 0, 1)},
        {"a handle is ±4 pixels, strictly", {104, 100}, selecting(K::Plot, 0), std::nullopt},
        {"the handle comes before the plot over it",
         {300, 250},
         selecting(K::Plot, 0),
         hit(K::Plot, 0, 3)},
        {"the same point without the selection", {300, 250}, none, hit(K::Plot, 1)},
        {"an unselected plot shows no handles", {100, 100}, selecting(K::Plot, 1), std::nullopt},
        {"a shape over a picture", {450, 425}, none, hit(K::Shape, 0)},
        {"the selected shape's handle", {500, 450}, selecting(K::Shape, 0), hit(K::Shape, 0, 3)},
        {"a picture", {100, 450}, none, hit(K::Image, 0)},
        {"the selected picture's handle", {52, 398}, selecting(K::Image, 0), hit(K::Image, 0, 1)},
        {"the picture under a shape stays hidden",
         {450, 425},
         selecting(K::Image, 1),
         hit(K::Shape, 0)},
        {"on the line", {500, 550}, none, hit(K::Shape, 1)},
        {"near the line", {500, 540}, none, hit(K::Shape, 1)},
        {"too far from the line", {500, 530}, none, std::nullopt},
        {"past the line's end, inside the margin", {395, 605}, none, hit(K::Shape, 1)},
        {"past the margin", {615, 495}, none, std::nullopt},
        {"a line has no handle 1", {400, 500}, selecting(K::Shape, 1), std::nullopt},
        {"a line's end handles", {600, 500}, selecting(K::Shape, 1), hit(K::Shape, 1, 2)},
        {"a line's start handle", {401, 599}, selecting(K::Shape, 1), hit(K::Shape, 1, 4)},
        {"empty paper", {700, 50}, none, std::nullopt},
        {"a selection the drawing does not have", {700, 50}, selecting(K::Shape, 9), std::nullopt},
    };
    const Fixture f = smallPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PageHit> got = hitTest(f.rendered, c.point, f.page, c.selection);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(static_cast<int>(got->ref.kind), static_cast<int>(c.expected->ref.kind));
            EXPECT_EQ(got->ref.index, c.expected->ref.index);
            EXPECT_EQ(got->handle, c.expected->handle);
        }
    }
}

TEST(HitTest, LinesAreHitNearTheirStroke) {
    Fixture f;
    TGShape line;
    line.Type = stArrow;
    f.page.Shapes = {line, line};
    // A nearly level line from (100, 110) to (300, 100) and a steep one from (500, 300) to
    // (514, 100): hit within 15 pixels across them, inside their ends' box widened by 10.
    f.rendered.shapes = {edges(100, 100, 300, 110), edges(500, 100, 514, 300)};
    const Selection none;
    EXPECT_TRUE(hitTest(f.rendered, {200, 118}, f.page, none).has_value());
    EXPECT_FALSE(hitTest(f.rendered, {200, 121}, f.page, none).has_value());
    EXPECT_TRUE(hitTest(f.rendered, {521, 200}, f.page, none).has_value());
    EXPECT_FALSE(hitTest(f.rendered, {525, 200}, f.page, none).has_value());
    EXPECT_FALSE(hitTest(f.rendered, {490, 200}, f.page, none).has_value());
    // Nothing drawn, nothing hit.
    EXPECT_FALSE(hitTest(RenderedPage{}, {0, 0}, TPlotPage{}, none).has_value());
}
