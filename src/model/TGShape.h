#pragma once
// A line, arrow, rectangle or ellipse on a page.
#include <cstdint>

namespace corvix {

struct TGShape {
    std::int32_t Plot = -1;
    friend bool operator==(const TGShape&, const TGShape&) = default;
};

} // namespace corvix
