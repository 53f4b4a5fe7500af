// Finished graphs with data, laid out and drawn through the page renderer on the printer
// path of a 150 dpi virtual printer, compared with the pictures in tests/golden. Run with
// CORVIX_UPDATE_GOLDEN=1 (make update-golden) to rewrite them after a deliberate change, and
// look at them before committing.
#include "data/CurveFit.h"
#include "plot/Golden.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace corvix;

namespace {

constexpr int kDpi = 150;
// A pixel differs when a channel is off by more than this (text is antialiased, lines are
// not).
constexpr int kChannelTolerance = 40;
// At most this share of the pixels may differ: a few glyph edges.
constexpr double kPixelShare = 0.0005;

QImage renderPage(Document& doc) {
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return golden::renderPrintable(doc, kDpi);
}

QString num(double v) {
    return QString::number(v, 'g', 10);
}

TPlotBox fixedPlot(const TFont& font) {
    TPlotBox p(font);
    p.Name = QStringLiteral("Plot 1");
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    return p;
}

TDataArray seriesColumn(const QString& name, const QStringList& cells) {
    TDataArray s;
    s.Role = roleSeries;
    s.Name = name;
    s.setCells(cells);
    s.Plots.append(TPlotRef(0, 0));
    return s;
}

TDataArray plainColumn(int role, const QStringList& cells) {
    TDataArray c;
    c.Role = role;
    c.setCells(cells);
    return c;
}

} // namespace

// Three series (solid with circles, dash-dot with filled boxes, points only with a
// quadratic fit through them) and a legend at the top right.
TEST(golden, SeriesGraphWithFitAndLegend) {
    Document doc = CreateData();
    TPlotBox p = fixedPlot(doc.settings.DefaultTextFont);
    p.XMin = 0;
    p.XMax = 10;
    p.XInc = 2;
    p.YMin = -2;
    p.YMax = 6;
    p.YInc = 2;
    p.XDiv = 4;
    p.YDiv = 4;
    p.XCross = -2;
    p.Width = 150;
    p.Height = 100;
    p.setOrigin(35, 140);
    p.SetScale();
    p.LegendPos = 3;
    p.XTitle.Text = QStringLiteral("Time t [s]");
    p.YTitle.Text = QStringLiteral("Signal U<d>out<> [V]");
    doc.pages()[0].Plots.append(p);

    QStringList x, a, b, c;
    for (int i = 0; i <= 20; ++i) {
        const double t = i * 0.5;
        x << num(t);
        a << num(2 + 1.5 * std::sin(t));
        b << num(1 + 0.3 * t - 0.8 * std::cos(1.3 * t));
        // Quadratic with a little deterministic scatter.
        c << num(0.06 * (t - 5) * (t - 5) - 1.2 + 0.25 * std::sin(7.3 * t));
    }
    TPlotData set;
    set.Name = QStringLiteral("Run 7");
    set.Columns.append(plainColumn(roleNone, x));
    TDataArray s1 = seriesColumn(QStringLiteral("sin response"), a);
    s1.LinePen = TPen{4, rgb(200, 0, 0), psSolid};
    s1.SymbolPen = TPen{3, rgb(200, 0, 0), psSolid};
    s1.Symbol = 5;
    s1.Size = 2.0;
    TDataArray s2 = seriesColumn(QStringLiteral("drift"), b);
    s2.LinePen = TPen{3, rgb(0, 0, 180), psDashDot};
    s2.SymbolPen = TPen{2, rgb(0, 0, 180), psSolid};
    s2.Symbol = 4;
    s2.FillSymbol = true;
    s2.FillColor = rgb(120, 160, 255);
    s2.Size = 1.8;
    TDataArray s3 = seriesColumn(QStringLiteral("quadratic fit"), c);
    s3.LinePen = TPen{5, rgb(0, 130, 0), psSolid};
    s3.SymbolPen = TPen{3, rgb(0, 130, 0), psSolid};
    s3.Symbol = 6;
    s3.Size = 2.2;
    s3.Fit = FitPolynomial;
    s3.Order = 2;
    set.Columns << s1 << s2 << s3;
    ASSERT_EQ(ComputeFits(set), QString());
    doc.plotDatas().append(set);

    golden::compare(renderPage(doc), QStringLiteral("series_graph.png"), kChannelTolerance,
                    kPixelShare);
}

// A polar plot with a three-leaf rose drawn as a spline through 24 points and a few
// marked points, one of them beyond the rim (clipped to the square around it).
TEST(golden, PolarPlotWithData) {
    Document doc = CreateData();
    TPlotBox p = fixedPlot(doc.settings.DefaultTextFont);
    p.ApplyPreset(presetPolar);
    p.ShowAxisTics = true;
    p.XMin = 0;
    p.XMax = 360;
    p.XInc = 30;
    p.YMin = 0;
    p.YMax = 10;
    p.YInc = 2;
    p.Height = 60;
    p.setOrigin(100, 120);
    p.SetScale();
    p.LegendPos = 3;
    p.YTitle.Text = QStringLiteral("r");
    doc.pages()[0].Plots.append(p);

    QStringList th, r;
    for (int i = 0; i <= 24; ++i) {
        const double deg = i * 15.0;
        th << num(deg);
        r << num(6 + 3 * std::cos(3 * deg * std::numbers::pi / 180));
    }
    TPlotData rose;
    rose.Name = QStringLiteral("Rose");
    rose.Columns.append(plainColumn(roleNone, th));
    TDataArray s = seriesColumn(QStringLiteral("r = 6 + 3 cos 3<s>q<>"), r);
    s.LinePen = TPen{4, rgb(160, 0, 160), psSolid};
    s.Fit = FitParametricSpline;
    s.Order = 4;
    rose.Columns.append(s);
    ASSERT_EQ(ComputeFits(rose), QString());
    doc.plotDatas().append(rose);

    TPlotData marks;
    marks.Name = QStringLiteral("Marks");
    marks.Columns.append(plainColumn(roleNone, {"20", "100", "200", "300", "45"}));
    TDataArray m = seriesColumn(QStringLiteral("measured"), {"4", "7.5", "2", "9", "12"});
    m.LinePen = TPen{2, rgb(0, 100, 0), psDot};
    m.Symbol = 16;
    m.Size = 3;
    m.SymbolPen = TPen{3, rgb(0, 100, 0), psSolid};
    m.FillSymbol = true;
    m.FillColor = rgb(180, 255, 180);
    marks.Columns.append(m);
    doc.plotDatas().append(marks);

    golden::compare(renderPage(doc), QStringLiteral("series_polar.png"), kChannelTolerance,
                    kPixelShare);
}

// A filled area under a curve with point labels around it, a label line in the symbol
// colour and a rich-text label, over a grid drawn below the data.
TEST(golden, FilledAreaWithLabels) {
    Document doc = CreateData();
    TPlotBox p = fixedPlot(doc.settings.DefaultTextFont);
    p.ApplyPreset(presetGrid);
    p.XMin = 0;
    p.XMax = 8;
    p.XInc = 1;
    p.YMin = 0;
    p.YMax = 5;
    p.YInc = 1;
    p.Width = 160;
    p.Height = 100;
    p.setOrigin(25, 150);
    p.SetScale();
    p.ShowLegend = false;
    p.XTitle.Text = QStringLiteral("Channel");
    p.YTitle.Text = QStringLiteral("Counts [10<u>3<>]");
    doc.pages()[0].Plots.append(p);

    TPlotData set;
    set.Name = QStringLiteral("Spectrum");
    QStringList x, y, labels;
    const double ys[] = {0.4, 0.9, 2.1, 4.2, 3.1, 1.6, 2.8, 1.2, 0.5};
    for (int i = 0; i <= 8; ++i) {
        x << num(i);
        y << num(ys[i]);
        labels << QString();
    }
    labels[3] = QStringLiteral("peak K<s>a<>");
    labels[6] = QStringLiteral("second");
    labels[1] = QStringLiteral("onset");
    labels[7] = QStringLiteral("tail");
    set.Columns.append(plainColumn(roleNone, x));
    set.Columns.append(plainColumn(roleLabels, labels));
    TDataArray s = seriesColumn(QStringLiteral("counts"), y);
    s.LinePen = TPen{4, rgb(0, 60, 160), psSolid};
    s.FillArea = true;
    s.FillAreaColor = rgb(190, 215, 255);
    s.Symbol = 8;
    s.Size = 2.0;
    s.SymbolPen = TPen{3, rgb(200, 80, 0), psSolid};
    s.LabelLinePen = TPen{2, clBlack, psSolid};
    s.SymbolColor = true; // the label lines take the symbol colour
    s.Position = 2;       // above
    s.LabelOffset = 6;
    s.Transparent = false;
    set.Columns.append(s);
    doc.plotDatas().append(set);

    golden::compare(renderPage(doc), QStringLiteral("series_fill_labels.png"), kChannelTolerance,
                    kPixelShare);
}
