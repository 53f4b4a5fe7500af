#pragma once
// The curve fit report of a data set: every series with its fit formula and coefficients,
// as plain text lines ending in "\n".
#include <QString>

namespace corvix {

class TPlotData;

// Reads the codes and coefficients left by the last ComputeFits; changes nothing.
QString curveFitReport(const TPlotData& data);

} // namespace corvix
