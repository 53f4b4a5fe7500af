/*
 * Checks the starting state that CreateData gives: one empty page named "Page 1", no data sets,
 * file version 17, no file name, not modified, and the default document settings. It also checks
 * that TPlotPage::assignFrom copies a page's fields and contents into another page, except Rotate.
 * Afterwards the copy's texts and plots can be edited without touching the source's.
 */
#include "model/Document.h"
#include <gtest/gtest.h>

using namespace corvix;

TEST(Document, EmptyDocument) {
    const Document d = CreateData();
    ASSERT_EQ(d.pages().size(), 1);
    EXPECT_EQ(d.pages()[0].Name, "Page 1");
    EXPECT_EQ(d.pages()[0].Orientation, 0);
    EXPECT_TRUE(d.pages()[0].Plots.isEmpty());
    EXPECT_TRUE(d.pages()[0].Texts.isEmpty());
    // With no plots on the page, the cursor plot index is -1, outside the empty Plots list.
    EXPECT_EQ(d.pages()[0].CursorPlot, -1);
    EXPECT_TRUE(d.plotDatas().isEmpty());
    EXPECT_EQ(d.FileVersion, 17);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_FALSE(d.Modified);

    const DocumentSettings& s = d.settings;
    EXPECT_EQ(s.Precision, 5.0);
    EXPECT_EQ(s.Dash, 5.0);
    EXPECT_EQ(s.Dot, 2.0);
    EXPECT_EQ(s.Space, 2.0);
    EXPECT_TRUE(s.SnapPlot);
    EXPECT_FALSE(s.SnapText);
    EXPECT_TRUE(s.SnapShape);
    EXPECT_TRUE(s.SnapPicture);
    EXPECT_TRUE(s.PlotDataOnTop);
    EXPECT_EQ(s.BorderPen, (TPen{4, 0x000000, psSolid}));
    EXPECT_EQ(s.AxesPen, (TPen{4, 0x000000, psSolid}));
    // Grid and half-grid pens share a colour and differ only in width, 4 against 2.
    EXPECT_EQ(s.GridPen, (TPen{4, 0x808000, psSolid}));
    EXPECT_EQ(s.HalfGridPen, (TPen{2, 0x808000, psSolid}));
    EXPECT_EQ(s.MinorGridPen, (TPen{1, 0xC0C0C0, psSolid}));
    EXPECT_EQ(s.DefaultTextFont.Name, "Arial");
    EXPECT_EQ(s.DefaultTextFont.Size, 10.0);
}

TEST(TPlotPage, DefaultsAndCopy) {
    TPlotPage src(QStringLiteral("Results"));
    EXPECT_FALSE(src.L);
    EXPECT_FALSE(src.T);
    EXPECT_TRUE(src.R);
    EXPECT_TRUE(src.B);
    EXPECT_EQ(src.PageExtents, 0);
    src.Orientation = 1;
    src.XMin = 10;
    src.YMax = 200;
    src.L = true;
    src.PageExtents = 1;
    src.CursorPlot = 0;
    src.Rotate = true;
    src.SavedView = ViewWindow{1, 2, 3, 4};
    src.Texts.append(TTextBox{});
    src.Plots.append(TPlotBox{});

    TPlotPage dst;
    // Rotate differs from the source's true here so that the check below can tell whether
    // assignFrom carried it over.
    dst.Rotate = false;
    dst.assignFrom(src);
    EXPECT_EQ(dst.Name, "Results");
    EXPECT_EQ(dst.Orientation, 1);
    EXPECT_EQ(dst.XMin, 10);
    EXPECT_EQ(dst.YMax, 200);
    EXPECT_TRUE(dst.L);
    EXPECT_EQ(dst.PageExtents, 1);
    EXPECT_EQ(dst.CursorPlot, 0);
    EXPECT_EQ(dst.SavedView, (ViewWindow{1, 2, 3, 4}));
    EXPECT_FALSE(dst.Rotate) << "a page copy keeps its own Rotate";

    // The copy shares nothing the source can see: editing it leaves the source alone.
    dst.Texts[0].Plot = 0;
    dst.Plots[0].Visible = false;
    EXPECT_EQ(src.Texts[0].Plot, -1);
    EXPECT_TRUE(src.Plots[0].Visible);
}
