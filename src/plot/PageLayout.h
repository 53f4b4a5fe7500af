#pragma once
// Layout: every step that drawing performs and that stores values in the document (the
// automatic axis title places, the default-font copies of titles, text boxes and legends,
// legend sizes and places, the label line colour of series that take the symbol colour, the
// repair of text boxes attached to a plot the page does not have), done once before the
// page is drawn, so that drawing itself never writes the document. The app runs it after
// every command and before saving, printing or exporting; it is idempotent, takes no undo
// snapshot and does not mark the document modified; what it leaves unchanged stays shared
// with the undo snapshots.
#include "model/Document.h"
#include "model/TPlotBox.h"
#include "plot/LegendDrawing.h"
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

// Legend box size (LegendWidth, LegendHeight, mm rounded to 0.1 mm) from its entries,
// measured in printer pixels on `measurer`, which holds the legend font at the printer's
// size: a 2 mm margin, the sample line, then the text, in columns of Rows entries.
void SizeLegend(TPlotBox& plot, const QList<LegendEntry>& entries, const Measurer& measurer,
                const DashLengths& dash);
// Puts the measurer's font to the legend font, sizes the legend when SizeLegend is set, then
// places it inside the frame by LegendPos (1 top left .. 9 bottom right): LegendX, LegendY
// relative to the plot origin, y down.
void PlaceLegend(TPlotBox& plot, const QList<LegendEntry>& entries, Measurer& measurer,
                 const DashLengths& dash);
// The legend step of page `page` for every visible plot in list order: a hidden legend is
// placed by LegendPos all the same (and sized when SizeLegend is set, in the font it has);
// a shown one takes the default font when it follows it, then is placed (PosLegend) or only
// sized (SizeLegend). A hidden plot keeps every setting until it is shown again. The
// measurer holds the default font afterwards.
void layoutLegends(Document& doc, int page, Measurer& measurer);
// A series drawn with point labels on page `page` whose label line takes the symbol colour
// (SymbolColor) gets SymbolPen's colour stored in LabelLinePen, as drawing its labels does.
void layoutLabelPens(Document& doc, int page);

// The measurer's font for a document font: the printer's pixel height.
CanvasFont printerFont(const TFont& font, int dpiY);

} // namespace corvix
