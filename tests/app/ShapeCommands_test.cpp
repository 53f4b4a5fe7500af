// Insert > Shape...: where the new shape is placed, what it is attached to, the one undo
// step on OK, the selection, and nothing at all on Cancel; the size rule of the dialog's OK.
#include "app/ShapeCommands.h"
#include "base/Units.h"
#include "ports/VirtualPrinter.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

TPlotBox plotAt(const QString& name, double x, double y) {
    TPlotBox p;
    p.Name = name;
    p.setOrigin(x, y);
    return p;
}

} // namespace

TEST(InsertShape, PlacementSnapAndAttachment) {
    VirtualPrinter printer;
    Session session(printer);
    const PrinterGeometry g = session.pageGeometry();
    // Whole page: the view window is the paper, A4 at 600 dpi; its centre is (105, 148.5).
    const double cx = g.paper.width() / 2.0 / pxPerMm(g.dpiX);
    const double cy = g.paper.height() / 2.0 / pxPerMm(g.dpiY);
    ASSERT_NEAR(cx, 105, 0.1);
    ASSERT_NEAR(cy, 148.5, 0.1);

    // Shapes snap by default, to the 5 mm grid.
    TGShape s = newInsertShape(session);
    TGShape want;
    want.XOrig = 105;
    want.YOrig = 150;
    EXPECT_EQ(s, want); // every other field at its default

    session.edit(ChangeSettings, [](Document& d) { d.settings.Precision = 4; });
    s = newInsertShape(session);
    EXPECT_EQ(s.XOrig, 104); // 26.25 grid steps
    EXPECT_EQ(s.YOrig, 148); // 37.1 grid steps

    // Without snapping: whole millimetres; the text snap flag has no say.
    session.edit(ChangeSettings, [](Document& d) {
        d.settings.SnapShape = false;
        d.settings.SnapText = true;
    });
    s = newInsertShape(session);
    EXPECT_EQ(s.XOrig, std::round(cx));
    EXPECT_EQ(s.YOrig, std::round(cy));
    const double px = s.XOrig, py = s.YOrig;

    // With plots: attached to plot 0, or to the selected plot, origin made relative.
    session.edit(ChangeContent, [](Document& d) {
        d.pages()[0].Plots = {plotAt("P1", 30, 150), plotAt("P2", 100, 60)};
    });
    s = newInsertShape(session);
    EXPECT_EQ(s.Plot, 0);
    EXPECT_EQ(s.XOrig, px - 30);
    EXPECT_EQ(s.YOrig, py - 150);
    Selection sel = session.selection();
    sel.SelPlot = 1;
    session.setSelection(sel);
    s = newInsertShape(session);
    EXPECT_EQ(s.Plot, 1);
    EXPECT_EQ(s.XOrig, px - 100);
    EXPECT_EQ(s.YOrig, py - 60);
    // A selected plot the page does not have counts as none.
    sel.SelPlot = 5;
    session.setSelection(sel);
    EXPECT_EQ(newInsertShape(session).Plot, 0);
}

TEST(InsertShape, OkAddsSelectsAndTakesOneUndoStep) {
    VirtualPrinter printer;
    Session session(printer);
    Selection s;
    s.textKind = SelTextKind::Page;
    s.SelText = 0;
    s.SelShape = 2;
    s.SelImage = 1;
    s.SelLegend = 0;
    s.SelPlot = 0;
    s.SelPlotData = 0;
    session.setSelection(s);
    const int undoBefore = session.undoDepth();

    // Cancel adds nothing, takes no undo step and leaves the selection.
    bool asked = false;
    EXPECT_FALSE(Shape1Click(session, [&](const TGShape&) {
        asked = true;
        return std::nullopt;
    }));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(session.page().Shapes.isEmpty());
    EXPECT_EQ(session.undoDepth(), undoBefore);
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_EQ(session.selection(), s);

    TGShape edited;
    EXPECT_TRUE(Shape1Click(session, [&](const TGShape& offered) {
        edited = offered;
        edited.Type = stEllipse;
        edited.Width = 30;
        edited.Pen.Color = rgb(255, 0, 0);
        return std::optional<TGShape>(edited);
    }));
    ASSERT_EQ(session.page().Shapes.size(), 1);
    EXPECT_EQ(session.page().Shapes[0], edited);
    EXPECT_EQ(session.undoDepth(), undoBefore + 1);
    EXPECT_TRUE(session.doc().Modified);
    const Selection& after = session.selection();
    EXPECT_EQ(after.SelShape, 0);
    EXPECT_EQ(after.textKind, SelTextKind::None);
    EXPECT_EQ(after.SelText, -1);
    EXPECT_EQ(after.SelImage, -1);
    EXPECT_EQ(after.SelLegend, -1);
    EXPECT_EQ(after.SelPlot, -1);
    EXPECT_EQ(after.SelPlotData, 0);

    // A second shape goes on top and is selected in turn.
    EXPECT_TRUE(Shape1Click(session, [](const TGShape& o) { return o; }));
    ASSERT_EQ(session.page().Shapes.size(), 2);
    EXPECT_EQ(session.selection().SelShape, 1);
    EXPECT_EQ(session.undoDepth(), undoBefore + 2);

    session.undo();
    ASSERT_EQ(session.page().Shapes.size(), 1);
    EXPECT_EQ(session.page().Shapes[0], edited);
    session.undo();
    EXPECT_TRUE(session.page().Shapes.isEmpty());
}

// OK in the dialog: rectangles and ellipses get at least 1 mm each way without moving, and
// their Ratio; lines and arrows keep signed sizes and Ratio.
TEST(InsertShape, SizeRuleOfTheDialog) {
    struct Row {
        const char* name;
        std::uint8_t type;
        double x, y, w, h;
        double wx, wy, ww, wh, ratio;
    };
    const Row rows[] = {
        {"plain", stRectangle, 10, 50, 40, 20, 10, 50, 40, 20, 0.5},
        {"negative width from the right edge", stRectangle, 50, 50, -40, 20, 10, 50, 40, 20, 0.5},
        {"negative height from the top edge", stEllipse, 10, 30, 40, -20, 10, 50, 40, 20, 0.5},
        {"zero size", stRectangle, 10, 50, 0, 0, 10, 50, 1, 1, 1},
        {"below 1 mm", stEllipse, 10, 50, 0.5, 0.25, 10.5, 49.75, 1, 1, 1},
        {"small negative", stRectangle, 10, 50, -0.5, -0.5, 9.5, 50.5, 1, 1, 1},
        {"line keeps signs", stLine, 50, 100, -20, 10, 50, 100, -20, 10, 7},
        {"arrow keeps zero", stArrow, 50, 100, 0, -3, 50, 100, 0, -3, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TGShape s;
        s.Type = row.type;
        s.XOrig = row.x;
        s.YOrig = row.y;
        s.Width = row.w;
        s.Height = row.h;
        s.Ratio = 7;
        normaliseShapeSize(s);
        EXPECT_DOUBLE_EQ(s.XOrig, row.wx);
        EXPECT_DOUBLE_EQ(s.YOrig, row.wy);
        EXPECT_DOUBLE_EQ(s.Width, row.ww);
        EXPECT_DOUBLE_EQ(s.Height, row.wh);
        EXPECT_DOUBLE_EQ(s.Ratio, row.ratio);
    }
}
