#pragma once
// Printer device units per millimetre: dots per inch × 12 / 304.8.

namespace corvix {

inline double pxPerMm(int dotsPerInch) {
    return dotsPerInch * 12.0 / 304.8;
}
inline double pxPerMetre(int dotsPerInch) {
    return pxPerMm(dotsPerInch) * 1000.0;
}
inline double pxPerCm(int dotsPerInch) {
    return pxPerMm(dotsPerInch) * 10.0;
}
inline double pxPerFoot(int dotsPerInch) {
    return dotsPerInch * 12.0;
}
inline double pxPerInch(int dotsPerInch) {
    return dotsPerInch;
}

} // namespace corvix
