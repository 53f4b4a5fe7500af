#pragma once
// Everything that differs between drawing for the screen and drawing for a printer (or a
// metafile, PDF, SVG or PNG, which all take the printer's path). Drawing code asks this
// object and never tests which output it is on.
#include "base/TDrawProps.h"
#include <QPoint>

namespace corvix {

class OutputContext {
  public:
    // The page view: page device units mapped to paint-box pixels by `scr`; pen widths
    // scale with the zoom.
    static OutputContext screen(const TDrawProps& scr, int dpiX, int dpiY);
    // A printer-like device at dpiX × dpiY whose origin is the printable area's top-left
    // corner at (clipLeft, clipTop) page device units.
    static OutputContext printer(int dpiX, int dpiY, int clipLeft, int clipTop);

    double pxPerMmX() const { return pxPerMmX_; }
    double pxPerMmY() const { return pxPerMmY_; }
    int dpiX() const { return dpiX_; }
    int dpiY() const { return dpiY_; }
    // Pen-width factor: 1 on printers, the screen mapping's horizontal scale on the screen.
    double lineScale() const { return lineScale_; }
    // Device pixels per millimetre for laying dash patterns.
    double dashScale() const { return pxPerMmX_ * lineScale_; }
    const TDrawProps& screenMapping() const { return scr_; }

    // A page position in millimetres on the device.
    QPoint pagePoint(double xMm, double yMm) const;
    int pageX(double xMm) const;
    int pageY(double yMm) const;
    // A position in page device units (printer dots from the paper's corner) on the device.
    int unitX(double u) const;
    int unitY(double u) const;
    // Device pen width of a pen in tenths of a millimetre: at least 1 pixel.
    int penWidth(int tenthsMm) const;
    // GDI font height (negative: em pixels) of a font of the given size in points.
    int fontHeight(double points) const;

    // The mapping a plot is drawn through: data values straight to device pixels, from the
    // plot's own mapping `plot` (origin in page millimetres, scales in millimetres per data
    // unit) and the data point (xMin, yMin) that sits at the origin (0, 0 for a polar plot,
    // whose origin is the pole). A copy: the plot's own mapping is never changed. The view
    // angles are the plot's with AngleB + 180.
    TDrawProps composePlot(const TDrawProps& plot, double xMin, double yMin) const;
    // Device lengths of page millimetres for ticks and label offsets, measured with the
    // device mapping's scales (none on a printer): round(pxPerMm × mm × scale).
    int lengthPxX(double mm) const;
    int lengthPxY(double mm) const;

    // Device pixels per page millimetre for legends: the screen mapping's length of pxPerMmX
    // on the screen, pxPerMmX itself on a printer.
    double legendPxPerMm() const;
    // Device pixels per page millimetre for series symbols, labels and arrow heads: the
    // screen mapping's length of pxPerMmX on the screen (in step with the zoom), pxPerMmX
    // rounded to whole pixels on a printer.
    double seriesPxPerMm() const;
    // The box with its left and bottom edges at (xMm, yMm) on the page, widthMm wide and
    // heightMm high, with its right and bottom edges as drawn: on the screen each edge
    // through the mapping, so that neighbouring objects meet exactly; on a printer the
    // rounded corner with the rounded size added.
    DeviceRect pageBox(double xMm, double yMm, double widthMm, double heightMm) const;
    // Whether the page view's selection (highlighted series, handles) is drawn: never on
    // printers, metafiles or pictures.
    bool showsSelection() const;
    // Whether pictures are made opaque and drawn over their frames (paper); the screen
    // draws a picture as it is and its frame over it.
    bool opaquePictures() const;
    // Whether dashed outlines of rectangles and ellipses are drawn solid: the page view does
    // (a wide dashed pen is unreadable at small zooms); printers lay the dashes.
    bool solidBoxOutlines() const;

  private:
    enum class Kind { Screen, Printer };

    // The screen mapping's length of pxPerMmX.
    double screenPxPerMm() const;

    Kind kind_ = Kind::Printer;
    TDrawProps scr_;
    int dpiX_ = 600, dpiY_ = 600;
    double pxPerMmX_ = 0, pxPerMmY_ = 0;
    double lineScale_ = 1.0;
    int clipLeft_ = 0, clipTop_ = 0;
};

} // namespace corvix
