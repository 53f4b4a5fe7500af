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
#include <QSize>
#include <optional>
#include <span>
#include <vector>

namespace corvix {

// What the page view shows of its selection while a page is drawn. The defaults select
// nothing; printers and pictures always draw without a selection.
struct RenderSelection {
    int SelPlot = -1;     // plot of the page drawn with green corner handles
    int SelPlotData = -1; // data set of the highlighted series
    int SelSeries = -1;   // the k-th series (SeriesIndex) of that set
    int SelShape = -1;    // shape of the page drawn with its handles
    int SelImage = -1;    // picture of the page drawn with its handles
    int HandleSize = 4;   // half side of a corner handle, pixels
    friend bool operator==(const RenderSelection&, const RenderSelection&) = default;
};

// Device pixels per page millimetre for series symbols, labels and arrow heads: the screen
// mapping's length of pxPerMmX on the screen, pxPerMmX rounded to whole pixels on a printer.
double seriesPxPerMm(const OutputContext& ctx);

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

// A canvas in front of another that drops what cannot show inside `visible` before the
// canvas behind sees it: line segments lying wholly beyond one side of the visible rectangle
// grown by the pen width, figures whose box lies wholly outside it, and runs of polygon
// corners beyond one side (a run there becomes its first and last corner, which leaves the
// filled area inside the rectangle exactly as it was). The moves that skipped segments would
// have made are made only when a visible segment follows. Everything else passes unchanged.
class CullingCanvas : public Canvas {
  public:
    CullingCanvas(Canvas& inner, const std::optional<QRect>& visible);

    void setPen(const CanvasPen& p) override;
    void setBrush(const CanvasBrush& b) override;
    void setFont(const CanvasFont& f) override;
    void moveTo(QPoint p) override;
    void lineTo(QPoint p) override;
    void polylineTo(std::span<const QPoint> pts) override;
    void polyline(std::span<const QPoint> pts) override;
    void polygon(std::span<const QPoint> pts) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void roundRect(int left, int top, int right, int bottom, int w, int h) override;
    void arc(int left, int top, int right, int bottom, QPoint start, QPoint end) override;
    void fillRect(const QRect& r, TColor color) override;
    void focusRect(const QRect& r) override;
    void setPixel(int x, int y, TColor color) override;
    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void setClipRect(const std::optional<QRect>& r) override;
    void stretchImage(const QRect& target, const QImage& image) override;
    void flush() override;

    // True when a box (inclusive corners) lies wholly outside the grown visible rectangle.
    bool outside(int left, int top, int right, int bottom) const;

  private:
    // Which sides of the grown rectangle a point lies beyond: left 1, right 2, top 4,
    // bottom 8.
    unsigned code(QPoint p) const {
        return (p.x() < gl_ ? 1u : 0u) | (p.x() > gr_ ? 2u : 0u) | (p.y() < gt_ ? 4u : 0u) |
               (p.y() > gb_ ? 8u : 0u);
    }
    void grow();

    Canvas& inner_;
    std::optional<QRect> visible_;
    // The visible rectangle grown by the pen width, inclusive edges.
    long long gl_ = 0, gt_ = 0, gr_ = 0, gb_ = 0;
    bool innerAt_ = false; // the canvas behind stands at pos_
    std::vector<QPoint> scratch_;
};

} // namespace corvix
