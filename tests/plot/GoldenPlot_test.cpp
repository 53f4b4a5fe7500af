// Whole pages with plots built in code, drawn through the page renderer on the printer path
// of a 150 dpi virtual printer and compared with the pictures in tests/golden. Run with
// CORVIX_UPDATE_GOLDEN=1 (make update-golden) to rewrite them after a deliberate change,
// and look at them before committing.
#include "plot/Golden.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "ports/Ports.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

constexpr int kDpi = 150;

// A pixel counts as different when a channel is off by more than this (text is
// antialiased, lines are not).
constexpr int kChannelTolerance = 40;
// At most this share of the pixels may differ: a few glyph edges, never a missing title.
constexpr double kPixelShare = 0.0001;

QImage renderPage(Document& doc) {
    // Titles are placed for the program's printer, as the app does before drawing.
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return golden::renderPrintable(doc, kDpi);
}

void compareWithGolden(const QImage& img, const QString& name) {
    golden::compare(img, name, kChannelTolerance, kPixelShare);
}

} // namespace

// An empty Cartesian plot with titles: minor grid, grid with half lines, X axis crossing the
// middle of a −1..1 Y range, labels with two decimals, border.
TEST(golden, PlotCartesian) {
    Document doc = golden::cartesianPlotPage();
    compareWithGolden(renderPage(doc), QStringLiteral("plot_cartesian.png"));
}

// A polar plot: full circle by 30 degrees, radius 0..10 by 2, rings with half rings,
// spokes with half spokes, the radial axis along all four directions.
TEST(golden, PlotPolar) {
    Document doc = CreateData();
    TPlotBox p(doc.settings.DefaultTextFont);
    p.Name = QStringLiteral("Plot 1");
    p.ApplyPreset(presetPolar);
    p.ShowAxisTics = true;
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 360;
    p.XInc = 30;
    p.YMin = 0;
    p.YMax = 10;
    p.YInc = 2;
    p.Height = 70;
    p.setOrigin(100, 140);
    p.SetScale();
    p.YTitle.Text = QStringLiteral("r");
    doc.pages()[0].Plots.append(p);
    compareWithGolden(renderPage(doc), QStringLiteral("plot_polar.png"));
}
