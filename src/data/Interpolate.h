#pragma once
// The value of one series of a data set at a given independent value: from its curve fit
// when the fit is usable, by straight lines between neighbouring points otherwise.
#include "data/CurveFit.h"
#include "data/TPlotData.h"
#include <QString>
#include <array>
#include <span>

namespace corvix {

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

// The same for many values of one series (a range in the interpolation window): the points
// are read, and a spline set up, once. Holds copies; the data set may change afterwards.
class SeriesInterpolator {
  public:
    SeriesInterpolator(const TPlotData& data, int column);
    InterpolationResult at(double t) const;

  private:
    bool isSeries_ = false;
    int fit_ = 0, order_ = 1, fitError_ = 0;
    std::array<double, 10> coefficients_{};
    SeriesPoints points_;
    bool swapped_ = false; // Ind false: y is the independent variable
    SplineTable spline_;
    bool splineReady_ = false;

    std::span<const double> xs() const;
    std::span<const double> ys() const;
};

} // namespace corvix
