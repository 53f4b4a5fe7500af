#pragma once
// Stands for the printer's canvas when text is measured for layout: it keeps the font the
// last step set, like a device context does, and measures with the same metrics as every
// canvas.
#include "plot/Canvas.h"
#include "plot/FontFactory.h"

namespace corvix {

class Measurer {
  public:
    explicit Measurer(int dpiX = 600, int dpiY = 600) : dpiX_(dpiX), dpiY_(dpiY) {}
    int dpiX() const { return dpiX_; }
    int dpiY() const { return dpiY_; }
    void setFont(const CanvasFont& f) { font_ = f; }
    const CanvasFont& font() const { return font_; }
    int textWidth(const QString& s) const { return FontFactory::textWidth(font_, s); }
    int textHeight(const QString& s) const { return FontFactory::textHeight(font_, s); }

  private:
    int dpiX_, dpiY_;
    CanvasFont font_;
};

} // namespace corvix
