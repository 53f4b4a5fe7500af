// Curve fits: least squares of every kind against independently computed references, the
// result codes and their texts, splines, moving averages and the fits of a whole data set.
//
// Reference coefficients were computed with numpy 1.24 (python3-numpy) from the same inputs:
//   polynomial:  numpy.polyfit(x, y, order)[::-1]
//   Fourier:     numpy.linalg.lstsq on the columns 1, cos x, sin x, cos 2x, sin 2x
//   power law:   b, a = polyfit(log x, log y, 1)  ->  (exp a, b)
//   exponential: b, a = polyfit(x, log y, 1)      ->  (exp a, b)
//   logarithmic: b, a = polyfit(log x, y, 1)      ->  (b, exp(a / b))
//   splines:     the natural-spline equations solved as one dense system (numpy.linalg.solve)
//                and evaluated in the textbook A/B form, not the sweep the program uses.
#include "data/CurveFit.h"
#include "data/FitReport.h"
#include "data/TPlotData.h"
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace corvix;

namespace {

// The column's name comes first, then each value written with 17 significant digits so it reads
// back as the same double.
QStringList numberCells(const QString& name, const std::vector<double>& v) {
    QStringList cells{name};
    for (double d : v)
        cells << QString::number(d, 'g', 17);
    return cells;
}

// setCells stores the cells as given, the first one included; dataSet then turns that first cell
// into the name.
TDataArray column(int role, const QStringList& cells) {
    TDataArray c;
    c.Role = role;
    c.setCells(cells);
    return c;
}

// A set with an X column and one series per entry of `ys`.
TPlotData dataSet(const std::vector<double>& x, const std::vector<std::vector<double>>& ys) {
    TPlotData d;
    d.Columns.append(column(roleNone, numberCells(QStringLiteral("X"), x)));
    for (size_t i = 0; i < ys.size(); ++i) {
        TDataArray s = column(roleSeries, numberCells(QStringLiteral("S%1").arg(i + 1), ys[i]));
        // The first cell, S1, S2 and so on, becomes the column's name, which the fit error
        // messages print before each reason.
        s.TakeNameFromFirstRow();
        d.Columns.append(s);
    }
    return d;
}

// All ten coefficient slots are checked, and slots beyond want's length must be zero, so leftovers
// from a higher order show up. The tolerance is rel × max(1, |w|): absolute near zero, relative
// for large coefficients.
void expectNear(const std::array<double, 10>& got, const std::vector<double>& want, double rel,
                const char* what) {
    for (size_t k = 0; k < 10; ++k) {
        const double w = k < want.size() ? want[k] : 0.0;
        EXPECT_NEAR(got[k], w, rel * std::max(1.0, std::fabs(w)))
            << what << ": coefficient " << k + 1;
    }
}

} // namespace

// terms is the number of coefficients, one more than the order that FitValue takes below.
TEST(LeastSquares, EveryKindAgainstReference) {
    struct Case {
        const char* what;
        int kind, terms;
        std::vector<double> x, y, coefficients;
        double rel;
    };
    // xf spans 0 to 6 for the Fourier terms in x and 2x. xp and xe stay positive for the
    // logarithms the power law and exponential need. xl doubles at each step.
    const std::vector<double> xf{0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6};
    const std::vector<double> yf{2.0, 2.9, 3.1, 2.2, 1.0, 0.1, -0.2, 0.4, 1.5, 2.6, 3.2, 2.8, 1.9};
    const std::vector<double> xp{1, 2, 3, 4, 5, 6}, yp{2.1, 5.9, 11.8, 19.5, 28.0, 39.2};
    const std::vector<double> xe{0, 0.5, 1, 1.5, 2, 2.5}, ye{1.0, 1.7, 2.6, 4.4, 7.5, 12.0};
    const std::vector<double> xl{1, 2, 4, 8, 16}, yl{0.5, 1.6, 2.4, 3.6, 4.5};
    auto negated = [](std::vector<double> v) {
        for (double& d : v)
            d = -d;
        return v;
    };
    // In the negated rows, all-negative y flips only the leading coefficient of the power law and
    // the exponential. All-negative x for the logarithmic fit flips only the second coefficient,
    // which multiplies x inside the logarithm.
    const Case cases[] = {
        {"cubic",
         FitPolynomial,
         4,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1.2, 2.9, 7.1, 15.8, 31.0, 54.9, 89.7, 137.2, 199.1, 277.3},
         {1.2983216783217624, 0.8850038850038245, 0.30710955710956794, 0.3337606837606833},
         1e-12},
        // Far from zero: the power form is ill-conditioned, the Chebyshev solve is not.
        {"quadratic near 1000",
         FitPolynomial,
         3,
         {1000.0, 1001.5, 1003.0, 1004.0, 1006.5, 1008.0, 1010.0},
         {3.0, 2.5, 2.8, 3.9, 5.1, 7.7, 10.2},
         {98274.3167974782, -196.31278647966695, 0.09804131291856547},
         1e-8},
        {"constant", FitPolynomial, 1, {1, 2, 3, 4}, {1, 2, 4, 5}, {3.0}, 1e-15},
        {"Fourier 4",
         FitFourier,
         5,
         xf,
         yf,
         {1.7940463333464785, 1.263221028378031, -0.33756360913928746, -0.7991041536441382,
          0.3673866292877114},
         1e-12},
        {"power law", FitPowerLaw, 2, xp, yp, {2.007248567729109, 1.6378300702034396}, 1e-12},
        // The order passed in does not matter: always two coefficients.
        {"power law, order ignored",
         FitPowerLaw,
         7,
         xp,
         yp,
         {2.007248567729109, 1.6378300702034396},
         1e-12},
        {"power law, all y negative",
         FitPowerLaw,
         2,
         xp,
         negated(yp),
         {-2.007248567729109, 1.6378300702034396},
         1e-12},
        {"exponential", FitExponential, 2, xe, ye, {1.0014898084630963, 0.9944828944729748}, 1e-12},
        {"exponential, all y negative",
         FitExponential,
         2,
         xe,
         negated(ye),
         {-1.0014898084630963, 0.9944828944729748},
         1e-12},
        {"logarithmic", FitLogarithmic, 2, xl, yl, {1.4426950408889632, 1.433955248015827}, 1e-12},
        {"logarithmic, all x negative",
         FitLogarithmic,
         2,
         negated(xl),
         yl,
         {1.4426950408889632, -1.433955248015827},
         1e-12},
    };
    for (const Case& c : cases) {
        const LeastSquaresResult r = LeastSquares(c.x, c.y, c.kind, c.terms);
        ASSERT_EQ(r.error, 0) << c.what;
        expectNear(r.coefficients, c.coefficients, c.rel, c.what);
        ASSERT_EQ(r.fitted.size(), c.x.size()) << c.what;
        ASSERT_EQ(r.residuals.size(), c.x.size()) << c.what;
        for (size_t i = 0; i < c.x.size(); ++i) {
            // The fitted values are the fit's own formula at each point.
            const double f = FitValue(c.kind, c.terms - 1, r.coefficients, c.x[i]);
            EXPECT_NEAR(r.fitted[i], f, 1e-9 * std::max(1.0, std::fabs(f))) << c.what << i;
            // A residual is the fitted value minus the measured one.
            EXPECT_DOUBLE_EQ(r.residuals[i], r.fitted[i] - c.y[i]) << c.what << i;
        }
    }
}

TEST(LeastSquares, SumOfSquaresAndStandardError) {
    // numpy: residuals of polyval(polyfit(x, y, 3)) - y; ss = 0.19040559440556820,
    // se = sqrt(ss / (10 - 4)) = 0.17814113992635550.
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> y{1.2, 2.9, 7.1, 15.8, 31.0, 54.9, 89.7, 137.2, 199.1, 277.3};
    const LeastSquaresResult r = LeastSquares(x, y, FitPolynomial, 4);
    EXPECT_NEAR(r.sumSquares, 0.1904055944055682, 1e-12);
    EXPECT_NEAR(r.standardError, 0.1781411399263555, 1e-12);
    // As many points as terms: an exact fit and no standard error.
    const LeastSquaresResult exact = LeastSquares(
        std::vector<double>{0, 1, 2, 4}, std::vector<double>{1, 3, 2, 5}, FitPolynomial, 4);
    // With as many points as terms the standard error's divisor, points minus terms, is zero. The
    // result is 0 rather than a division by zero.
    EXPECT_EQ(exact.error, 0);
    EXPECT_NEAR(exact.sumSquares, 0.0, 1e-24);
    EXPECT_EQ(exact.standardError, 0.0);
    // Without the points only the sums are kept.
    const LeastSquaresResult bare = LeastSquares(x, y, FitPolynomial, 4, false);
    EXPECT_TRUE(bare.fitted.empty());
    EXPECT_TRUE(bare.residuals.empty());
    EXPECT_EQ(bare.coefficients, r.coefficients);
    EXPECT_EQ(bare.sumSquares, r.sumSquares);
}

TEST(LeastSquares, ErrorCodesAndTheirTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int kind, terms;
        std::vector<double> x, y;
        int code;
        const char* text;
    };
    // One code can read differently per kind: 3 is "order too high" for polynomial and Fourier but
    // names the sign problem for power law, exponential and logarithmic. Code 10 catches constant
    // y for the logarithmic fit before its slope of zero would be divided into.
    const Case cases[] = {
        {"one point", FitPolynomial, 1, {1}, {2}, 1, "less than two points"},
        {"no terms", FitPolynomial, 0, {1, 2, 3}, {1, 2, 3}, 2, "order too low"},
        {"fewer points than terms", FitPolynomial, 4, {1, 2, 3}, {1, 2, 3}, 3, "order too high"},
        // The checks overwrite one another in this order.
        {"one point, no terms", FitPolynomial, 0, {1}, {1}, 2, "order too low"},
        {"one point, three terms", FitFourier, 3, {1}, {1}, 3, "order too high"},
        {"Fourier, fewer points than terms",
         FitFourier,
         5,
         {1, 2, 3},
         {1, 2, 3},
         3,
         "order too high"},
        {"power law, one point", FitPowerLaw, 2, {1}, {1}, 1, "less than two points"},
        {"power law, one positive y among negatives",
         FitPowerLaw,
         2,
         {1, 2, 3, 4},
         {-1, -2, 3, -4},
         3,
         "y values of differing sign"},
        {"power law, a zero y",
         FitPowerLaw,
         2,
         {1, 2, 3},
         {1, 0, 3},
         3,
         "y values of differing sign"},
        {"power law, a negative x",
         FitPowerLaw,
         2,
         {1, -2, 3},
         {1, 2, 3},
         8,
         "x values not all positive"},
        {"power law, a zero x",
         FitPowerLaw,
         2,
         {0, 2, 3},
         {1, 2, 3},
         8,
         "x values not all positive"},
        {"exponential, differing y",
         FitExponential,
         2,
         {1, 2, 3},
         {2, -1, 3},
         3,
         "y values of differing sign"},
        {"logarithmic, differing x",
         FitLogarithmic,
         2,
         {1, 2, -3},
         {1, 2, 3},
         3,
         "x values of differing sign"},
        {"polynomial, all x equal",
         FitPolynomial,
         3,
         {2, 2, 2, 2},
         {1, 2, 3, 4},
         7,
         "x values all equal"},
        {"logarithmic, constant y",
         FitLogarithmic,
         2,
         {1, 2, 3},
         {5, 5, 5},
         10,
         "y values all equal"},
        {"logarithmic, zero y", FitLogarithmic, 2, {1, 2, 3}, {0, 0, 0}, 10, "y values all equal"},
        // Singular normal equations, whatever rounding leaves in the pivots.
        {"exponential, all x equal", FitExponential, 2, {3, 3, 3}, {1, 2, 3}, 4, "no solution"},
        {"logarithmic, all x equal", FitLogarithmic, 2, {3, 3, 3}, {1, 2, 3}, 4, "no solution"},
        {"power law, all x equal", FitPowerLaw, 2, {7, 7}, {1, 2}, 4, "no solution"},
        {"polynomial, fewer distinct x than terms",
         FitPolynomial,
         4,
         {1, 1, 2, 2, 3, 3},
         {1, 2, 3, 4, 5, 6},
         4,
         "no solution"},
        {"Fourier, fewer distinct x than terms",
         FitFourier,
         3,
         {0.5, 0.5, 0.5},
         {1, 2, 3},
         4,
         "no solution"},
        {"an infinite x", FitPolynomial, 2, {1, inf, 3}, {1, 2, 3}, 9, "values out of range"},
        {"an infinite y", FitExponential, 2, {1, 2, 3}, {1, 2, inf}, 9, "values out of range"},
        // A range of 1e-300 makes x^9 coefficients overflow.
        {"polynomial, coefficients overflow",
         FitPolynomial,
         10,
         {0, 1e-300, 2e-300, 3e-300, 4e-300, 5e-300, 6e-300, 7e-300, 8e-300, 9e-300},
         {1, -1, 1, -1, 1, -1, 1, -1, 1, -1},
         9,
         "values out of range"},
        // Slope zero over ln x with a nonzero mean: a1 = exp(mean / 0).
        {"logarithmic, no slope",
         FitLogarithmic,
         2,
         {1, M_E, M_E * M_E},
         {1, 2, 1},
         9,
         "values out of range"},
    };
    for (const Case& c : cases) {
        const LeastSquaresResult r = LeastSquares(c.x, c.y, c.kind, c.terms);
        EXPECT_EQ(r.error, c.code) << c.what;
        EXPECT_EQ(fitErrorText(c.kind, r.error), QString::fromUtf8(c.text)) << c.what;
        // A failed fit leaves no coefficient behind.
        expectNear(r.coefficients, {}, 0.0, c.what);
        EXPECT_TRUE(r.fitted.empty()) << c.what;
    }
}

TEST(CurveFit, KindNamesAndCodeTexts) {
    const char* names[] = {"None",           "Spline",      "Parametric Spline",
                           "Moving Average", "Polynomial",  "Finite Fourier Series",
                           "Power Law",      "Exponential", "Logarithmic"};
    // Kinds 0 to 8 are named in order.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(fitKindName(k), QString::fromUtf8(names[k]));
    // A kind past the last gives an empty name.
    EXPECT_EQ(fitKindName(9), QString());

    struct Case {
        int fit, code;
        const char* text;
    };
    // Code 0 has no text. Code 3 under moving average reads as an order problem.
    const Case cases[] = {
        {FitPolynomial, 1, "less than two points"},
        {FitPolynomial, 2, "order too low"},
        {FitPolynomial, 3, "order too high"},
        {FitFourier, 3, "order too high"},
        {FitMovingAverage, 3, "order too high"},
        {FitPowerLaw, 3, "y values of differing sign"},
        {FitExponential, 3, "y values of differing sign"},
        {FitLogarithmic, 3, "x values of differing sign"},
        {FitPolynomial, 4, "no solution"},
        {FitSpline, 5, "less than three points"},
        {FitSpline, 6, "cubic spline fit error"},
        {FitPolynomial, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitErrorText(c.fit, c.code), QString::fromUtf8(c.text)) << c.fit << c.code;
}

TEST(FitValue, EveryFormula) {
    // With c = 2, −1, 0.5, 3, the order picks how many coefficients are used, so order 2 ignores
    // the 3. The Fourier order 3 uses 1, cos x, sin x, cos 2x. The power law is a1 × x^a2, the
    // exponential a1 × e^(a2 x), and the logarithmic a1 × ln(a2 x), so 3 × ln(2 × 5).
    std::array<double, 10> c{2, -1, 0.5, 3, 0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(FitValue(FitPolynomial, 2, c, 2.0), 2 - 2 + 0.5 * 4);
    EXPECT_DOUBLE_EQ(FitValue(FitPolynomial, 3, c, 2.0), 2 - 2 + 0.5 * 4 + 3 * 8);
    EXPECT_DOUBLE_EQ(FitValue(FitPolynomial, 0, c, 2.0), 2);
    EXPECT_NEAR(FitValue(FitFourier, 3, c, 0.7),
                2 - std::cos(0.7) + 0.5 * std::sin(0.7) + 3 * std::cos(1.4), 1e-14);
    EXPECT_DOUBLE_EQ(FitValue(FitPowerLaw, 1, c, 4.0), 2 * std::pow(4.0, -1.0));
    EXPECT_DOUBLE_EQ(FitValue(FitExponential, 1, c, 1.5), 2 * std::exp(-1.5));
    const std::array<double, 10> lc{3, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(FitValue(FitLogarithmic, 1, lc, 5.0), 3 * std::log(10.0));
    // Splines have no closed formula here, so FitValue gives 0 for them.
    EXPECT_EQ(FitValue(FitSpline, 1, c, 5.0), 0.0);

    TDataArray s;
    s.Fit = FitPolynomial;
    s.Order = 1;
    s.FitCoefficients = c;
    // The column overload reads Fit, Order and FitCoefficients: 2 + (−1) × 3 = −1.
    EXPECT_DOUBLE_EQ(FitValue(s, 3.0), 2 - 3);
}

TEST(Spline, NaturalSplineAgainstDenseSolve) {
    const std::vector<double> x{0, 1, 2.5, 3, 4.5}, y{0, 2, 1, 3, 2.5};
    SplineTable t;
    ASSERT_EQ(SplineSetup(x, y, t), 0);
    // M holds second derivatives, with zero at both ends as a natural spline requires. h[1] is
    // x[2] − x[1] = 1.5.
    const double M[] = {0.0, -6.301075268817205, 10.336917562724015, -7.792114695340502, 0.0};
    ASSERT_EQ(t.M.size(), 5u);
    ASSERT_EQ(t.h.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(t.M[i], M[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(t.h[1], 1.5);
    struct At {
        int interval;
        double at, value;
    };
    const At ats[] = {{0, 0.5, 1.3938172043010753},
                      {1, 1.7, 1.0200780565511747},
                      {2, 2.75, 1.9602374551971327},
                      {3, 4.0, 3.5324571883711666}};
    // The interval index i selects the piece from x[i] to x[i + 1], as the loop below confirms at
    // both ends.
    for (const At& a : ats)
        EXPECT_NEAR(SplineValue(t, x, y, a.interval, a.at), a.value, 1e-12) << a.at;
    // Through every point.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(SplineValue(t, x, y, i, x[i]), y[i], 1e-12);
        EXPECT_NEAR(SplineValue(t, x, y, i, x[i + 1]), y[i + 1], 1e-12);
    }
}

TEST(Spline, DirectionAndSteps) {
    SplineTable t;
    struct Case {
        const char* what;
        std::vector<double> x;
        int code;
    };
    // x may rise or fall but must be strict: a repeat or a turn back gives 6. Non-finite input or
    // slopes give 9.
    const Case cases[] = {
        {"rising", {1, 2, 3}, 0},
        {"all falling", {3, 2, 1}, 0},
        {"a repeated x", {1, 2, 2, 3}, 6},
        {"turning back", {1, 3, 2, 4}, 6},
        {"an infinite x", {1, 2, std::numeric_limits<double>::infinity()}, 9},
        // Steps of 1e-300 under values of 1e300: the slopes overflow.
        {"overflowing slopes", {0, 1e-300, 2e-300}, 9},
    };
    for (const Case& c : cases) {
        // The code-9 rows alternate y between ±1e300, so steps of 1e-300 make slopes of order
        // 1e600. The other rows get i², ordinary values.
        std::vector<double> y(c.x.size());
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = i % 2 ? -1e300 : 1e300;
        if (c.code != 9)
            for (size_t i = 0; i < y.size(); ++i)
                y[i] = static_cast<double>(i * i);
        EXPECT_EQ(SplineSetup(c.x, y, t), c.code) << c.what;
    }
    // A falling spline is the rising one mirrored.
    const std::vector<double> up{0, 1, 2.5, 3, 4.5}, down{-4.5, -3, -2.5, -1, 0};
    const std::vector<double> yUp{0, 2, 1, 3, 2.5}, yDown{2.5, 3, 1, 2, 0};
    SplineTable a, b;
    ASSERT_EQ(SplineSetup(up, yUp, a), 0);
    ASSERT_EQ(SplineSetup(down, yDown, b), 0);
    EXPECT_NEAR(SplineValue(a, up, yUp, 1, 1.7), SplineValue(b, down, yDown, 2, -1.7), 1e-12);
}

TEST(ParametricSpline, UnitStepsAgainstDenseSolve) {
    const std::vector<double> x{0, 1, 1, 0, -0.5}, y{0, 0, 1, 1, 2};
    ParametricSplineTable t;
    // The parameter advances by 1 per point, and x and y each get their own natural spline in it,
    // so the ends of Mx and My are zero.
    ParametricSplineSetup(x, y, t);
    const double Mx[] = {0.0, -1.125, -1.5, 1.125, 0.0};
    const double My[] = {0.0, 2.142857142857143, -2.571428571428571, 2.142857142857143, 0.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(t.Mx[i], Mx[i], 1e-14) << i;
        EXPECT_NEAR(t.My[i], My[i], 1e-14) << i;
    }
    // Parameter 1.25 lies a quarter of the way from point 1 to point 2.
    auto [x1, y1] = ParametricSplineValue(t, x, y, 1.25);
    EXPECT_NEAR(x1, 1.1201171875, 1e-14);
    EXPECT_NEAR(y1, 0.23325892857142858, 1e-14);
    auto [x2, y2] = ParametricSplineValue(t, x, y, 3.5);
    EXPECT_NEAR(x2, -0.3203125, 1e-14);
    EXPECT_NEAR(y2, 1.3660714285714286, 1e-14);
    // The last point lies on the last interval; every point is met.
    for (int i = 0; i < 5; ++i) {
        auto [px, py] = ParametricSplineValue(t, x, y, i);
        EXPECT_NEAR(px, x[i], 1e-14);
        EXPECT_NEAR(py, y[i], 1e-14);
    }
    // Two points: a straight line; one point: itself.
    ParametricSplineSetup(std::vector<double>{0, 2}, std::vector<double>{0, 4}, t);
    auto [lx, ly] =
        ParametricSplineValue(t, std::vector<double>{0, 2}, std::vector<double>{0, 4}, 0.5);
    EXPECT_DOUBLE_EQ(lx, 1.0);
    EXPECT_DOUBLE_EQ(ly, 2.0);
    ParametricSplineSetup(std::vector<double>{3}, std::vector<double>{4}, t);
    auto [ox, oy] = ParametricSplineValue(t, std::vector<double>{3}, std::vector<double>{4}, 0.0);
    EXPECT_EQ(ox, 3.0);
    EXPECT_EQ(oy, 4.0);
}

TEST(MovingAverage, WindowMeansInDataOrder) {
    std::vector<double> ax, ay;
    // Each window of w consecutive points yields the mean of its x and of its y, so there are n −
    // w + 1 results: 4 points with window 2 give 3.
    movingAverage(std::vector<double>{1, 2, 3, 4}, std::vector<double>{1, 3, 5, 7}, 2, ax, ay);
    EXPECT_EQ(ax, (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(ay, (std::vector<double>{2, 4, 6}));
    // Points stay in data order, unsorted: (4 + 1 + 3) / 3 = 8/3.
    movingAverage(std::vector<double>{4, 1, 3}, std::vector<double>{0, 3, 6}, 3, ax, ay);
    EXPECT_EQ(ax, (std::vector<double>{8.0 / 3}));
    EXPECT_EQ(ay, (std::vector<double>{3}));
    // A window of zero, a negative one, or one wider than the data gives no points at all.
    for (int w : {0, -1, 5}) {
        movingAverage(std::vector<double>{1, 2, 3, 4}, std::vector<double>{1, 2, 3, 4}, w, ax, ay);
        EXPECT_TRUE(ax.empty() && ay.empty()) << w;
    }
    // A huge value leaving the window takes none of its neighbours' digits with it.
    movingAverage(std::vector<double>{1e300, 1, 1, 3}, std::vector<double>{-1e-300, 1e20, 1, 2}, 2,
                  ax, ay);
    // Each mean must equal a fresh sum of its own window. A running sum would carry the rounding
    // of 1e300 and 1e20 forward and miss the exact 1 and 1.5.
    EXPECT_EQ(ax, (std::vector<double>{5e299, 1, 2}));
    EXPECT_EQ(ay, (std::vector<double>{5e19, 5e19 + 0.5, 1.5}));
}

TEST(ComputeFits, ReducedPolynomialIsReportedAndKept) {
    TPlotData d = dataSet({0, 1, 2, 4}, {{1, 3, 2, 5}});
    d.Columns[1].Fit = FitPolynomial;
    d.Columns[1].Order = 5;
    d.Columns[1].FitCoefficients.fill(7.0); // from an earlier fit: must go
    // Order 5 on four points is too high. The fit is redone at the highest order the points allow,
    // a cubic here, and the error is still reported.
    EXPECT_EQ(ComputeFits(d), QStringLiteral("Error in curve fits:\r\rS1: order too high"));
    const TDataArray& s = d.Columns.at(1);
    // The reduced fit clears FitError, and the requested Order stays 5.
    EXPECT_EQ(s.FitError, 0);
    EXPECT_EQ(s.Order, 5);
    // numpy.polyfit(x, y, 3): the cubic through the four points.
    expectNear(s.FitCoefficients,
               {1.0000000000000089, 4.666666666666642, -3.249999999999987, 0.5833333333333313},
               1e-12, "cubic");
    for (double x : {0.0, 1.0, 2.0, 4.0})
        EXPECT_NEAR(FitValue(s, x), x == 0 ? 1 : x == 1 ? 3 : x == 2 ? 2 : 5, 1e-12);
}

TEST(ComputeFits, MessagesOfEveryFailingSeries) {
    // Columns: X, five series with different fits, one label column that is never fitted.
    TPlotData d = dataSet({1, 2, 2, 3},
                          {{1, 2, 3, 4}, {1, -2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}, {1, 1, 1, 1}});
    // The repeated x = 2 breaks the spline (code 6). S2 has a negative y for the power law.
    // Windows of 5 and 0 over four points are too high and too low. The constant S5 fails the
    // logarithmic fit with code 10.
    d.Columns[1].Fit = FitSpline;
    d.Columns[2].Fit = FitPowerLaw;
    d.Columns[3].Fit = FitMovingAverage;
    d.Columns[3].Order = 5;
    d.Columns[4].Fit = FitMovingAverage;
    d.Columns[4].Order = 0;
    d.Columns[5].Fit = FitLogarithmic;
    TDataArray labels = column(roleLabels, {"L", "1", "2"});
    labels.Fit = FitPolynomial;
    labels.Order = 3;
    d.Columns.append(labels);
    // The message is a header, then one \r-separated line per failing series in column order.
    EXPECT_EQ(ComputeFits(d), QStringLiteral("Error in curve fits:\r"
                                             "\rS1: cubic spline fit error"
                                             "\rS2: y values of differing sign"
                                             "\rS3: order too high"
                                             "\rS4: order too low"
                                             "\rS5: y values all equal"));
    EXPECT_EQ(d.Columns.at(1).FitError, FitSplineError);
    // The power law's sign failure shares code 3 with "order too high", hence FitOrderTooHigh in
    // the column but the sign text in the message.
    EXPECT_EQ(d.Columns.at(2).FitError, FitOrderTooHigh);
    EXPECT_EQ(d.Columns.at(3).FitError, FitOrderTooHigh);
    EXPECT_EQ(d.Columns.at(4).FitError, FitOrderTooLow);
    EXPECT_EQ(d.Columns.at(5).FitError, FitYAllEqual);
    // The labels column is never fitted, whatever its Fit and Order say.
    EXPECT_EQ(d.Columns.at(6).FitError, 0);

    // The same set with usable data reports nothing and clears the codes.
    TPlotData ok = dataSet({1, 2, 3, 4}, {{1, 2, 3, 4}, {1, 2, 3, 4}});
    ok.Columns[1].Fit = FitSpline;
    // A stale code is cleared when the fit succeeds.
    ok.Columns[1].FitError = 6;
    ok.Columns[2].Fit = FitMovingAverage;
    ok.Columns[2].Order = 4;
    EXPECT_EQ(ComputeFits(ok), QString());
    EXPECT_EQ(ok.Columns.at(1).FitError, 0);
    EXPECT_EQ(ok.Columns.at(2).FitError, 0);
}

TEST(ComputeFits, PointCountsOrderClampAndIndependentY) {
    struct Case {
        const char* what;
        int fit, order;
        std::vector<double> x, y;
        int fitError, storedOrder;
        QString message;
    };
    // Polynomial order and spline density are clamped to 9, the highest the ten coefficient slots
    // hold, even when no fit is chosen. A moving-average window is not clamped. A single point
    // keeps the requested order because reducing it cannot help.
    const Case cases[] = {
        {"spline on two points",
         FitSpline,
         1,
         {1, 2},
         {1, 2},
         5,
         1,
         QStringLiteral("Error in curve fits:\r\rS1: less than three points")},
        // One point: the reduced order cannot help, the real cause is reported and kept.
        {"polynomial on one point",
         FitPolynomial,
         3,
         {1},
         {1},
         1,
         3,
         QStringLiteral("Error in curve fits:\r\rS1: less than two points")},
        {"polynomial of order -1",
         FitPolynomial,
         -1,
         {1, 2, 3},
         {1, 2, 3},
         2,
         -1,
         QStringLiteral("Error in curve fits:\r\rS1: order too low")},
        {"polynomial order 12 is stored as 9",
         FitPolynomial,
         12,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         0,
         9,
         {}},
        {"spline density 20 is stored as 9", FitSpline, 20, {1, 2, 3}, {1, 2, 3}, 0, 9, {}},
        {"moving average window 20 stays",
         FitMovingAverage,
         20,
         {1, 2, 3},
         {1, 2, 3},
         3,
         20,
         QStringLiteral("Error in curve fits:\r\rS1: order too high")},
        {"parametric spline never fails", FitParametricSpline, 1, {1}, {1}, 0, 1, {}},
        {"no fit", FitNone, 12, {1}, {1}, 0, 9, {}},
    };
    for (const Case& c : cases) {
        TPlotData d = dataSet(c.x, {c.y});
        d.Columns[1].Fit = c.fit;
        d.Columns[1].Order = c.order;
        EXPECT_EQ(ComputeFits(d), c.message) << c.what;
        EXPECT_EQ(d.Columns.at(1).FitError, c.fitError) << c.what;
        EXPECT_EQ(d.Columns.at(1).Order, c.storedOrder) << c.what;
    }

    // Ind false fits x as a function of y: x = 2y + 1 exactly.
    TPlotData d = dataSet({3, 5, 7, 9}, {{1, 2, 3, 4}});
    d.Columns[1].Fit = FitPolynomial;
    // With Ind false, y = (x − 1) / 2 is fitted as x of y, giving coefficients 1 and 2.
    d.Columns[1].Ind = false;
    EXPECT_EQ(ComputeFits(d), QString());
    expectNear(d.Columns.at(1).FitCoefficients, {1, 2}, 1e-13, "x of y");

    // A series whose cells are all text: nothing to fit, no old coefficients left, and a
    // fit asked for is an error (a report of zero coefficients would read as a result).
    for (int fit = FitNone; fit <= FitLogarithmic; ++fit) {
        SCOPED_TRACE(fitKindName(fit).toStdString());
        // dataSet with an empty vector gives a series holding only its name cell, so no row pairs
        // two numbers.
        TPlotData empty = dataSet({1, 2}, {{}});
        empty.Columns[1].Fit = fit;
        empty.Columns[1].FitCoefficients.fill(3.0);
        empty.Columns[1].FitError = 4;
        const QString message = ComputeFits(empty);
        if (fit == FitNone) {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(empty.Columns.at(1).FitError, 0);
            continue;
        }
        EXPECT_EQ(message, QStringLiteral("Error in curve fits:\r\rS1: no points (no row has "
                                          "numbers in both the X column and the series)"));
        EXPECT_EQ(empty.Columns.at(1).FitError, FitNoPoints);
        // For least-squares kinds the stale coefficients are zeroed and the report states the
        // reason, so zeros are never shown as a result.
        if (isLeastSquaresFit(fit)) {
            expectNear(empty.Columns.at(1).FitCoefficients, {}, 0.0, "no points");
            EXPECT_TRUE(curveFitReport(empty).contains(QStringLiteral("Error : no points")))
                << curveFitReport(empty).toStdString();
        }
    }
}

TEST(ComputeFits, UnchangedColumnsKeepSharingTheirStorage) {
    TPlotData d = dataSet({1, 2, 3}, {{1, 2, 3}});
    d.Columns[1].Fit = FitPolynomial;
    ASSERT_EQ(ComputeFits(d), QString());
    const TPlotData snapshot = d;
    // A second run with nothing changed must leave the set equal to the snapshot, and
    // sharesCellsWith must still report true, so the cells were not rewritten.
    EXPECT_EQ(ComputeFits(d), QString());
    EXPECT_EQ(d, snapshot);
    EXPECT_TRUE(d.Columns.at(1).sharesCellsWith(snapshot.Columns.at(1)));
}
