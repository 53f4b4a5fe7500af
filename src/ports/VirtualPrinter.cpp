/*
 * Stands in for a real printer by working out A4 page geometry at a chosen resolution. Its
 * geometry is the same on every machine, and it turns the page by swapping width and height.
 */
#include "ports/VirtualPrinter.h"

#include "base/Rounding.h"

namespace corvix {

// A resolution of zero or below falls back to 600 dpi, so the sizes below never become zero or
// negative.
VirtualPrinter::VirtualPrinter(int dpi) : dpi_(dpi > 0 ? dpi : 600) {}

QString VirtualPrinter::name() const {
    return QStringLiteral("Corvix virtual printer (A4)");
}

PrinterGeometry VirtualPrinter::geometry(Orientation o) const {
    // A4 is 210 × 297 mm; margins of 100 dots at 600 dpi, scaled for other resolutions.
    const int w = roundEven(210.0 * dpi_ / 25.4);
    const int h = roundEven(297.0 * dpi_ / 25.4);
    const int m = roundEven(100.0 * dpi_ / 600.0);
    PrinterGeometry g;
    g.dpiX = dpi_;
    g.dpiY = dpi_;
    if (o == Orientation::Portrait) {
        g.paper = QSize(w, h);
    } else {
        // Landscape swaps the two sides of the same paper, and the margins stay the same on all
        // four edges.
        g.paper = QSize(h, w);
    }
    g.offsetX = m;
    g.offsetY = m;
    // The printable area is the paper minus one margin on each side, so it stays centred at the
    // offsets.
    g.printable = QSize(g.paper.width() - 2 * m, g.paper.height() - 2 * m);
    return g;
}

} // namespace corvix
