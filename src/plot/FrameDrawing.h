#pragma once
// The fixed furniture of a plot: minor grid, major grid with half-increment lines, grid
// ticks, the two axes with their ticks and tick labels, and the border, for Cartesian and
// polar plots alike, on any output. The series and the legend are drawn elsewhere; the axis
// titles are text boxes and are drawn with them.
#include "model/Document.h"
#include "model/TPlotBox.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include "plot/Primitives.h"

namespace corvix {

// Pens, dash lengths, label font and device lengths one frame is drawn with.
struct FrameStyle {
    CanvasPen borderPen, axesPen, gridPen, halfGridPen, minorGridPen; // device widths
    DashLengths dash;
    double dashScale = 1.0; // device pixels per mm for the dash patterns
    CanvasFont labelFont;   // tick labels: the document's default font
    int tickPxX = 0;        // TickSize in x pixels
    int tickPxY = 0;        // TickSize in y pixels
    int xOffPx = 0;         // XOff (X labels from their axis) in y pixels
    int yOffPx = 0;         // YOff (Y labels from their axis) in x pixels
};

// The style of plot `plot` on output `ctx` with the document's pens, dashes and font.
FrameStyle frameStyle(const TPlotBox& plot, const DocumentSettings& settings,
                      const OutputContext& ctx);

// The canvas font of a document font on an output (GDI height, no escapement).
CanvasFont canvasFont(const TFont& font, const OutputContext& ctx);

// The mapping a plot is drawn through on `ctx`: data values to device pixels.
TDrawProps plotMapping(const TPlotBox& plot, const OutputContext& ctx);

// Grid, grid ticks and axes of `plot` through the composed mapping `d`. Nothing is drawn
// while either increment is zero (or not a number). Returns the frame rectangle, normalised
// (left ≤ right, top ≤ bottom): the Cartesian frame, or the square around a polar rim.
//
// Lines that would fall closer together than one device pixel apart are not drawn one by one:
// a layer then draws one line per pixel of its extent, evenly spread over the sequence, so an
// absurd increment (1E-300 over 1E+300, say) costs no more than a dense grid.
DeviceRect DrawGridandAxes(Canvas& canvas, const TDrawProps& d, const TPlotBox& plot,
                           const FrameStyle& style);

// The frame layer of one visible plot: brush reset, grid and axes, the border of a
// Cartesian plot. Returns the frame rectangle (the caller keeps it as the plot's FrameRect).
DeviceRect DrawPlotFrame(Canvas& canvas, const TPlotBox& plot, const DocumentSettings& settings,
                         const OutputContext& ctx);

} // namespace corvix
