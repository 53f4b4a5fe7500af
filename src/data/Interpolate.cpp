#include "data/Interpolate.h"

#include "data/CurveFit.h"
#include "data/FitTexts.h"
#include "data/TPlotData.h"
#include "data/Texts.h"
#include <cmath>
#include <span>
#include <vector>

namespace corvix {

namespace {

InterpolationResult failed(int code) {
    InterpolationResult r;
    r.code = code;
    switch (code) {
    case 1:
        r.message = fittexts::interpOutOfBounds();
        break;
    case 2:
        r.message = fittexts::interpEqualValues();
        break;
    case 3:
        r.message = fittexts::interpNotSeries();
        break;
    case 4:
        r.message = fittexts::interpParametric();
        break;
    default:
        break;
    }
    return r;
}

// Straight line between points k and k + 1 (1-based k), -1 instead of 0 when the series'
// fit could not be used.
InterpolationResult linear(std::span<const double> x, std::span<const double> y, size_t k, double t,
                           bool fitFailed) {
    const size_t n = x.size();
    if (k == 0 || k == n)
        return failed(1);
    const double d = x[k] - x[k - 1];
    if (d == 0.0)
        return failed(2);
    InterpolationResult r;
    r.value = y[k - 1] + (t - x[k - 1]) * (y[k] - y[k - 1]) / d;
    if (fitFailed) {
        r.code = -1;
        r.message = fittexts::interpLinearFallback();
    }
    return r;
}

// The message of a fit formula that has no finite value at t.
QString formulaFault(int fit, const std::array<double, 10>& c, double t) {
    if (fit == FitLogarithmic) {
        const double arg = c[1] * t;
        if (arg < 0)
            return texts::faultLnNegative();
        if (arg == 0)
            return texts::faultLnZero();
    }
    if (fit == FitPowerLaw && t < 0)
        return fittexts::interpPowerNegative();
    return fittexts::interpOverflow();
}

// Values beyond the range of doubles (a straight line between two huge values, a fit far
// outside its data) are reported, never returned.
InterpolationResult finite(InterpolationResult r) {
    if (r.code <= 0 && !std::isfinite(r.value)) {
        r.code = 5;
        r.value = 0;
        r.message = fittexts::interpOverflow();
    }
    return r;
}

} // namespace

SeriesInterpolator::SeriesInterpolator(const TPlotData& data, int column) {
    if (column < 0 || column >= data.Columns.size() || column == data.XColumn)
        return;
    const TDataArray& series = data.Columns.at(column);
    if (series.Role == roleNone || series.Role == roleLabels)
        return;
    isSeries_ = true;
    fit_ = series.Fit;
    order_ = series.Order;
    fitError_ = series.FitError;
    coefficients_ = series.FitCoefficients;
    points_ = data.GetPoints(column);
    swapped_ = !series.Ind;
    if (fit_ == FitSpline && fitError_ == 0 && points_.count() >= 3) {
        // The data may have changed since the fits were computed: a spline that cannot be
        // set up now is treated like a failed fit.
        splineReady_ = SplineSetup(xs(), ys(), spline_) == 0;
    }
}

std::span<const double> SeriesInterpolator::xs() const {
    const QList<double>& v = swapped_ ? points_.Y : points_.X;
    return {v.constData(), static_cast<size_t>(v.size())};
}

std::span<const double> SeriesInterpolator::ys() const {
    const QList<double>& v = swapped_ ? points_.X : points_.Y;
    return {v.constData(), static_cast<size_t>(v.size())};
}

InterpolationResult SeriesInterpolator::at(double t) const {
    if (!isSeries_)
        return failed(3);
    const std::span<const double> x = xs(), y = ys();
    const size_t n = x.size();

    // k: how many points up to and including the last one (in data order) below t.
    size_t k = 0;
    for (size_t i = n; i > 0; --i) {
        if (x[i - 1] < t) {
            k = i;
            break;
        }
    }

    const int fit = fit_;
    const bool hasFit = fit > FitNone && fit < kFitKinds;
    if (!hasFit || fitError_ != 0)
        return finite(linear(x, y, k, t, hasFit));

    if (fit == FitParametricSpline)
        return failed(4);
    if (fit == FitSpline) {
        if (!splineReady_)
            return finite(linear(x, y, k, t, true));
        if (k == 0 || k == n)
            return failed(1);
        InterpolationResult r;
        r.value = SplineValue(spline_, x, y, static_cast<int>(k - 1), t);
        return finite(r);
    }
    if (fit == FitMovingAverage) {
        const int m = order_;
        if (m < 1)
            return finite(linear(x, y, k, t, true));
        if (k == 0 || static_cast<long long>(k) > static_cast<long long>(n) - m)
            return failed(1);
        // The windows starting at points k and k + 1, the same means the drawn curve has.
        std::vector<double> ax, ay;
        const size_t w = static_cast<size_t>(m);
        movingAverage(x.subspan(k - 1, w + 1), y.subspan(k - 1, w + 1), m, ax, ay);
        if (ax[1] == ax[0])
            return failed(2);
        InterpolationResult r;
        r.value = ay[0] + (t - ax[0]) * (ay[1] - ay[0]) / (ax[1] - ax[0]);
        return finite(r);
    }
    // Least-squares kinds: below the data is refused, above it the fit is evaluated.
    if (k == 0)
        return failed(1);
    InterpolationResult r;
    r.value = FitValue(fit, order_, coefficients_, t);
    if (!std::isfinite(r.value)) {
        r.code = 5;
        r.message = formulaFault(fit, coefficients_, t);
        r.value = 0;
    }
    return r;
}

InterpolationResult Interpolate(const TPlotData& data, int column, double t) {
    return SeriesInterpolator(data, column).at(t);
}

} // namespace corvix
