// Automatic placement of the axis titles, done by the layout step before drawing.
#include "base/Units.h"
#include "plot/PageLayout.h"
#include "plot/Ticks.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

const double kPpm = pxPerMm(600);
const TFont kDefault{QStringLiteral("Arial"), 0, 10, clBlack};

Measurer measurer() {
    Measurer m(600, 600);
    m.setFont(printerFont(kDefault, 600));
    return m;
}

double tenth(double v) {
    return std::nearbyint(v * 10) / 10;
}

} // namespace

TEST(TitleLayout, XTitleBelowOrAboveTheFrame) {
    const Measurer m = measurer();
    TPlotBox p(kDefault);
    p.XTitle.Text = QStringLiteral("Time<d>1<> [s]\r\nsecond line");
    p.XTitle.Font.Size = 12;
    p.XOff = 2;
    AutoPositionXTitle(p, m, kPpm, kDefault);
    const int w = std::max(m.textWidth(QStringLiteral("Time<d>1<> [s]")),
                           m.textWidth(QStringLiteral("second line")));
    EXPECT_EQ(m.font().height, -83);
    EXPECT_DOUBLE_EQ(p.XTitle.XOrig, tenth(80 - w / (2 * kPpm)));
    // One default-font line, the tick size and the offset below the axis: 3.53 + 3 + 2.
    EXPECT_DOUBLE_EQ(p.XTitle.YOrig, 8.5);
    EXPECT_EQ(p.XTitle.TitleKind, 1);

    // Above: −Height − tick − offset − (default line + two 12-point lines); a negative offset
    // counts as none.
    p.XLabels = 1;
    p.XOff = -5;
    AutoPositionXTitle(p, m, kPpm, kDefault);
    EXPECT_DOUBLE_EQ(p.XTitle.YOrig, tenth(-200 - 3 - (10 / 72.0 + 2 * 12 / 72.0) * 25.4));
    EXPECT_DOUBLE_EQ(p.XTitle.YOrig, -215); // −214.994

    // A negative tick size counts as none too.
    p.XLabels = 0;
    p.XOff = 0;
    p.TickSize = -3;
    AutoPositionXTitle(p, m, kPpm, kDefault);
    EXPECT_DOUBLE_EQ(p.XTitle.YOrig, 3.5);
}

TEST(TitleLayout, PolarXTitleIsEmptied) {
    TPlotBox p(kDefault);
    p.ApplyPreset(presetPolar);
    p.XTitle.XOrig = 12;
    AutoPositionXTitle(p, measurer(), kPpm, kDefault);
    EXPECT_TRUE(p.XTitle.Text.isEmpty());
    EXPECT_EQ(p.XTitle.XOrig, 0);
    EXPECT_EQ(p.XTitle.YOrig, 0);
}

TEST(TitleLayout, YTitleBesideTheLabels) {
    const Measurer m = measurer();
    TPlotBox p(kDefault);
    p.YTitle.Text = QStringLiteral("Speed");
    p.YOff = 1;
    AutoPositionYTitle(p, m, kPpm);
    EXPECT_EQ(p.YTitle.Angle, 90);
    EXPECT_EQ(p.YTitle.TitleKind, 2);
    // The wider of the first and last labels ("0", "10").
    const double W = std::max(m.textWidth("0"), m.textWidth("10")) / kPpm;
    const double h = m.textWidth(QStringLiteral("Speed"));
    EXPECT_DOUBLE_EQ(p.YTitle.XOrig, tenth(-1 - 3 - 10 * 25.4 / 72 - W));
    EXPECT_DOUBLE_EQ(p.YTitle.YOrig, tenth(h / (2 * kPpm) - 100));
    p.YLabels = 1;
    AutoPositionYTitle(p, m, kPpm);
    EXPECT_DOUBLE_EQ(p.YTitle.XOrig, tenth(160 + 1 + 3 + W));
}

TEST(TitleLayout, LayoutPageIsIdempotentAndSkipsWhatItShould) {
    Document doc = CreateData();
    doc.settings.DefaultTextFont.Size = 12;
    TPlotBox shown;
    TPlotBox fixed;
    fixed.AutoPosX = fixed.AutoPosY = false;
    fixed.XTitle.XOrig = 42;
    TPlotBox hidden;
    hidden.Visible = false;
    TPlotBox ownFont;
    ownFont.XTitle.DefaultFont = false;
    ownFont.XTitle.Font.Size = 20;
    doc.pages()[0].Plots = {shown, fixed, hidden, ownFont};

    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    EXPECT_EQ(m.font().height, -100); // the default font at the printer's size
    const QList<TPlotBox>& plots = doc.pages()[0].Plots;
    EXPECT_EQ(plots[0].YTitle.Angle, 90);
    EXPECT_EQ(plots[0].XTitle.Font.Size, 12); // titles on the default font take it
    EXPECT_DOUBLE_EQ(plots[0].XTitle.YOrig, tenth(12 * 25.4 / 72 + 3));
    EXPECT_EQ(plots[1].XTitle.XOrig, 42);
    EXPECT_EQ(plots[1].YTitle.Angle, 0);
    EXPECT_EQ(plots[2], hidden);
    EXPECT_EQ(plots[3].XTitle.Font.Size, 20);

    const Document once = doc;
    layoutPage(doc, 0, m);
    EXPECT_EQ(doc.content, once.content);
    // Nothing changed, nothing copied: the pages stay shared with an undo snapshot.
    EXPECT_TRUE(doc.content.Pages.isSharedWith(once.content.Pages));
    layoutPage(doc, 5, m); // no such page
    layoutPage(doc, -1, m);
    EXPECT_EQ(doc.content, once.content);
}
