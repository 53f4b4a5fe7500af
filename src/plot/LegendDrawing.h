#pragma once
// Plot legends: which series a legend lists, the length of its sample lines, and the drawing
// of the box (border, a sample of each series' line with its symbol in the middle, its name)
// in columns of `Rows` entries. The box's size and place are worked out by the layout step
// (PageLayout), measured on the printer, so that drawing reads them and never writes them.
#include "model/Document.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include "plot/Primitives.h"
#include <QList>
#include <QString>

namespace corvix {

struct LegendEntry {
    const TDataArray* series = nullptr; // valid while the document's data sets are unchanged
    QString text;                       // the data set's name or the series' name
};

// The entries of plot `plotIndex` of page `pageIndex`, in order: every series column (not
// the X column, role data series) with InLegend set of every visible data set in list
// order that the plot shows. The text is the data set's name when the series asks for it
// (UseDataSetName), else the series' name.
QList<LegendEntry> legendEntries(const Document& doc, int pageIndex, int plotIndex);

// Length of a legend's sample line in millimetres: long enough for a whole period of every
// dash pattern, at least 10 mm, at most 50 mm. The box is sized with a slightly shorter
// four-element pattern (one gap fewer) than it is drawn with, so sizing and drawing differ
// by one Space.
double legendSampleLength(const DashLengths& dash, bool drawing);

// Draws the legend box of `plot` with its top-left at device (x, y), ppm device pixels per
// millimetre, on a canvas whose font is the legend font. Returns the box (LegendRect).
DeviceRect DrawLegend(Canvas& canvas, const TPlotBox& plot, const QList<LegendEntry>& entries,
                      int x, int y, double ppm, const DocumentSettings& settings,
                      const OutputContext& ctx);

// The legend pass for one plot: nothing (an all-zero rectangle) while the legend or the plot
// is hidden; otherwise the legend font on the canvas and the box at the plot origin plus
// (LegendX, LegendY). Returns the box.
DeviceRect DrawPlotLegend(Canvas& canvas, const Document& doc, int pageIndex, int plotIndex,
                          const OutputContext& ctx);

} // namespace corvix
