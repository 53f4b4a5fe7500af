#pragma once
// The value of one series of a data set at a given independent value: from its curve fit
// when the fit is usable, by straight lines between neighbouring points otherwise.
#include <QString>

namespace corvix {

class TPlotData;

// Codes: -1 the value is a linear interpolation because the curve fit has an error; 0 done;
// 1 outside the data; 2 two consecutive equal values; 3 not a series; 4 parametric spline;
// 5 no finite value: a logarithm or power of a negative number in the fit formula, or an
// overflow. The message says which, and the command that asked should stop.
struct InterpolationResult {
    double value = 0;
    int code = 0;
    QString message;
};

// `t` is in the series' independent variable: X when its Ind is true, Y otherwise.
InterpolationResult Interpolate(const TPlotData& data, int column, double t);

} // namespace corvix
