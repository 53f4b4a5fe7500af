/*
 * Exercises a Session built over a VirtualPrinter, so every view expectation is in 600 dpi printer
 * pixels, where A4 paper is 4961 by 7016. The fixture gives each test an 800 by 600 viewport at 96
 * dpi. Tests move the view with SetPageLimits, SetPageWidth, SetZoomPercent, scrollTo and
 * SetAllPageExtents, then check the ViewWindow and the screen mapping. Document changes go through
 * edit with change flags, and the tests check what comes with that call: the changed signal, the
 * Modified flag, undo snapshots ten deep and a fresh layout.
 */
#include "app/Session.h"
#include "base/Units.h"
#include "model/TGShape.h"
#include "ports/VirtualPrinter.h"
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// The printer is declared before the session because members are built in declaration order and
// the session is constructed from a reference to it.
struct SessionFixture : ::testing::Test {
    VirtualPrinter printer;
    Session session{printer};
    // The 800 by 600 viewport fixes the 600/800 = 0.75 window shape that the whole-page and
    // page-width expectations are worked from.
    void SetUp() override { session.setViewport(QSize(800, 600), 96.0); }
    PrinterGeometry geo() const { return session.pageGeometry(); }
};

} // namespace

// 210 mm × 600 / 25.4 ≈ 4960.6 becomes 4961, and 297 mm gives 7016. The printable area is the
// paper less the 100-pixel offset on both sides: 4961 − 200 = 4761 and 7016 − 200 = 6816.
// Landscape swaps the paper's sides.
TEST(VirtualPrinterTest, A4At600Dpi) {
    VirtualPrinter p;
    const PrinterGeometry g = p.geometry(Orientation::Portrait);
    EXPECT_EQ(g.dpiX, 600);
    EXPECT_EQ(g.paper, QSize(4961, 7016));
    EXPECT_EQ(g.offsetX, 100);
    EXPECT_EQ(g.offsetY, 100);
    EXPECT_EQ(g.printable, QSize(4761, 6816));
    EXPECT_EQ(p.geometry(Orientation::Landscape).paper, QSize(7016, 4961));
}

// A new session holds one unmodified page with nothing to undo or selected; the 0.05 margin is the
// border the view tests below rely on.
TEST_F(SessionFixture, StartsWithTheEmptyDocument) {
    EXPECT_EQ(session.doc().pages().size(), 1);
    EXPECT_EQ(session.page().Name, "Page 1");
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(session.selection().empty());
    EXPECT_EQ(session.scrDrawProps().Margin, 0.05);
    EXPECT_EQ(session.scrDrawProps().AngleB, 180.0);
}

// Orientation 1 is measured as landscape. The no-argument pageGeometry follows the current page
// and changes only after changePage.
TEST_F(SessionFixture, EachPageIsMeasuredAtItsOwnOrientation) {
    session.edit(ChangePages, [](Document& d) {
        TPlotPage second(QStringLiteral("Page 2"));
        second.Orientation = 1;
        d.pages().append(second);
    });
    EXPECT_EQ(session.pageGeometry(0), printer.geometry(Orientation::Portrait));
    EXPECT_EQ(session.pageGeometry(1), printer.geometry(Orientation::Landscape));
    EXPECT_EQ(session.pageGeometry(), session.pageGeometry(0)) << "the current page";
    session.changePage(1);
    EXPECT_EQ(session.pageGeometry(), printer.geometry(Orientation::Landscape));
}

TEST_F(SessionFixture, WholePageAndPageWidth) {
    session.SetPageLimits();
    EXPECT_EQ(session.view(), (ViewWindow{0, 4961, 0, 7016}));
    EXPECT_TRUE(session.pageFits());
    // The page is centred, with the 5 % border on the limiting (vertical) side.
    const TDrawProps& s = session.scrDrawProps();
    // Height limits because the paper's 7016/4961 ≈ 1.41 exceeds the window's 0.75; 27.3 comes out
    // as 27, and the bottom edge mirrors it at 600 − 27 = 573.
    EXPECT_EQ(s.Y(0), 27); // 600 / 1.1 * 0.05
    EXPECT_EQ(s.Y(7016), 573);
    EXPECT_EQ(s.X(0) + s.X(4961), 800); // centred horizontally

    // Page width keeps the paper's full width and gives the window the viewport's shape: 4961 ×
    // 600 / 800 = 3720.75 pixels tall, centred on 3508. That is less than 7016, so the page no
    // longer fits.
    session.SetPageWidth();
    const ViewWindow v = session.view();
    EXPECT_EQ(v.Left, 0);
    EXPECT_EQ(v.Right, 4961);
    EXPECT_DOUBLE_EQ(v.Bottom - v.Top, 4961.0 * 600 / 800);
    EXPECT_DOUBLE_EQ((v.Top + v.Bottom) / 2, 7016.0 / 2);
    EXPECT_FALSE(session.pageFits());
}

TEST_F(SessionFixture, ZoomPercentMapsRealMillimetres) {
    // At 100 % a 100 mm line measures 100 mm on a screen whose pixels per inch are true.
    session.SetZoomPercent(100);
    const TDrawProps& s = session.scrDrawProps();
    // XF maps the 100 mm span, about 2362 printer pixels, to screen pixels, and × 25.4 / 96 turns
    // those back into millimetres. The result is 100 / 1.1 ≈ 90.9 because the zoom still leaves
    // the border.
    const double mm = pxPerMm(600);
    const double pixels = s.XF(100 * mm) - s.XF(0);
    EXPECT_NEAR(pixels * 25.4 / 96.0, 100.0 / 1.1, 1e-9) << "the 5 % border shows around "
                                                            "the window";
    EXPECT_EQ(session.zoomText(), "100%");
    for (double p : {20.0, 50.0, 75.0, 150.0, 200.0, 500.0, 750.0}) {
        session.SetZoomPercent(p);
        EXPECT_NEAR(session.zoomPercent(), p, 1e-9) << p;
    }
    session.SetZoomPercent(0); // taken as 100
    EXPECT_EQ(session.zoomText(), "100%");
    session.SetZoomPercent(-5);
    EXPECT_EQ(session.zoomText(), "100%");
}

// At 20 % the paper is smaller than the window, so the window is centred on the paper and each
// pair of opposite edges sums to the paper's size.
TEST_F(SessionFixture, SmallZoomCentresThePage) {
    session.SetZoomPercent(20);
    const ViewWindow v = session.view();
    EXPECT_DOUBLE_EQ(v.Left + v.Right, 4961.0);
    EXPECT_DOUBLE_EQ(v.Top + v.Bottom, 7016.0);
    EXPECT_TRUE(session.pageFits());
}

TEST_F(SessionFixture, TypedZoomValues) {
    struct Row {
        const char* text;
        bool ok;
        double value;
    };
    // A trailing % is optional and decimals are kept. Values outside 20 to 750 are clamped, so
    // "10" gives 20 and "751" or "1000%" gives 750. Empty text, a lone % or letters give no value.
    for (const Row& r : {Row{"10", true, 20}, Row{"1000%", true, 750}, Row{"150", true, 150},
                         Row{"87.5%", true, 87.5}, Row{"abc", false, 0}, Row{"%", false, 0},
                         Row{"", false, 0}, Row{"20%", true, 20}, Row{"751", true, 750}}) {
        const auto v = Session::parseZoomText(QString::fromLatin1(r.text));
        EXPECT_EQ(v.has_value(), r.ok) << r.text;
        if (v) {
            EXPECT_EQ(*v, r.value) << r.text;
        }
    }
}

TEST_F(SessionFixture, ScrollPositionsFollowTheWindowCentre) {
    session.SetZoomPercent(200);
    EXPECT_FALSE(session.pageFits());
    EXPECT_EQ(session.scrollPositions(), QPoint(0, 0));
    session.scrollTo(Qt::Horizontal, 25);
    EXPECT_EQ(session.scrollPositions().x(), 25);
    const ViewWindow v = session.view();
    // Position 25 moves the centre by 25 % of the paper's width from its middle: 1240.25 + 2480.5
    // = 3720.75.
    EXPECT_DOUBLE_EQ((v.Left + v.Right) / 2, 25 * 4961.0 / 100 + 4961.0 / 2);
    session.scrollTo(Qt::Vertical, -50);
    EXPECT_EQ(session.scrollPositions().y(), -50);
    session.scrollTo(Qt::Vertical, 99); // clamped to the bar's range
    // −50 was kept as given, while 99 comes back as 50.
    EXPECT_EQ(session.scrollPositions().y(), 50);
    const double width = session.view().Right - session.view().Left;
    EXPECT_DOUBLE_EQ(width, v.Right - v.Left) << "scrolling keeps the window's size";
}

TEST_F(SessionFixture, ExtentsTakeInObjectsOffThePage) {
    session.SetPageLimits();
    // A rectangle left of and below the paper widens the window.
    session.SetAllPageExtents(QRect(-500, 7000, 100, 200));
    // The window is the union of the paper and the rectangle. The left edge −500 and the bottom
    // 7000 + 200 = 7200 lie outside the paper; the rectangle's right edge at −400 changes nothing.
    EXPECT_EQ(session.view(), (ViewWindow{-500, 4961, 0, 7200}));
    session.SetAllPageExtents(std::nullopt);
    EXPECT_EQ(session.view(), (ViewWindow{0, 4961, 0, 7016}));
    session.SetAllPageExtents(); // an empty page: the whole page
    EXPECT_EQ(session.view(), (ViewWindow{0, 4961, 0, 7016}));
}

// Extents come from where the layout puts the objects, not from the last paint: the view
// it sets does not depend on the view it starts from.
TEST_F(SessionFixture, ExtentsDoNotDependOnThePreviousView) {
    session.edit(ChangeContent, [](Document& d) {
        TGShape shape;
        shape.Type = stRectangle;
        // The shape spans 150 to 270 mm, and 270 × 600 / 25.4 ≈ 6378 pixels clears the 4961 + 1000
        // bound.
        shape.XOrig = 150; // mm: the right half of the shape lies beyond the A4 paper
        shape.YOrig = 100;
        shape.Width = 120;
        shape.Height = 40;
        d.pages()[0].Shapes.append(shape);
    });
    session.SetAllPageExtents();
    const ViewWindow once = session.view();
    EXPECT_GT(once.Right, 4961 + 1000) << "the shape reaches past the paper";
    for (double zoom : {50.0, 200.0, 750.0}) {
        session.SetZoomPercent(zoom);
        session.SetAllPageExtents();
        EXPECT_EQ(session.view(), once) << zoom;
    }
    session.SetPageWidth();
    session.SetAllPageExtents();
    EXPECT_EQ(session.view(), once);
}

// Twelve edits emit changed twelve times, but only ten snapshots are kept, so undoing everything
// leaves 13 − 10 = 3 pages.
TEST_F(SessionFixture, EditTakesSnapshotsTenDeep) {
    QSignalSpy spy(&session, &Session::changed);
    for (int i = 0; i < 12; ++i)
        session.edit(ChangePages, [i](Document& d) {
            d.pages().append(TPlotPage(QStringLiteral("Page %1").arg(i + 2)));
        });
    EXPECT_EQ(spy.count(), 12);
    EXPECT_TRUE(session.doc().Modified);
    EXPECT_EQ(session.undoDepth(), 10);
    EXPECT_EQ(session.doc().pages().size(), 13);
    session.undo();
    EXPECT_EQ(session.doc().pages().size(), 12);
    while (session.canUndo())
        session.undo();
    EXPECT_EQ(session.doc().pages().size(), 3) << "only ten steps are kept";

    // A snapshot is a copy: changing the document does not change it.
    session.replaceDocument(CreateData());
    // replaceDocument clears both the undo stack and the Modified flag.
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(session.doc().Modified);
    session.edit(ChangeContent, [](Document& d) { d.pages()[0].Name = "Renamed"; });
    session.undo();
    // The undo brings back "Page 1", so the snapshot taken before the edit did not share the
    // renamed page.
    EXPECT_EQ(session.page().Name, "Page 1");
}

// Every edit lays the pages out, and an edit of the data re-ranges the current page's plots,
// so the view never shows stale axes or titles and drawing has nothing left to store.
TEST_F(SessionFixture, EditsLayOutThePageAndDataChangesReRange) {
    session.edit(ChangeContent, [](Document& d) {
        TPlotBox plot;
        plot.XTitle.Text = "Time";
        d.pages()[0].Plots.append(plot);
    });
    const TPlotBox& placed = session.page().Plots.at(0);
    // Layout has already placed the title within the edit, with no separate call.
    EXPECT_GT(placed.XTitle.YOrig, 0.0) << "the X title sits below the frame";
    const double titleX = placed.YTitle.XOrig;

    session.edit(ChangeContent | ChangeData, [](Document& d) {
        TPlotData set;
        TDataArray x, y;
        x.setCells({"X", "0", "50"});
        y.Role = roleSeries;
        y.setCells({"Y", "0", "1000"});
        y.Plots = {TPlotRef(0, 0)};
        set.Columns = {x, y};
        set.XColumn = 0;
        d.plotDatas().append(set);
    });
    const TPlotBox& ranged = session.page().Plots.at(0);
    // The axes take 50 and 1000, the largest values after each column's header cell, because
    // ChangeData was among the flags.
    EXPECT_EQ(ranged.XMax, 50.0);
    EXPECT_EQ(ranged.YMax, 1000.0);
    EXPECT_LT(ranged.YTitle.XOrig, titleX) << "the Y title clears the new, wider tick labels";

    // The layout step alone changes nothing more and is not an edit.
    const quint64 rev = session.revision();
    const Document before = session.doc();
    session.relayout();
    // Running layout again on a laid-out document changes neither the revision nor the pages.
    EXPECT_EQ(session.revision(), rev);
    EXPECT_TRUE(session.doc().pages() == before.pages());
}
