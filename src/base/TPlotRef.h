#pragma once
#include <cstdint>

namespace corvix {

// Ties a data column to a plot by position: page index and plot index on that page.
struct TPlotRef {
    std::int32_t Page = -1;
    std::int32_t Plot = -1;
    TPlotRef() = default;
    TPlotRef(std::int32_t page, std::int32_t plot) : Page(page), Plot(plot) {}
    friend bool operator==(const TPlotRef&, const TPlotRef&) = default;
};

} // namespace corvix
