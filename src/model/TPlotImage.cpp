#include "model/TPlotImage.h"

#include <cmath>

namespace corvix {

namespace {

constexpr double kMinSizeMm = 1.0;

void floorSize(double& v) {
    // NaN compares false: a NaN size from a damaged file is also raised to the floor.
    if (!(v >= kMinSizeMm))
        v = kMinSizeMm;
}

} // namespace

double TPlotImage::CornerX(int corner) const {
    return corner == 2 || corner == 3 ? XOrig + Width : XOrig;
}

double TPlotImage::CornerY(int corner) const {
    return corner == 1 || corner == 2 ? YOrig - Height : YOrig;
}

void TPlotImage::MoveCorner(int c, double x, double y) {
    const double right = XOrig + Width;
    const double top = YOrig - Height;
    const double x0 = XOrig;
    const double y0 = YOrig;

    if (c == 0) {
        XOrig = x;
    } else if (c == 2 || c == 3) {
        Width = x - XOrig;
    } else if (c == 1 || c == 4) {
        if (!AR)
            XOrig = x;
        Width = Width - (x - x0);
    }
    floorSize(Width);

    if (c == 0) {
        YOrig = y;
    } else if (c == 1 || c == 2) {
        Height = YOrig - y;
    } else if (c == 3 || c == 4) {
        if (!AR)
            YOrig = y;
        Height = Height - (y0 - y);
    }
    floorSize(Height);

    // Ratio is stored with three decimals, so a very flat picture reads back as 0: without
    // a usable ratio the sizes stay as dragged rather than being divided by zero.
    if (AR && std::isfinite(Ratio) && Ratio > 0.0) {
        if (Width * Ratio > Height)
            Height = Width * Ratio;
        else
            Width = Height / Ratio;
        floorSize(Width);
        floorSize(Height);
        if (c == 1 || c == 4)
            XOrig = right - Width;
        if (c == 3 || c == 4)
            YOrig = top + Height;
    }
}

double TPlotImage::pictureRatio(const QImage& picture) {
    if (picture.isNull() || picture.width() < 1)
        return 0.0;
    return static_cast<double>(picture.height()) / static_cast<double>(picture.width());
}

} // namespace corvix
