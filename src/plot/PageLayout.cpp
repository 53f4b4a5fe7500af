/*
 * Lays out one page before it is drawn: layoutPage runs the title, legend, label-pen and text-box
 * steps, then checks the shapes' plot attachments. Text is measured on a Measurer at its dpi, and
 * its current font is shared state: each step sets the font before measuring, and layoutLegends
 * leaves the default text font on it. Plot steps work on a copy of each visible plot and store the
 * copy back only when it differs.
 */
#include "plot/PageLayout.h"

#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/RichText.h"
#include "plot/ShapeDrawing.h"
#include "plot/TextBoxDrawing.h"
#include "plot/Ticks.h"
#include <algorithm>
#include <utility>

namespace corvix {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

// Width in pixels of the widest line of a multi-line text, in the Measurer's current font; 0 when
// there are no lines.
int widestLine(const Measurer& m, const QString& text) {
    int widest = 0;
    for (const QString& line : splitLines(text))
        widest = std::max(widest, m.textWidth(line));
    return widest;
}

double tenthMm(double v) {
    // Rounds to a tenth of a millimetre: 12.34 becomes 12.3.
    return roundEven(v * 10.0) / 10.0;
}

// A negative tick size or offset counts as 0, so it never brings a title closer to the plot.
double notNegative(double v) {
    return v < 0 ? 0.0 : v;
}

void layoutPlotTitles(Document& doc, int page, Measurer& measurer) {
    const TFont& def = doc.settings.DefaultTextFont;
    // Titles are measured in the default text font, which is set here once for every plot on the
    // page.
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

// True when series `j` of `set` would write at least one label: a point (numbers in both
// its X and its series cell) whose label cell is not empty. Stops at the first.
bool drawsLabel(const TPlotData& set, int j) {
    const int lc = set.labelColumnFor(j);
    // No label column, or an X column index outside the list, means no label.
    if (lc < 0 || set.XColumn < 0 || set.XColumn >= set.Columns.size())
        return false;
    const TDataArray& xs = set.Columns.at(set.XColumn);
    const TDataArray& ys = set.Columns.at(j);
    const TDataArray& ls = set.Columns.at(lc);
    // Only rows present in all three columns are checked.
    const qsizetype rows = std::min({xs.cellCount(), ys.cellCount(), ls.cellCount()});
    for (qsizetype r = 0; r < rows; ++r)
        if (!ls.cellUtf8(r).empty() && xs.isNumber(r) && ys.isNumber(r))
            return true;
    return false;
}

} // namespace

CanvasFont printerFont(const TFont& font, int dpiY) {
    CanvasFont f;
    f.face = font.Name;
    // 12 pt at 600 dpi gives a height of −(12 × 600 / 72) = −100.
    f.height = -roundEven(font.Size * dpiY / kPointsPerInch);
    f.style = font.Style;
    f.color = font.Color;
    return f;
}

void AutoPositionXTitle(TPlotBox& plot, const Measurer& measurer, double pxPerMmX,
                        const TFont& defaultFont) {
    TTextBox& title = plot.XTitle;
    // A polar plot gets no X title: the title is cleared and moved to the origin, and its
    // TitleKind is left as it was.
    if (plot.isPolar()) {
        title.XOrig = 0;
        title.YOrig = 0;
        title.Text.clear();
        return;
    }
    title.TitleKind = 1;
    const int w = widestLine(measurer, title.Text);
    // The title is centred on the plot: with Width 100 mm, a 400-pixel text and 20 px/mm, x = 50 −
    // 400 / 40 = 40 mm.
    const double x = plot.Width / 2 - w / (2 * pxPerMmX);
    const double t = notNegative(plot.TickSize);
    const double o = notNegative(plot.XOff);
    const double L = defaultFont.Size;
    double y;
    // For XLabels other than 1 the title goes below the plot by one default-font line, the tick
    // and the offset: 12 pt is 4.23 mm, and with tick 2 and offset 1 that makes 7.2. For 1 it goes
    // above the top edge at −Height by those clearances plus one title-font line per title line.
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
    // Turned by 90 degrees, the title's widest line is its vertical extent h.
    const int h = widestLine(measurer, title.Text);
    // The label column's width is estimated from the labels at YMin and YMax.
    const int labelW = std::max(measurer.textWidth(FormatLabel(plot.YMin, plot.YInc, plot.YMin)),
                                measurer.textWidth(FormatLabel(plot.YMin, plot.YInc, plot.YMax)));
    const double W = labelW / pxPerMmX;
    const double t = notNegative(plot.TickSize);
    const double o = notNegative(plot.YOff);
    const int n = LineCount(title.Text);
    double x;
    // YLabels other than 1 put the title left of the plot, past the offset, the tick, one line per
    // title line and the label width; 1 puts it right of the right edge.
    if (plot.YLabels != 1)
        x = -o - t - n * title.Font.Size * kMmPerInch / kPointsPerInch - W;
    else
        x = plot.Width + o + t + W;
    // Rotated text runs upward from its origin, so the origin goes half the text length below the
    // plot's middle at −Height/2.
    const double y = h / (2 * pxPerMmX) - plot.Height / 2;
    title.XOrig = tenthMm(x);
    title.YOrig = tenthMm(y);
}

void SizeLegend(TPlotBox& plot, const QList<LegendEntry>& entries, const Measurer& measurer,
                const DashLengths& dash) {
    const double ppmX = pxPerMm(measurer.dpiX()), ppmY = pxPerMm(measurer.dpiY());
    const double m = 2 * ppmY; // across as well as down
    // Sized for the sample line it is drawn with: measured with the shorter one, every
    // entry's text would run into the legend's right border.
    const double S = legendSampleLength(dash, true) * ppmX;
    // Mirrors DrawLegend: x0 is where the current column's text starts and y is the next row's
    // top; a new column starts after the widest text end so far.
    double x0 = 2 * m + S, width = 2 * m, height = 0, y = m;
    int row = 1;
    for (const LegendEntry& e : entries) {
        if (row > plot.Rows) {
            x0 = 2 * m + width + S;
            row = 1;
            y = m;
        }
        const double h =
            std::max(static_cast<double>(measurer.textHeight(e.text)), e.series->Size * ppmY);
        // With 20 px/mm both ways, the 10 mm sample and a symbol no taller than the text, one 300
        // × 50 pixel entry gives width 300 + 280 + 40 = 620 and height 40 + 50 + 40 = 130, stored
        // as 31.0 × 6.5 mm.
        height = std::max(height, y + h + m);
        width = std::max(width, measurer.textWidth(e.text) + x0 + m);
        y += 1.5 * h;
        ++row;
    }
    plot.LegendWidth = tenthMm(width / ppmX);
    plot.LegendHeight = tenthMm(height / ppmY);
}

void PlaceLegend(TPlotBox& plot, const QList<LegendEntry>& entries, Measurer& measurer,
                 const DashLengths& dash) {
    measurer.setFont(printerFont(plot.LegendFont, measurer.dpiY()));
    if (plot.SizeLegend)
        SizeLegend(plot, entries, measurer, dash);
    // LegendPos is read as a 3 × 3 grid: 2, 5 and 8 are centred across and 3, 6 and 9
    // right-aligned; 4 to 6 are middle and 7 to 9 bottom down; any other value means left or top.
    // On a 100 × 80 mm plot, a 30 × 20 mm legend at 9 gets LegendX 70 and LegendY −20.
    switch (plot.LegendPos) {
    case 2:
    case 5:
    case 8:
        plot.LegendX = plot.Width / 2 - plot.LegendWidth / 2;
        break;
    case 3:
    case 6:
    case 9:
        plot.LegendX = plot.Width - plot.LegendWidth;
        break;
    default:
        plot.LegendX = 0;
        break;
    }
    switch (plot.LegendPos) {
    case 4:
    case 5:
    case 6:
        plot.LegendY = -plot.Height / 2 - plot.LegendHeight / 2;
        break;
    case 7:
    case 8:
    case 9:
        plot.LegendY = -plot.LegendHeight;
        break;
    default:
        plot.LegendY = -plot.Height;
        break;
    }
}

void layoutLegends(Document& doc, int page, Measurer& measurer) {
    const TFont& def = doc.settings.DefaultTextFont;
    const DashLengths dash{doc.settings.Dash, doc.settings.Dot, doc.settings.Space};
    const Document& cdoc = doc;
    const QList<TPlotBox>& plots = cdoc.pages().at(page).Plots;
    for (qsizetype i = 0; i < plots.size(); ++i) {
        const TPlotBox& plot = plots.at(i);
        // A hidden plot keeps every setting until it is shown again, and is laid out then.
        if (!plot.Visible)
            continue;
        TPlotBox laid = plot;
        const QList<LegendEntry> entries = legendEntries(cdoc, page, static_cast<int>(i));
        // A hidden legend is still placed, in its own font. A shown one first takes the default
        // font when DefaultFont is set, then is placed when PosLegend is set, or only sized when
        // SizeLegend is set.
        if (!laid.ShowLegend) {
            PlaceLegend(laid, entries, measurer, dash);
        } else {
            if (laid.DefaultFont && !(laid.LegendFont == def))
                laid.LegendFont = def;
            measurer.setFont(printerFont(laid.LegendFont, measurer.dpiY()));
            if (laid.PosLegend)
                PlaceLegend(laid, entries, measurer, dash);
            else if (laid.SizeLegend)
                SizeLegend(laid, entries, measurer, dash);
        }
        // Only what changed is written: an unchanged page stays shared with the snapshots.
        if (!(laid == plot))
            doc.pages()[page].Plots[i] = laid;
    }
    // The measurer ends on the default text font for whatever measures next.
    measurer.setFont(printerFont(def, measurer.dpiY()));
}

// A visible data set's series with SymbolColor set, shown in a visible plot of this page and
// writing at least one label, gets its label line recoloured to its symbol pen's colour; series
// whose colours already match are not written.
void layoutLabelPens(Document& doc, int page) {
    const Document& cdoc = doc;
    const QList<TPlotBox>& plots = cdoc.pages().at(page).Plots;
    for (qsizetype k = 0; k < cdoc.plotDatas().size(); ++k) {
        const TPlotData& set = cdoc.plotDatas().at(k);
        if (!set.Visible)
            continue;
        for (int j = 0; j < set.Columns.size(); ++j) {
            const TDataArray& s = set.Columns.at(j);
            if (!set.isSeries(j) || !s.SymbolColor || s.LabelLinePen.Color == s.SymbolPen.Color)
                continue;
            bool shown = false;
            // Stops at the first visible plot that shows the series.
            for (qsizetype i = 0; i < plots.size() && !shown; ++i)
                shown = plots.at(i).Visible && s.IsInPlot(page, static_cast<int>(i));
            if (shown && drawsLabel(set, j)) {
                const TColor color = s.SymbolPen.Color;
                doc.plotDatas()[k].Columns[j].LabelLinePen.Color = color;
            }
        }
    }
}

void layoutPage(Document& doc, int page, Measurer& measurer) {
    // A page index out of range does nothing.
    if (page < 0 || page >= doc.pages().size())
        return;
    layoutPlotTitles(doc, page, measurer);
    layoutLegends(doc, page, measurer);
    layoutLabelPens(doc, page);
    layoutTextBoxes(doc, page);
    // Only a page with a stale attachment is written: the rest stays shared with the undo
    // snapshots.
    const TPlotPage& shown = std::as_const(doc.pages()).at(page);
    const qsizetype plots = shown.Plots.size();
    for (const TGShape& s : shown.Shapes)
        if (s.Plot < -1 || s.Plot >= plots) {
            repairShapeAttachments(doc.pages()[page]);
            break;
        }
}

} // namespace corvix
