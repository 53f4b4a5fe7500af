// The curve fit report: headings, formulas, orders, coefficients and errors, exactly.
#include "data/CurveFit.h"
#include "data/FitReport.h"
#include "data/TPlotData.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

TDataArray named(const QString& name, int role, int fit = FitNone, int order = 1, bool ind = true,
                 std::array<double, 10> c = {}, int error = 0) {
    TDataArray a;
    a.Name = name;
    a.Role = role;
    a.Fit = fit;
    a.Order = order;
    a.Ind = ind;
    a.FitCoefficients = c;
    a.FitError = error;
    return a;
}

} // namespace

TEST(FitReport, EveryKindOfLine) {
    TPlotData d;
    d.Name = QStringLiteral("Run 7");
    d.Columns = {
        named(QStringLiteral("Time"), roleNone),
        named(QStringLiteral("Pressure"), roleSeries, FitPolynomial, 3, true,
              {1, -2.5, 0.125, 1.5e-7}),
        named(QStringLiteral("Marks"), roleLabels, FitPolynomial),
        named(QStringLiteral("Flow"), roleSeries, FitPowerLaw, 1, false, {123456789, -0.5}),
        named(QStringLiteral("Level"), roleSeries, FitSpline, 5, true, {}, FitSplineError),
        named(QStringLiteral("Temp"), roleSeries, FitMovingAverage, 4, false),
        named(QStringLiteral("Rate"), roleSeries, FitFourier, 2, true, {1, 2, 3, 4}),
        named(QStringLiteral("Vol"), roleSeries, FitExponential, 1, false, {}, FitOrderTooHigh),
        named(QStringLiteral("Note"), roleNone),
    };
    const QString expected = QStringLiteral(
        "Run 7 Curve Fit(s)\n"
        "\n"
        "Pressure vs Time\n"
        "Independent variable : X\n"
        "Polynomial : y = a[0] + SUM from i=1 to order of (a[i] * x^i)\n"
        "order : 3\n"
        "a0 = 1\n"
        "a1 = -2.5\n"
        "a2 = 0.125\n"
        "a3 = 1.5E-0007\n"
        "\n"
        "Flow vs Time\n"
        "Independent variable : Y\n"
        "Power law : x = a[0] * y^a[1]\n"
        "a0 = 1.2345679E0008\n"
        "a1 = -0.5\n"
        "\n"
        "Level vs Time\n"
        "Independent variable : X\n"
        "Spline\n"
        "Error : cubic spline fit error\n"
        "\n"
        "Temp vs Time\n"
        "Independent variable : X\n"
        "Moving average\n"
        "order : 4\n"
        "\n"
        "Rate vs Time\n"
        "Independent variable : X\n"
        "Finite fourier series : y = a[0] + SUM from i=1 to order/2 of (a[i] - Cos(ix) +  "
        "a[i+1] - Sin(ix))\n"
        "order : 2\n"
        "a0 = 1\n"
        "a1 = 2\n"
        "a2 = 3\n"
        "\n"
        "Vol vs Time\n"
        "Independent variable : Y\n"
        "Exponential : x = a[0] * Exp(a[1]*y)\n"
        "Error : y values of differing sign\n"
        "\n");
    EXPECT_EQ(curveFitReport(d), expected);
}

TEST(FitReport, UnnamedXColumnAndLastColumnASeries) {
    TPlotData d;
    d.Name = QStringLiteral("Set");
    d.XColumn = 1;
    d.Columns = {
        named(QStringLiteral("A"), roleSeries, FitNone),
        named(QString(), roleNone),
        named(QStringLiteral("B"), roleSeries, FitParametricSpline, 3, false),
        named(QStringLiteral("C"), roleSeries, FitLogarithmic, 1, true, {0.25, 3}),
    };
    EXPECT_EQ(curveFitReport(d), QStringLiteral("Set Curve Fit(s)\n"
                                                "\n"
                                                "A\n"
                                                "Independent variable : X\n"
                                                "None\n"
                                                "\n"
                                                "B\n"
                                                "Independent variable : X\n"
                                                "Parametric spline\n"
                                                "\n"
                                                "C\n"
                                                "Independent variable : X\n"
                                                "Logarithmic : y = a[0] * Ln(a[1]*x)\n"
                                                "a0 = 0.25\n"
                                                "a1 = 3\n"));
}

TEST(FitReport, AfterComputeFits) {
    // The reduced polynomial lists its stored order, with zeros above the reduced one.
    TPlotData d;
    d.Name = QStringLiteral("P");
    TDataArray x = named(QStringLiteral("x"), roleNone);
    x.setCells({"0", "1", "2"});
    TDataArray y = named(QStringLiteral("y"), roleSeries, FitPolynomial, 4);
    y.FirstRow = false;
    y.setCells({"1", "4", "9"}); // y = 1 + 2x + x^2
    d.Columns = {x, y};
    ComputeFits(d);
    const QString report = curveFitReport(d);
    EXPECT_TRUE(
        report.endsWith(QStringLiteral("order : 4\na0 = 1\na1 = 2\na2 = 1\na3 = 0\na4 = 0\n")))
        << report.toStdString();
}
