// Interpolation: straight lines, splines, moving averages and least-squares fits, at,
// between and outside the points, and every result code.
#include "data/CurveFit.h"
#include "data/Interpolate.h"
#include "data/TPlotData.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace corvix;

namespace {

TDataArray numbers(int role, const std::vector<double>& v) {
    TDataArray c;
    c.Role = role;
    QStringList cells{QStringLiteral("name")};
    for (double d : v)
        cells << QString::number(d, 'g', 17);
    c.setCells(cells);
    return c;
}

// X column 0 and one series in column 1 with the given fit, fits computed.
TPlotData series(const std::vector<double>& x, const std::vector<double>& y, int fit = FitNone,
                 int order = 1, bool ind = true) {
    TPlotData d;
    d.Columns = {numbers(roleNone, x), numbers(roleSeries, y)};
    d.Columns[1].Fit = fit;
    d.Columns[1].Order = order;
    d.Columns[1].Ind = ind;
    ComputeFits(d);
    return d;
}

const QString kOutside = QStringLiteral("Value not within bounds of data.");
const QString kLinear =
    QStringLiteral("Value is for linear interpolation as there is an error with the curve fit.");

} // namespace

TEST(Interpolate, StraightLinesAndBounds) {
    const TPlotData plain = series({1, 2, 3}, {10, 20, 30});
    const TPlotData line = series({1, 2, 3}, {10, 20, 30}, FitPolynomial, 1);
    struct Case {
        const char* what;
        const TPlotData& data;
        double t;
        int code;
        double value;
    };
    const Case cases[] = {
        {"between", plain, 2.5, 0, 25},
        {"at the first point: nothing below it", plain, 1, 1, 0},
        {"at the last point: points 2 and 3 enclose it", plain, 3, 0, 30},
        {"above the data", plain, 3.5, 1, 0},
        {"below the data", plain, 0.5, 1, 0},
        // A least-squares fit is evaluated above the data, never below it.
        {"fit above the data", line, 3.5, 0, 35},
        {"fit inside", line, 1.25, 0, 12.5},
        {"fit below the data", line, 0.5, 1, 0},
    };
    for (const Case& c : cases) {
        const InterpolationResult r = Interpolate(c.data, 1, c.t);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_NEAR(r.value, c.value, 1e-12) << c.what;
        EXPECT_EQ(r.message, c.code == 1 ? kOutside : QString()) << c.what;
    }
}

TEST(Interpolate, SeriesThatCannotBeInterpolated) {
    TPlotData d = series({1, 2, 3}, {10, 20, 30});
    d.Columns.append(numbers(roleLabels, {1, 2, 3}));
    d.Columns.append(numbers(roleNone, {1, 2, 3}));
    for (int column : {0, 2, 3, 4, -1}) {
        const InterpolationResult r = Interpolate(d, column, 1.5);
        EXPECT_EQ(r.code, 3) << column;
        EXPECT_EQ(r.message, QStringLiteral("Series is not a data set.")) << column;
        EXPECT_EQ(r.value, 0.0);
    }
    const InterpolationResult p =
        Interpolate(series({1, 2, 3}, {1, 4, 9}, FitParametricSpline), 1, 1.5);
    EXPECT_EQ(p.code, 4);
    EXPECT_EQ(p.message, QStringLiteral("Cannot interpolate for parametric spline curve fit."));
}

TEST(Interpolate, FailedFitFallsBackToStraightLines) {
    // The spline fails on the repeated x; the points are joined by straight lines.
    const TPlotData spline = series({1, 2, 2, 3}, {1, 5, 6, 7}, FitSpline);
    ASSERT_EQ(spline.Columns.at(1).FitError, FitSplineError);
    InterpolationResult r = Interpolate(spline, 1, 1.5);
    EXPECT_EQ(r.code, -1);
    EXPECT_DOUBLE_EQ(r.value, 3.0);
    EXPECT_EQ(r.message, kLinear);
    EXPECT_EQ(Interpolate(spline, 1, 3.5).code, 1);

    // A polynomial whose system is singular is not drawn, and not used here either.
    const TPlotData poly = series({1, 1, 2, 2}, {1, 2, 3, 4}, FitPolynomial, 2);
    ASSERT_EQ(poly.Columns.at(1).FitError, FitNoSolution);
    r = Interpolate(poly, 1, 1.5);
    EXPECT_EQ(r.code, -1);
    EXPECT_DOUBLE_EQ(r.value, 2.0 + 0.5 * (3.0 - 2.0));
}

TEST(Interpolate, SplineBetweenPoints) {
    // Natural spline through these points; the value at 2.75 was computed with numpy by a
    // dense solve of the spline equations (see CurveFitTest).
    const TPlotData d = series({0, 1, 2.5, 3, 4.5}, {0, 2, 1, 3, 2.5}, FitSpline, 5);
    const InterpolationResult r = Interpolate(d, 1, 2.75);
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.value, 1.9602374551971327, 1e-12);
    EXPECT_NEAR(Interpolate(d, 1, 1.0).value, 2.0, 1e-12);
    EXPECT_EQ(Interpolate(d, 1, 0.0).code, 1);
    EXPECT_EQ(Interpolate(d, 1, 4.6).code, 1);
}

TEST(Interpolate, MovingAverageWindows) {
    const TPlotData d = series({1, 2, 3, 4}, {1, 3, 5, 7}, FitMovingAverage, 2);
    InterpolationResult r = Interpolate(d, 1, 2.2);
    EXPECT_EQ(r.code, 0);
    EXPECT_DOUBLE_EQ(r.value, 3.4);
    // k = 3 leaves no second window.
    EXPECT_EQ(Interpolate(d, 1, 3.5).code, 1);
    EXPECT_EQ(Interpolate(d, 1, 1.0).code, 1);
    // Two windows whose mean x rounds to the same double: (0 + 1e17) / 2 and (1e17 + 2) / 2.
    const TPlotData same = series({0, 1e17, 2}, {1, 2, 3}, FitMovingAverage, 2);
    r = Interpolate(same, 1, 1);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.message, QStringLiteral("Cannot interpolate two consecutive equal values."));
}

TEST(Interpolate, LeastSquaresKindsAndIndependentY) {
    // y = 2 x^2 exactly: power law a0 = 2, a1 = 2.
    const TPlotData power = series({1, 2, 3}, {2, 8, 18}, FitPowerLaw);
    EXPECT_NEAR(Interpolate(power, 1, 2.5).value, 12.5, 1e-12);
    // Ind false: x = y / 10 as a function of y, t is a y value.
    const TPlotData swapped = series({1, 2, 3}, {10, 20, 30}, FitPolynomial, 1, false);
    InterpolationResult r = Interpolate(swapped, 1, 25);
    EXPECT_EQ(r.code, 0);
    EXPECT_NEAR(r.value, 2.5, 1e-12);
    EXPECT_EQ(Interpolate(swapped, 1, 5).code, 1);
    // Fourier series through sin x: evaluated at the value asked.
    std::vector<double> x, y;
    for (int i = 0; i < 12; ++i) {
        x.push_back(i * 0.5);
        y.push_back(1 + std::sin(i * 0.5));
    }
    const TPlotData fourier = series(x, y, FitFourier, 2);
    EXPECT_NEAR(Interpolate(fourier, 1, 2.2).value, 1 + std::sin(2.2), 1e-12);
}

TEST(Interpolate, FitFormulaWithoutFiniteValue) {
    // Logarithmic fit of negative x: a1 < 0, so above the data a1 t is not positive.
    const TPlotData d = series({-16, -8, -4, -2, -1}, {4.5, 3.6, 2.4, 1.6, 0.5}, FitLogarithmic);
    ASSERT_EQ(d.Columns.at(1).FitError, 0);
    ASSERT_LT(d.Columns.at(1).FitCoefficients[1], 0);
    InterpolationResult r = Interpolate(d, 1, 0.5);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.message,
              QStringLiteral("Invalid floating point operation: logarithm of a negative number."));
    r = Interpolate(d, 1, 0.0);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.message, QStringLiteral("Floating point division by zero: logarithm of 0."));
    // Exponential growth beyond the range of doubles.
    const TPlotData e = series({0, 1, 2}, {1, 10, 100}, FitExponential);
    r = Interpolate(e, 1, 1000);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(r.message,
              QStringLiteral("Floating point overflow: the value of the curve fit is too large."));
}

TEST(Interpolate, RangeOfValuesFromOneReading) {
    TPlotData d = series({0, 1, 2.5, 3, 4.5}, {0, 2, 1, 3, 2.5}, FitSpline, 5);
    const SeriesInterpolator interp(d, 1);
    std::vector<InterpolationResult> once;
    for (double t = -0.5; t <= 5.0; t += 0.25)
        once.push_back(Interpolate(d, 1, t));
    // The interpolator keeps its own copy of the points.
    d.Columns[1].setCell(2, QStringLiteral("100"));
    size_t i = 0;
    for (double t = -0.5; t <= 5.0; t += 0.25, ++i) {
        const InterpolationResult r = interp.at(t);
        EXPECT_EQ(r.code, once[i].code) << t;
        EXPECT_EQ(r.value, once[i].value) << t;
        EXPECT_EQ(r.message, once[i].message) << t;
    }
    EXPECT_EQ(SeriesInterpolator(d, 0).at(1.0).code, 3);
}
