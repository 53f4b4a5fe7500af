// The selection spoken in page-object references: selecting one object clears the other page
// objects but keeps the tree's data set and series; ref() names what is selected.
#include "model/Selection.h"
#include <gtest/gtest.h>

using namespace corvix;

TEST(Selection, SelectOnlyEachKind) {
    struct Case {
        PageObjectRef ref;
        Selection expected; // from a selection with a data set and series chosen
    };
    auto sel = [](SelTextKind k, int text, int shape, int image, int legend, int plot) {
        Selection s;
        s.textKind = k;
        s.SelText = text;
        s.SelShape = shape;
        s.SelImage = image;
        s.SelLegend = legend;
        s.SelPlot = plot;
        s.SelPlotData = 2;
        s.SelSeries = 1;
        return s;
    };
    using K = PageObjectKind;
    using T = SelTextKind;
    const Case cases[] = {
        {{K::Text, 3}, sel(T::Page, 3, -1, -1, -1, -1)},
        {{K::XTitle, 1}, sel(T::XTitle, 1, -1, -1, -1, -1)},
        {{K::YTitle, 0}, sel(T::YTitle, 0, -1, -1, -1, -1)},
        {{K::Shape, 4}, sel(T::None, -1, 4, -1, -1, -1)},
        {{K::Image, 0}, sel(T::None, -1, -1, 0, -1, -1)},
        {{K::Legend, 2}, sel(T::None, -1, -1, -1, 2, -1)},
        {{K::Plot, 1}, sel(T::None, -1, -1, -1, -1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ref.kind));
        Selection s = sel(T::Page, 7, 7, 7, 7, 7); // everything selected before
        s.selectOnly(c.ref);
        EXPECT_EQ(s, c.expected);
        ASSERT_TRUE(s.ref().has_value());
        EXPECT_EQ(*s.ref(), c.ref);
        EXPECT_TRUE(s.isSelected(c.ref));
        EXPECT_FALSE(s.isSelected(PageObjectRef{c.ref.kind, c.ref.index + 1}));
        EXPECT_FALSE(s.empty());
    }
}

TEST(Selection, RefOrderAndClearing) {
    Selection s;
    EXPECT_FALSE(s.ref().has_value());
    // Several page objects at once: the first in text, shape, image, legend, plot order.
    s.SelPlot = 1;
    s.SelLegend = 0;
    EXPECT_EQ(s.ref(), (PageObjectRef{PageObjectKind::Legend, 0}));
    s.SelImage = 2;
    EXPECT_EQ(s.ref(), (PageObjectRef{PageObjectKind::Image, 2}));
    s.SelPlotData = 0;
    s.clearPageObjects();
    EXPECT_FALSE(s.ref().has_value());
    EXPECT_EQ(s.SelPlotData, 0);
    // A reference to no object selects none.
    s.selectOnly(PageObjectRef{PageObjectKind::Plot, -1});
    EXPECT_FALSE(s.ref().has_value());
    EXPECT_FALSE(s.isSelected(PageObjectRef{PageObjectKind::Plot, -1}));
}
