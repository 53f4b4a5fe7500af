#pragma once
// A picture loaded from a file, drawn stretched into its rectangle.

namespace corvix {

struct TPlotImage {
    friend bool operator==(const TPlotImage&, const TPlotImage&) = default;
};

} // namespace corvix
