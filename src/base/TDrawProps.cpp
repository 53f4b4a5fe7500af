/*
 * Keeps a per-axis linear map from page or data coordinates to device pixels in long double.
 * SetWindow derives scales and offsets from a value range and a device rectangle, X, Y, XF and YF
 * apply them, and InvX and InvY undo them. SetAngles turns the two angles in degrees into a
 * rotation matrix, the identity when both are zero.
 */
#include "base/TDrawProps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvix {

double TDrawProps::InvX(double p) const {
    // A zero scale has no inverse, so 0 is returned instead of dividing.
    if (XScale == 0.0L)
        return 0.0;
    return static_cast<double>((static_cast<long double>(p) - XOffset) / XScale);
}

double TDrawProps::InvY(double p) const {
    if (YScale == 0.0L)
        return 0.0;
    return static_cast<double>((static_cast<long double>(p) - YOffset) / YScale);
}

void TDrawProps::SetAngles() {
    const double a = std::numbers::pi * AngleA / 180.0;
    const double b = std::numbers::pi * AngleB / 180.0;
    Rotation = {std::cos(a) * std::cos(b),
                std::sin(a),
                -std::cos(a) * std::sin(b),
                -std::sin(a) * std::cos(b),
                std::cos(a),
                std::sin(a) * std::sin(b),
                std::sin(b),
                0.0,
                std::cos(b)};
}

void TDrawProps::SetWindow(bool centre, bool keepAspect, const DeviceRect& rect, double xLeft,
                           double xRight, double yTop, double yBottom) {
    long double xl = xLeft, xr = xRight, yt = yTop, yb = yBottom;
    // An empty range is widened by 0.1 so the scales below never divide by zero.
    if (xr == xl)
        xr = xl + 0.1L;
    if (yt == yb)
        yt = yb + 0.1L;
    const long double m = Margin;
    const long double dx = xr - xl;
    const long double dy = yt - yb;
    xl -= m * dx;
    xr += m * dx;
    yb -= m * dy;
    yt += m * dy;

    const long double w = static_cast<long double>(rect.right) - rect.left;
    const long double h = static_cast<long double>(rect.bottom) - rect.top;
    XScale = std::fabs(w / (xr - xl));
    // YScale is negative, so larger y maps to smaller rows: rect 0,0,200,50 with x 0..10 and y
    // 0..5 gives XScale 20 and YScale -10; keepAspect makes both 10 in size, and centre shifts the
    // left edge to 50.
    YScale = -h / (yt - yb);
    if (keepAspect) {
        const long double s = std::min(std::fabs(XScale), std::fabs(YScale));
        XScale = std::copysign(s, XScale);
        YScale = std::copysign(s, YScale);
    }
    long double devLeft = rect.left;
    long double devTop = rect.top;
    if (centre) {
        devLeft = rect.left + (w - (xr - xl) * XScale) / 2.0L;
        devTop = rect.top + (h + (yt - yb) * YScale) / 2.0L;
    }
    XOffset = devLeft - xl * XScale;
    YOffset = devTop - yt * YScale;
}

void TDrawProps::setOption(char c, bool on) {
    const bool has = Options.contains(c);
    if (on && !has) {
        Options.append(c);
        std::sort(Options.begin(), Options.end());
    } else if (!on && has) {
        // Replacing with an empty array removes the character, which the sorted set holds only
        // once.
        Options.replace(QByteArray(1, c), QByteArray());
    }
}

} // namespace corvix
