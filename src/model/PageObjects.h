#pragma once
// The page object kinds. Each is a plain copyable value; their fields grow with their
// editors (text boxes, shapes, pictures, plots), the page only needs to hold them in order.
#include "base/TDrawProps.h"
#include <cstdint>

namespace corvix {

// A free text box of a page, or a plot's axis title.
struct TTextBox {
    std::int32_t Plot = -1; // index of the plot it is attached to, -1 for the page
    friend bool operator==(const TTextBox&, const TTextBox&) = default;
};

// A line, arrow, rectangle or ellipse.
struct TGShape {
    std::int32_t Plot = -1;
    friend bool operator==(const TGShape&, const TGShape&) = default;
};

// A picture loaded from a file.
struct TPlotImage {
    friend bool operator==(const TPlotImage&, const TPlotImage&) = default;
};

// A plot: frame, axes, grid, series and legend.
struct TPlotBox {
    bool Visible = true;
    TDrawProps DrawProps;
    friend bool operator==(const TPlotBox&, const TPlotBox&) = default;
};

} // namespace corvix
