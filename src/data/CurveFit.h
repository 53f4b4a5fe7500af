#pragma once
// Curve fits of a series: least squares (polynomial, Fourier, power law, exponential,
// logarithmic), natural cubic splines, parametric splines and moving averages, and the
// evaluation formulas that drawing, interpolation and the fit report share.
#include "data/TDataArray.h"
#include "ports/HelpTopics.h"
#include <QString>
#include <array>
#include <span>
#include <utility>
#include <vector>

namespace corvix {

class TPlotData;

enum FitKind : int {
    FitNone = 0,
    FitSpline,
    FitParametricSpline,
    FitMovingAverage,
    FitPolynomial,
    FitFourier,
    FitPowerLaw,
    FitExponential,
    FitLogarithmic
};

// Result codes of a fit, kept in TDataArray::FitError. Codes 1..6 are the classic ones; the
// higher ones name faults that would otherwise end in a division by zero or a NaN.
enum FitErrorCode : int {
    FitOk = 0,
    FitTooFewPoints = 1,       // "less than two points"
    FitOrderTooLow = 2,        // "order too low"
    FitOrderTooHigh = 3,       // "order too high" / "... values of differing sign"
    FitNoSolution = 4,         // "no solution"
    FitTooFewSplinePoints = 5, // "less than three points"
    FitSplineError = 6,        // "cubic spline fit error"
    FitAllXEqual = 7,          // polynomial: every x is the same
    FitXNotPositive = 8,       // power law: some x is zero or negative
    FitNotFinite = 9,          // a value is infinite, or the result overflowed
    FitYAllEqual = 10,         // logarithmic: every y is the same (the slope is zero)
    FitNoPoints = 11,          // no row has a number in both the X column and the series
};

// Highest least-squares order (ten coefficients).
constexpr int kMaxFitOrder = 9;

// "None", "Spline", ... as the series dialog lists them; "" for an unknown kind.
QString fitKindName(int fit);
// The text of a result code; code 3 depends on the kind. "" for 0 or an unknown code.
QString fitErrorText(int fit, int code);
// Kinds 4..8, whose coefficients FitValue evaluates.
bool isLeastSquaresFit(int fit);

struct LeastSquaresResult {
    int error = 0;
    double sumSquares = 0, standardError = 0;
    std::vector<double> fitted, residuals;
    std::array<double, 10> coefficients{};
};

// Fits y as a function of x with `terms` basis functions (Power law, Exponential and
// Logarithmic always use two). Coefficients in FitCoefficients order (c1 first). With
// `keepPoints` false, `fitted` and `residuals` stay empty (sums are still computed). A
// failed fit (error != 0) has all coefficients 0; one without error has only finite ones.
// More than ten terms give code 3, a kind other than 4..8 code 4.
LeastSquaresResult LeastSquares(std::span<const double> x, std::span<const double> y, int kind,
                                int terms, bool keepPoints = true);

// Natural cubic spline through the points in data order; x must be strictly monotonic.
struct SplineTable {
    std::vector<double> h, M; // per point: step to the next point, second derivative
};
// 0; 6 when a step is zero or changes direction; 9 when the values overflow.
int SplineSetup(std::span<const double> x, std::span<const double> y, SplineTable& out);
// Interval i is 0-based here (between point i and i+1).
double SplineValue(const SplineTable& t, std::span<const double> x, std::span<const double> y,
                   int i, double at);

// Natural cubic splines x(t), y(t) over the point index t.
struct ParametricSplineTable {
    std::vector<double> Mx, My;
};
void ParametricSplineSetup(std::span<const double> x, std::span<const double> y,
                           ParametricSplineTable& out);
// t is the 0-based point index (interval i = floor(t), last interval for t = n-1).
std::pair<double, double> ParametricSplineValue(const ParametricSplineTable& t,
                                                std::span<const double> x,
                                                std::span<const double> y, double at);

// The value of a least-squares fit (kinds 4..8) at x from the series' FitCoefficients and
// Order; 0 for other kinds. With Ind false x is the series' y.
double FitValue(const TDataArray& series, double x);
double FitValue(int fit, int order, const std::array<double, 10>& coefficients, double x);

// Fits every column of the set (writes Order clamp, FitError, FitCoefficients). Returns the
// message to show ("Error in curve fits:\r\r..." with a line per failed series) or "" when
// every fit succeeded. The caller shows it, with help topic 601.
QString ComputeFits(TPlotData& data);

// Moving-average curve: the means of x and of y over each window of `window` consecutive
// points, in data order (n - window + 1 points; none when window < 1 or window > n).
void movingAverage(std::span<const double> x, std::span<const double> y, int window,
                   std::vector<double>& ax, std::vector<double>& ay);

} // namespace corvix
