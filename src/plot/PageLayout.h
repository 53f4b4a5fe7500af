#pragma once
// Layout: every step that drawing performs and that stores values in the document (the
// automatic axis title places, the default-font copies of titles and text boxes, the repair
// of text boxes attached to a plot the page does not have), done once before the
// page is drawn, so that drawing itself never writes the document. The app runs it after
// every command and before saving, printing or exporting; it is idempotent, takes no undo
// snapshot and does not mark the document modified; what it leaves unchanged stays shared
// with the undo snapshots.
#include "model/Document.h"
#include "model/TPlotBox.h"
#include "plot/Measurer.h"

namespace corvix {

void layoutPage(Document& doc, int page, Measurer& measurer);

// Places the X axis title centred below (or above) a Cartesian frame, clear of the tick
// labels; a polar plot's X title is emptied and put at the pole. Text widths come from the
// measurer, which holds the document's default font at the printer's size; pxPerMmX is the
// printer's. Positions are millimetres from the plot origin, y down, rounded to 0.1 mm.
void AutoPositionXTitle(TPlotBox& plot, const Measurer& measurer, double pxPerMmX,
                        const TFont& defaultFont);
// Turns the Y axis title by 90 degrees and places it left (or right) of the tick labels,
// centred on the frame's height.
void AutoPositionYTitle(TPlotBox& plot, const Measurer& measurer, double pxPerMmX);

// The measurer's font for a document font: the printer's pixel height.
CanvasFont printerFont(const TFont& font, int dpiY);

} // namespace corvix
