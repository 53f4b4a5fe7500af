#include "plot/PageLayout.h"

#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/RichText.h"
#include "plot/TextBoxDrawing.h"
#include "plot/Ticks.h"
#include <algorithm>
#include <utility>

namespace corvix {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

int widestLine(const Measurer& m, const QString& text) {
    int widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, m.textWidth(line));
    return widest;
}

double tenthMm(double v) {
    return roundEven(v * 10.0) / 10.0;
}

double notNegative(double v) {
    return v < 0 ? 0.0 : v;
}

void layoutPlotTitles(Document& doc, int page, Measurer& measurer) {
    const TFont& def = doc.settings.DefaultTextFont;
    measurer.setFont(printerFont(def, measurer.dpiY()));
    const double ppmX = pxPerMm(measurer.dpiX());
    const QList<TPlotBox>& plots = std::as_const(doc.pages()).at(page).Plots;
    for (qsizetype i = 0; i < plots.size(); ++i) {
        const TPlotBox& plot = plots.at(i);
        if (!plot.Visible)
            continue;
        // Work on a copy and write back only what changed: an unchanged page stays shared
        // with the undo snapshots.
        TPlotBox laid = plot;
        // The titles drawn with the default font take it now, as drawing would.
        for (TTextBox* t : {&laid.XTitle, &laid.YTitle})
            if (t->DefaultFont && !(t->Font == def))
                t->Font = def;
        if (laid.AutoPosX)
            AutoPositionXTitle(laid, measurer, ppmX, def);
        if (laid.AutoPosY)
            AutoPositionYTitle(laid, measurer, ppmX);
        if (!(laid == plot))
            doc.pages()[page].Plots[i] = laid;
    }
}

} // namespace

CanvasFont printerFont(const TFont& font, int dpiY) {
    CanvasFont f;
    f.face = font.Name;
    f.height = -roundEven(font.Size * dpiY / kPointsPerInch);
    f.style = font.Style;
    f.color = font.Color;
    return f;
}

void AutoPositionXTitle(TPlotBox& plot, const Measurer& measurer, double pxPerMmX,
                        const TFont& defaultFont) {
    TTextBox& title = plot.XTitle;
    if (plot.isPolar()) {
        title.XOrig = 0;
        title.YOrig = 0;
        title.Text.clear();
        return;
    }
    title.TitleKind = 1;
    const int w = widestLine(measurer, title.Text);
    const double x = plot.Width / 2 - w / (2 * pxPerMmX);
    const double t = notNegative(plot.TickSize);
    const double o = notNegative(plot.XOff);
    const double L = defaultFont.Size;
    double y;
    if (plot.XLabels != 1) {
        y = L * kMmPerInch / kPointsPerInch + t + o;
    } else {
        const int n = LineCount(title.Text);
        y = -plot.Height - t - o -
            (L / kPointsPerInch + n * title.Font.Size / kPointsPerInch) * kMmPerInch;
    }
    title.XOrig = tenthMm(x);
    title.YOrig = tenthMm(y);
}

void AutoPositionYTitle(TPlotBox& plot, const Measurer& measurer, double pxPerMmX) {
    TTextBox& title = plot.YTitle;
    title.TitleKind = 2;
    title.Angle = 90;
    const int h = widestLine(measurer, title.Text);
    const int labelW = std::max(measurer.textWidth(FormatLabel(plot.YMin, plot.YInc, plot.YMin)),
                                measurer.textWidth(FormatLabel(plot.YMin, plot.YInc, plot.YMax)));
    const double W = labelW / pxPerMmX;
    const double t = notNegative(plot.TickSize);
    const double o = notNegative(plot.YOff);
    const int n = LineCount(title.Text);
    double x;
    if (plot.YLabels != 1)
        x = -o - t - n * title.Font.Size * kMmPerInch / kPointsPerInch - W;
    else
        x = plot.Width + o + t + W;
    const double y = h / (2 * pxPerMmX) - plot.Height / 2;
    title.XOrig = tenthMm(x);
    title.YOrig = tenthMm(y);
}

void layoutPage(Document& doc, int page, Measurer& measurer) {
    if (page < 0 || page >= doc.pages().size())
        return;
    layoutPlotTitles(doc, page, measurer);
    layoutTextBoxes(doc, page);
}

} // namespace corvix
