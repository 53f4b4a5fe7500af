#pragma once
// The page object kinds. Each is a plain copyable value; their fields grow with their
// editors (text boxes, shapes, pictures, plots), the page only needs to hold them in order.
#include "base/TDrawProps.h"
#include "model/TPlotBox.h"
#include "model/TTextBox.h"
#include <cstdint>

namespace corvix {

// A line, arrow, rectangle or ellipse.
struct TGShape {
    std::int32_t Plot = -1;
    friend bool operator==(const TGShape&, const TGShape&) = default;
};

// A picture loaded from a file.
struct TPlotImage {
    friend bool operator==(const TPlotImage&, const TPlotImage&) = default;
};

} // namespace corvix
