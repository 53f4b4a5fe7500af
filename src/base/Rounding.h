#pragma once
// Rounding used for every device coordinate: nearest integer, ties to even (the default
// floating-point rounding mode), clamped so that a huge value never overflows the cast.
#include <cmath>
#include <cstdint>
#include <limits>

namespace corvix {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the mapping needs x86-64 80-bit extended precision");

constexpr long double kCoordLimit = 1073741824.0L; // 2^30

inline int roundEven(long double v) {
    if (std::isnan(v))
        return 0;
    if (v > kCoordLimit)
        v = kCoordLimit;
    else if (v < -kCoordLimit)
        v = -kCoordLimit;
    return static_cast<int>(std::llrint(v));
}

inline int roundEven(double v) {
    if (std::isnan(v))
        return 0;
    if (v > static_cast<double>(kCoordLimit))
        v = static_cast<double>(kCoordLimit);
    else if (v < -static_cast<double>(kCoordLimit))
        v = -static_cast<double>(kCoordLimit);
    return static_cast<int>(std::lrint(v));
}

// Truncation towards zero where the program truncates, with the same clamp.
inline int truncInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v > static_cast<double>(kCoordLimit))
        return static_cast<int>(kCoordLimit);
    if (v < -static_cast<double>(kCoordLimit))
        return -static_cast<int>(kCoordLimit);
    return static_cast<int>(v);
}

} // namespace corvix
