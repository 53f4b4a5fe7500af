#pragma once
// What the page view draws around the page itself: the paper with its shadow, the printable
// area, the page grid, the rulers and the run-mode mark. Screen only; the page content
// comes from PageRenderer.
#include "base/TDrawProps.h"
#include "plot/Canvas.h"
#include <QRect>
#include <QSize>

namespace corvix {

struct PageViewSetup {
    TDrawProps scr;      // page device units -> paint-box pixels
    QSize paintBox;      // pixels
    QSize paper;         // page device units
    QRect printable;     // page device units
    double pxPerMmX = 0; // page device units per mm
    double pxPerMmY = 0;
    double precision = 5; // page grid density, mm
    bool showPrintableArea = true;
    bool showGrid = true;
    bool showRulers = true;
    bool runMode = false;
    int uiFontHeight = -11; // the window font (8 point) in screen pixels, GDI sign
};

class PageViewPainter {
  public:
    // Paper, shadow, printable area and grid: drawn before the page content.
    static void paintBackground(Canvas& c, const PageViewSetup& s);
    // Rulers and the run-mode mark: drawn over everything.
    static void paintOverlay(Canvas& c, const PageViewSetup& s);

    // The grid step actually drawn, in page device units: the density's step, or a whole
    // multiple of it when the density is so fine that dots would be closer than one screen
    // pixel. Zero when the density is not usable (zero, negative, not a number).
    static double gridStep(double unitsPerMm, double precision, double screenScale,
                           double minPixels);
};

} // namespace corvix
