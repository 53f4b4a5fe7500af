/*
 * Builds the two kinds of output context and the unit conversions that drawing code goes through.
 * A screen context maps page device units through the view's TDrawProps and scales pen widths by
 * its XScale. A printer context rounds page units and shifts them by the printable area's corner.
 * Millimetres become page units through the pixels per millimetre of the dpi and then pass unitX
 * or unitY. Fields a factory leaves unset keep their defaults.
 */
#include "plot/OutputContext.h"

#include "base/Rounding.h"
#include "base/Units.h"
#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

// Limits the sum to ±2^30 so that a huge rounded size added to a coordinate cannot overflow int.
int clampCoord(long long v) {
    constexpr long long limit = 1LL << 30;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

} // namespace

OutputContext OutputContext::screen(const TDrawProps& scr, int dpiX, int dpiY) {
    OutputContext c;
    c.kind_ = Kind::Screen;
    c.scr_ = scr;
    c.dpiX_ = dpiX;
    c.dpiY_ = dpiY;
    c.pxPerMmX_ = pxPerMm(dpiX);
    c.pxPerMmY_ = pxPerMm(dpiY);
    c.lineScale_ = static_cast<double>(scr.XScale);
    return c;
}

OutputContext OutputContext::printer(int dpiX, int dpiY, int clipLeft, int clipTop) {
    OutputContext c;
    c.kind_ = Kind::Printer;
    c.dpiX_ = dpiX;
    c.dpiY_ = dpiY;
    c.pxPerMmX_ = pxPerMm(dpiX);
    c.pxPerMmY_ = pxPerMm(dpiY);
    c.lineScale_ = 1.0;
    c.clipLeft_ = clipLeft;
    c.clipTop_ = clipTop;
    return c;
}

int OutputContext::unitX(double u) const {
    if (kind_ == Kind::Screen)
        return roundEven(scr_.XF(u));
    // Printer path: 1000.4 units with clipLeft 50 become 1000 − 50 = 950.
    return roundEven(u) - clipLeft_;
}

int OutputContext::unitY(double u) const {
    if (kind_ == Kind::Screen)
        return roundEven(scr_.YF(u));
    return roundEven(u) - clipTop_;
}

int OutputContext::pageX(double xMm) const {
    return unitX(pxPerMmX_ * xMm);
}
int OutputContext::pageY(double yMm) const {
    return unitY(pxPerMmY_ * yMm);
}

QPoint OutputContext::pagePoint(double xMm, double yMm) const {
    return QPoint(pageX(xMm), pageY(yMm));
}

int OutputContext::penWidth(int tenthsMm) const {
    // With pxPerMmX 20 and lineScale 1, a 3-tenths pen gives round(6.0) = 6 pixels; a width of 0
    // still draws 1 pixel.
    return std::max(1, roundEven(pxPerMmX_ * tenthsMm * lineScale_ / 10.0));
}

int OutputContext::fontHeight(double points) const {
    // Points become device units at dpiY, so 12 pt at 96 dpi is 16 units; the screen measures that
    // span through the mapping from 0 and truncates it.
    const double units = points * dpiY_ / 72.0;
    if (kind_ == Kind::Screen)
        return -truncInt(scr_.YF(units) - scr_.YF(0));
    return -roundEven(units);
}

TDrawProps OutputContext::composePlot(const TDrawProps& plot, double xMin, double yMin) const {
    const long double ppmX = pxPerMmX_, ppmY = pxPerMmY_;
    const long double xOrig = plot.XOffset, yOrig = plot.YOffset;
    const long double sx = plot.XScale, sy = plot.YScale;
    const long double x0 = xMin, y0 = yMin;
    TDrawProps d;
    // Chains data to page millimetres to device. Take a printer at 10 px/mm with XOffset 20 mm,
    // XScale 2 mm per unit, xMin 5 and no clip: XOffset becomes 10 × (20 − 10) = 100 and XScale
    // 20, so data x 5 lands at 200 px, the plot origin. The Y terms are negated, so values above
    // yMin go up the device.
    if (kind_ == Kind::Screen) {
        d = scr_;
        d.XOffset = scr_.XOffset + scr_.XScale * ppmX * (xOrig - sx * x0);
        d.XScale = ppmX * scr_.XScale * sx;
        d.YOffset = scr_.YOffset + scr_.YScale * ppmY * (yOrig + sy * y0);
        d.YScale = -ppmY * scr_.YScale * sy;
    } else {
        d = plot;
        d.XOffset = ppmX * (xOrig - sx * x0) - clipLeft_;
        d.XScale = ppmX * sx;
        d.YOffset = ppmY * (yOrig + sy * y0) - clipTop_;
        d.YScale = -ppmY * sy;
        d.Tag1 = scr_.Tag1;
        d.Tag2 = scr_.Tag2;
    }
    d.AngleA = plot.AngleA;
    d.AngleB = plot.AngleB + 180.0;
    d.SetAngles();
    return d;
}

int OutputContext::lengthPxX(double mm) const {
    const long double px = static_cast<long double>(pxPerMmX_) * mm;
    return roundEven(kind_ == Kind::Screen ? px * scr_.XScale : px);
}

int OutputContext::lengthPxY(double mm) const {
    const long double px = static_cast<long double>(pxPerMmY_) * mm;
    // YScale is taken by magnitude because a flipped screen mapping has a negative one; XScale is
    // used as it is.
    return roundEven(kind_ == Kind::Screen ? px * std::fabs(scr_.YScale) : px);
}

double OutputContext::screenPxPerMm() const {
    // Both ends go through the mapping, so its offset cancels and only the scale remains.
    return scr_.XF(pxPerMmX_) - scr_.XF(0);
}

double OutputContext::legendPxPerMm() const {
    if (kind_ == Kind::Screen)
        return screenPxPerMm();
    return pxPerMmX_;
}

double OutputContext::seriesPxPerMm() const {
    if (kind_ == Kind::Screen)
        return screenPxPerMm();
    // Rounded to whole pixels: 23.6 px/mm becomes 24.
    return roundEven(pxPerMmX_);
}

DeviceRect OutputContext::pageBox(double xMm, double yMm, double widthMm, double heightMm) const {
    DeviceRect r;
    if (kind_ == Kind::Screen) {
        r.left = pageX(xMm);
        r.top = pageY(yMm - heightMm);
        r.right = pageX(xMm + widthMm);
        r.bottom = pageY(yMm);
        return r;
    }
    // At 10 px/mm with no clip, a box at (5, 30) mm that is 20 × 10 mm gives left 50, bottom 300,
    // right 250 and top 200; the screen path instead maps each edge on its own.
    const int x = pageX(xMm);
    const int y = pageY(yMm);
    const int w = roundEven(pxPerMmX_ * widthMm);
    const int h = roundEven(pxPerMmY_ * heightMm);
    r.left = x;
    r.right = clampCoord(static_cast<long long>(x) + w);
    r.top = clampCoord(static_cast<long long>(y) - h);
    r.bottom = y;
    return r;
}

bool OutputContext::showsSelection() const {
    return kind_ == Kind::Screen;
}

bool OutputContext::opaquePictures() const {
    return kind_ == Kind::Printer;
}

bool OutputContext::solidBoxOutlines() const {
    return kind_ == Kind::Screen;
}

} // namespace corvix
