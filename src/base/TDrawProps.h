#pragma once
// A linear map, independent in x and y, kept in extended precision: page millimetres or
// data values to device pixels (or page device units to screen pixels).
#include "base/Rounding.h"
#include <QByteArray>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace corvix {

struct DeviceRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

// A GDI rectangle (right and bottom excluded) as a QRect.
// QRect keeps its width in an int: both edges may sit at the clamp (±2^30), a span of 2^31,
// so the width is computed wide and held to the largest a QRect can report.
inline QRect toQRect(const DeviceRect& r) {
    const auto span = [](int from, int to) {
        constexpr std::int64_t widest = std::numeric_limits<int>::max();
        return int(std::clamp<std::int64_t>(std::int64_t(to) - from, -widest, widest));
    };
    return QRect(r.left, r.top, span(r.left, r.right), span(r.top, r.bottom));
}

class TDrawProps {
  public:
    double AngleA = 0.0;
    double AngleB = 0.0;
    std::array<double, 9> Rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    long double XScale = 10.0L;
    long double XOffset = 0.0L;
    long double YScale = 10.0L;
    long double YOffset = 0.0L;
    std::int32_t Tag1 = 0;
    std::int32_t Tag2 = 0;
    QByteArray Options; // a set of characters, kept sorted and unique
    double Margin = 0.0;

    int X(double v) const { return roundEven(XScale * static_cast<long double>(v) + XOffset); }
    int Y(double v) const { return roundEven(YScale * static_cast<long double>(v) + YOffset); }
    double XF(double v) const {
        return static_cast<double>(XScale * static_cast<long double>(v) + XOffset);
    }
    double YF(double v) const {
        return static_cast<double>(YScale * static_cast<long double>(v) + YOffset);
    }
    double InvX(double p) const;
    double InvY(double p) const;

    void SetAngles();
    void SetWindow(bool centre, bool keepAspect, const DeviceRect& rect, double xLeft,
                   double xRight, double yTop, double yBottom);
    void Assign(const TDrawProps& other) { *this = other; }

    bool hasOption(char c) const { return Options.contains(c); }
    void setOption(char c, bool on);

    friend bool operator==(const TDrawProps&, const TDrawProps&) = default;
};

} // namespace corvix
