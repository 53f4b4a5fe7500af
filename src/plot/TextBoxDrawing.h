#pragma once
// Text boxes on every output: the layout of a box (lines stacked one line height apart, the
// whole block turned about its reference point, the axis-aligned rectangle around it widened
// by the margin), its drawing (fill, frame, rich-text lines) and the text layer of a page
// (the free text boxes, then the axis titles of the visible plots).
#include "model/Document.h"
#include "model/TTextBox.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include <QList>
#include <QPointF>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace corvix {

// Device offset of the point (a, b) of a block turned `angle` degrees counter-clockwise,
// a along the first line and b upwards: (round(cos·a − sin·b), −round(sin·a + cos·b)).
QPoint rotatedOffset(double angle, double a, double b);

struct TextBoxLayout {
    QStringList lines;  // the text split at carriage returns (a line feed after one dropped)
    int lineHeight = 0; // one line's height in the canvas font
    int width = 0;      // the widest line as drawn (escape codes take no room)
    DeviceRect rect;    // the drawn rectangle, margin included
};

// Measures `text` with the canvas's current font and lays the block out with its reference
// point at (x, y), turned by `angle` degrees, with a margin of round(marginMm × pxPerMm).
TextBoxLayout layoutTextBox(Canvas& canvas, const QString& text, int angle, int x, int y,
                            double marginMm, double pxPerMm);

// Lays out and draws one box with its reference point at (x, y) on a canvas whose font (the
// box font, turned by the box angle) and pen (the border pen) the caller has set: the fill
// unless transparent, the frame when bordered, then each line as rich text. The brush is
// left clear. Returns the drawn rectangle.
DeviceRect DrawTextBox(Canvas& canvas, const TTextBox& box, int x, int y, double pxPerMm);

// The font a box is drawn with: the document's default font when the box follows it.
const TFont& effectiveFont(const TTextBox& box, const DocumentSettings& settings);
// The canvas font of a box font on an output: the output's font height, escapement
// angle × 10 tenths of a degree.
CanvasFont textBoxCanvasFont(const TFont& font, int angle, const OutputContext& ctx);

// The page origin (mm) a free text box of page `p` is placed from: the origin of the plot it
// is attached to, or (0, 0) for the page and for a plot index the page does not have.
QPointF attachmentOrigin(const TTextBox& box, const TPlotPage& p);

// Draws one box whose origin is relative to (oxMm, oyMm) on the page, with the document's
// settings on output `ctx`: sets the box's canvas font, the border pen and a clear brush.
DeviceRect DrawTextBoxOn(Canvas& canvas, const TTextBox& box, double oxMm, double oyMm,
                         const DocumentSettings& settings, const OutputContext& ctx);

// Where the text layer drew each box: free boxes index for index with the page's Texts, the
// titles index for index with its Plots (empty rectangles for hidden plots).
struct DrawnTexts {
    QList<QRect> texts;
    QList<QRect> xTitles;
    QList<QRect> yTitles;
};

// The text layer of page `p`: every free text box in list order, then the X and Y axis
// titles of each visible plot. Never writes the document: a box attached to a plot the page
// does not have is drawn on the page (layoutTextBoxes repairs its index).
DrawnTexts DrawPageTexts(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                         const OutputContext& ctx);

// The layout step of the text boxes of page `page`, run after every command and before
// saving, printing or exporting: a box that follows the default font takes a copy of it, and
// a box attached to a plot index the page does not have is put back on the page (-1).
// Idempotent; returns whether anything changed.
bool layoutTextBoxes(Document& doc, int page);

} // namespace corvix
