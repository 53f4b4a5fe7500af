#pragma once
// Automatic axis ranges, increments and crossing points of a plot from the series it shows,
// and the re-layout of a page's plots after their data changed.
#include "data/TPlotData.h"
#include "model/TPlotBox.h"
#include <QList>

namespace corvix {

struct Document;

// Applies the plot's automatic switches (AutoXAxis, AutoYAxis, AutoXInc, AutoYInc,
// AutoXCross, AutoYCross) from the points of every series of a visible data set that is shown
// in plot `plotIndex` of page `page`. Without points the range is 0..8 (polar 0..90) by
// 0..10. A polar plot's angles snap to quadrants and its automatic radial increment doubles.
void SetAutoRange(TPlotBox& plot, const QList<TPlotData>& plotDatas, int page, int plotIndex);

// Re-lays out every plot of page `page` after a data change: automatic ranges, then the size
// (a plot sized by increment block keeps its block size, so the frame grows or shrinks with
// the number of increments), then the scales.
void SizePlots(Document& doc, int page);

} // namespace corvix
