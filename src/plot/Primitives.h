#pragma once
// Device-level drawing routines shared by the plot engine and the page objects: a dash
// engine whose lengths are millimetres (so dashes keep their size at any zoom and on any
// printer), the point symbols, arrows, the vector colour ramp, fills down to a baseline and
// text with superscript, subscript and Symbol-font escapes. All take device pixels and use
// the pen, brush and font the caller has put on the canvas.
#include "base/Types.h"
#include "plot/Canvas.h"
#include "plot/RichText.h"
#include <QPoint>
#include <QString>
#include <span>

namespace corvix {

// The document's dash lengths, in millimetres.
struct DashLengths {
    double Dash = 5.0;
    double Dot = 2.0;
    double Space = 2.0;
};

// The part of the device plane worth drawing on: the canvas's visible area grown on every
// side by half its larger side, so that whatever reaches into the area from outside (a
// label centred on a tick just off the page, a wide pen) is still drawn as it was.
struct DeviceWindow {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool contains(QPoint p) const {
        return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    }
};
DeviceWindow drawingWindow(const Canvas& canvas);

// Draws the points with the canvas pen, laying the dash pattern of the pen's style along
// them; scale is device pixels per millimetre. The pattern runs on across vertices and
// starts afresh with every call. Takes any number of points. Dashes are laid only inside the
// drawing window: the parts of a dashed line beyond it are left out, the pattern keeping its
// place along the line, so a line reaching far off the page costs what its visible part does.
void StyledPolyline(Canvas& canvas, std::span<const QPoint> pts, double scale,
                    const DashLengths& lengths);
void StyledLine(Canvas& canvas, QPoint p1, QPoint p2, double scale, const DashLengths& lengths);
// The device length of one period of the pen style's dash pattern; 0 when the style draws
// solid (solid styles, and patterns StyledPolyline draws solid).
double dashPeriod(int style, double scale, const DashLengths& lengths);

// A polygon of the points closed down to baseY, with the canvas pen and brush.
void FillToBase(Canvas& canvas, std::span<const QPoint> pts, int baseY);

// The four sides top, right, bottom, left in the pen's dash style.
void DrawRectangle(Canvas& canvas, int left, int top, int right, int bottom, double scale,
                   const DashLengths& lengths);
// The same four sides as one ordinary path.
void DrawRectanglePlain(Canvas& canvas, int left, int top, int right, int bottom);

// Point symbol kind 0..17 centred on (x, y) with half size s. Leaves the pen mode copy and
// the brush solid white.
void DrawSymbol(Canvas& canvas, int x, int y, TColor fillColor, bool highlighted, bool filled,
                int s, int kind);

// Shaft from (x0, y0) to (x1, y1) and a filled head of length head at (x1, y1).
void DrawArrow(Canvas& canvas, int x0, int y0, int head, int x1, int y1);

// Blue through cyan, green and yellow to red as w goes from wMin to wMax.
TColor RGBIntensity(double w, double wMin, double wMax);

// One line of text with escapes (see RichText.h), its top-left at (x, y), turned angle
// degrees counter-clockwise about that point. The canvas font is the same afterwards.
void DrawRichText(Canvas& canvas, int x, int y, const QString& text, double angle);

// The widest of the text's lines, measured on the raw line text with the canvas font.
int TextWidthMax(Canvas& canvas, const QString& text);

} // namespace corvix
