#include "model/TGShape.h"

#include <cmath>

namespace corvix {

double TGShape::CornerX(int corner) const {
    return corner == 2 || corner == 3 ? XOrig + Width : XOrig;
}

double TGShape::CornerY(int corner) const {
    return corner == 1 || corner == 2 ? YOrig - Height : YOrig;
}

void TGShape::MoveCorner(int corner, double x, double y) {
    if (corner < 0 || corner > 4 || !std::isfinite(x) || !std::isfinite(y))
        return;
    const bool boxed = !isLineLike();
    const double right = XOrig + Width;
    const double top = YOrig - Height;
    const double x0 = XOrig;
    const double y0 = YOrig;

    if (corner == 0) {
        XOrig = x;
    } else if (corner == 2 || corner == 3) {
        Width = x - XOrig;
    } else {
        if (!AR)
            XOrig = x;
        Width = Width - (x - x0);
    }
    if (boxed && Width < 1)
        Width = 1;

    if (corner == 0) {
        YOrig = y;
    } else if (corner == 1 || corner == 2) {
        Height = YOrig - y;
    } else {
        if (!AR)
            YOrig = y;
        Height = Height - (y0 - y);
    }
    if (boxed && Height < 1)
        Height = 1;

    // Moving never resizes (a line keeps its ends whatever its stale Ratio says), and a
    // ratio that is not a positive number cannot be kept: it would make the size infinite.
    if (AR && corner != 0 && Ratio > 0 && std::isfinite(Ratio)) {
        if (Width * Ratio > Height)
            Height = Width * Ratio;
        else
            Width = Height / Ratio;
        if (corner == 1 || corner == 4)
            XOrig = right - Width;
        if (corner == 3 || corner == 4)
            YOrig = top + Height;
    }
}

} // namespace corvix
