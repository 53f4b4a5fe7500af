#include "plot/OutputContext.h"

#include "base/Rounding.h"
#include "base/Units.h"
#include <algorithm>

namespace corvix {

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
    return roundEven(u) - clipLeft_;
}

int OutputContext::unitY(double u) const {
    if (kind_ == Kind::Screen)
        return roundEven(scr_.YF(u));
    return roundEven(u) - clipTop_;
}

int OutputContext::pageX(double xMm) const { return unitX(pxPerMmX_ * xMm); }
int OutputContext::pageY(double yMm) const { return unitY(pxPerMmY_ * yMm); }

QPoint OutputContext::pagePoint(double xMm, double yMm) const {
    return QPoint(pageX(xMm), pageY(yMm));
}

int OutputContext::penWidth(int tenthsMm) const {
    return std::max(1, roundEven(pxPerMmX_ * tenthsMm * lineScale_ / 10.0));
}

int OutputContext::fontHeight(double points) const {
    const double units = points * dpiY_ / 72.0;
    if (kind_ == Kind::Screen)
        return -truncInt(scr_.YF(units) - scr_.YF(0));
    return -roundEven(units);
}

} // namespace corvix
