#pragma once
// The data layer of a plot: for every series the plot shows, its line or fit curve, the
// area filled under it, its vector arrows, its symbols and its point labels, clipped to the
// frame as the plot asks, with the selected series highlighted. Any number of points: fit
// curves, lines and filled areas are drawn whole, in one styled pass, and what lies wholly
// outside the clip is dropped before the canvas sees it.
#include "data/CurveFit.h"
#include "data/TPlotData.h"
#include "model/Document.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include "plot/Primitives.h"
#include "plot/RenderSelection.h"
#include <QSize>
#include <optional>
#include <span>
#include <vector>

namespace corvix {

// The frame rectangle of a plot through its composed mapping `d`, normalised: the Cartesian
// frame, or the square around a polar plot's rim (the frame layer reports the same).
DeviceRect plotFrameRect(const TPlotBox& plot, const TDrawProps& d);

// The clip of the series layer (a QRect, right and bottom edge excluded as on every canvas):
// the frame's extent along each direction the plot clips (ClipX, ClipY), the whole paper
// (`paper`, page device units) along the other; the open side is unbounded when the paper is
// not known. nullopt when the plot clips neither way.
std::optional<QRect> seriesClipRect(const TPlotBox& plot, const DeviceRect& frame,
                                    const OutputContext& ctx, QSize paper);

// The curve a series is drawn along, in data values (x, y): the data points themselves
// (no fit, a failed fit, or one that cannot be set up on these points), the moving averages,
// the spline or parametric spline sampled Order + 1 times per interval, or 51 samples of a
// least-squares fit over the data range (with Extents widened to the plot's axis range).
// `x`, `y` are the series' points; with Ind false the fit runs on y as the independent
// value and the result is turned back. The output vectors are reused; `data` is set when
// the curve is the points themselves (and the vectors are then left empty).
struct SeriesCurve {
    std::vector<double> x, y;
    bool data = true;
    // Reused set-up tables of the spline kinds.
    SplineTable spline;
    ParametricSplineTable parametric;
    std::vector<double> avgA, avgF;
};
void seriesCurve(const TDataArray& series, const TPlotBox& plot, std::span<const double> x,
                 std::span<const double> y, SeriesCurve& out);

// The series of every visible data set of `doc` that plot `plotIndex` of page `pageIndex`
// shows, through the composed mapping `d`: per series the fill, the line (no line when it has
// vector columns), the arrows, the symbols and the labels. `selPlotData` / `selSeries` name
// the highlighted series (-1: none).
void DrawSeries(Canvas& canvas, const TDrawProps& d, const TPlotBox& plot, const Document& doc,
                int pageIndex, int plotIndex, int selPlotData, int selSeries,
                const OutputContext& ctx);

// The series layer of one visible plot: brush reset, clip (see seriesClipRect), the series,
// clip removed, and the selected plot's corner handles from `sel`. Returns the frame
// rectangle, normalised.
DeviceRect DrawPlotSeries(Canvas& canvas, const Document& doc, int pageIndex, int plotIndex,
                          const OutputContext& ctx, const RenderSelection& sel = {},
                          QSize paper = {});

} // namespace corvix
