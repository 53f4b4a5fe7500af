/*
 * Turns a plot's settings into a drawn legend. legendEntries collects the series a plot lists,
 * DrawPlotLegend picks the font and turns the plot's legend offset into a device point, and
 * DrawLegend draws the box and fills it column by column. The box size comes from the LegendWidth
 * and LegendHeight stored by layout, and rows and columns advance in the same steps SizeLegend
 * measures with.
 */
#include "plot/LegendDrawing.h"

#include "base/Rounding.h"
#include "plot/FrameDrawing.h"
#include <algorithm>

namespace corvix {

namespace {

constexpr double kMarginMm = 2.0;
constexpr double kMinSampleMm = 10.0;
constexpr double kMaxSampleMm = 50.0;

CanvasPen devicePen(const TPen& pen, const OutputContext& ctx) {
    return CanvasPen{ctx.penWidth(pen.Width), pen.Color, pen.Style, PenMode::Copy};
}

} // namespace

QList<LegendEntry> legendEntries(const Document& doc, int pageIndex, int plotIndex) {
    QList<LegendEntry> out;
    for (const TPlotData& set : doc.plotDatas()) {
        if (!set.Visible)
            continue;
        for (int j = 0; j < set.Columns.size(); ++j) {
            const TDataArray& s = set.Columns.at(j);
            // Skips columns that are not series, series kept out of the legend, and series this
            // plot does not show.
            if (!set.isSeries(j) || !s.InLegend || !s.IsInPlot(pageIndex, plotIndex))
                continue;
            out.append(LegendEntry{&s, s.UseDataSetName ? set.Name : s.Name});
        }
    }
    return out;
}

double legendSampleLength(const DashLengths& dash, bool drawing) {
    // Negative lengths count as none, as the dash engine takes them.
    const double d = std::max(0.0, dash.Dash), t = std::max(0.0, dash.Dot);
    const double s = std::max(0.0, dash.Space);
    // Dash 4, Dot 1, Space 2: the candidates are 10, 10, 4 and 7, plus a fourth of 12 when drawing
    // (10 when sizing), so 12 mm; a Dash of 30 gives 62, capped at 50.
    const double fourth = d + 2 * t + (drawing ? 3 : 2) * s;
    const double longest = std::max({kMinSampleMm, 2 * d + s, 2 * t + s, d + s + t, fourth});
    // max() keeps 10 mm when a length is not a number.
    return std::min(longest, kMaxSampleMm);
}

DeviceRect DrawLegend(Canvas& canvas, const TPlotBox& plot, const QList<LegendEntry>& entries,
                      int x, int y, double ppm, const DocumentSettings& settings,
                      const OutputContext& ctx) {
    const DashLengths dash{settings.Dash, settings.Dot, settings.Space};
    const double m = kMarginMm * ppm;
    const double S = legendSampleLength(dash, true) * ppm;
    // The stored size in millimetres times ppm, rounded: drawing uses the size that layout stored
    // rather than measuring one here.
    const DeviceRect box{x, y, x + roundEven(plot.LegendWidth * ppm),
                         y + roundEven(plot.LegendHeight * ppm)};
    canvas.setPen(devicePen(settings.BorderPen, ctx));
    // A bordered box is outlined with an empty brush; an unbordered one is only filled, with the
    // colour of a default CanvasBrush.
    if (plot.Border) {
        canvas.setBrush(CanvasBrush{});
        canvas.rectangle(box.left, box.top, box.right, box.bottom);
    } else {
        canvas.fillRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                        CanvasBrush{}.color);
    }
    // The first column's sample starts one margin in and its text two margins plus the sample in;
    // right tracks the rightmost text end for the next column.
    double lineX = x + m, textX = x + 2 * m + S, top = y + m, right = x;
    int row = 1;
    for (const LegendEntry& e : entries) {
        const TDataArray& s = *e.series;
        // After Rows entries a new column starts one margin right of the widest entry so far, back
        // at the top margin.
        if (row > plot.Rows) {
            top = y + m;
            lineX = right + m;
            textX = right + 2 * m + S;
            row = 1;
        }
        const int th = canvas.textHeight(e.text);
        // A row is as tall as the larger of its text and its symbol (Size mm × ppm); sample and
        // symbol sit at its centre c, and the text's top sits th/2 above c.
        const double h = std::max(static_cast<double>(th), ppm * s.Size);
        const double c = top + h / 2;
        const int cy = roundEven(c);
        canvas.setPen(devicePen(s.LinePen, ctx));
        StyledLine(canvas, QPoint(roundEven(lineX), cy), QPoint(roundEven(lineX + S), cy),
                   ctx.dashScale(), dash);
        canvas.setPen(devicePen(s.SymbolPen, ctx));
        DrawSymbol(canvas, roundEven(lineX + S / 2), cy, s.FillColor, false, s.FillSymbol,
                   roundEven(ppm * s.Size / 2), s.Symbol);
        DrawRichText(canvas, roundEven(textX), roundEven(c - th / 2.0), e.text, 0);
        right = std::max(right, canvas.textWidth(e.text) + textX + m);
        // The next row's top is half a row down to c plus a whole row, 1.5 × h in all, the same
        // step SizeLegend takes.
        top = c + h;
        ++row;
    }
    return box;
}

DeviceRect DrawPlotLegend(Canvas& canvas, const Document& doc, int pageIndex, int plotIndex,
                          const OutputContext& ctx) {
    const TPlotBox& plot = doc.pages().at(pageIndex).Plots.at(plotIndex);
    if (!plot.ShowLegend || !plot.Visible)
        return DeviceRect{};
    // The layout step has copied the default font already when the legend follows it;
    // reading it here as well draws the same before that step has run.
    const TFont& font = plot.DefaultFont ? doc.settings.DefaultTextFont : plot.LegendFont;
    canvas.setFont(canvasFont(font, ctx));
    const QPoint at = ctx.pagePoint(plot.XOrig() + plot.LegendX, plot.YOrig() + plot.LegendY);
    return DrawLegend(canvas, plot, legendEntries(doc, pageIndex, plotIndex), at.x(), at.y(),
                      ctx.legendPxPerMm(), doc.settings, ctx);
}

} // namespace corvix
