/*
 * Rounds new object positions to the page grid when that kind snaps, otherwise to whole
 * millimetres.
 */
#include "model/Snap.h"

#include "base/Rounding.h"
#include <cmath>

namespace corvix {

bool snaps(const DocumentSettings& s, SnapKind kind) {
    // A NaN, zero, negative or infinite Precision turns snapping off for every kind, so placeMm
    // never divides by it.
    if (!(s.Precision > 0) || !std::isfinite(s.Precision))
        return false;
    switch (kind) {
    case SnapKind::Plot:
        return s.SnapPlot;
    case SnapKind::Text:
        return s.SnapText;
    case SnapKind::Shape:
        return s.SnapShape;
    case SnapKind::Picture:
        return s.SnapPicture;
    }
    return false;
}

double placeMm(double mm, const DocumentSettings& s, SnapKind kind) {
    if (snaps(s, kind))
        return roundEven(mm / s.Precision) * s.Precision;
    return roundEven(mm);
}

} // namespace corvix
