/*
 * Holds the fixed English texts of curve fitting as inline functions that return a QString each:
 * the names of the fit kinds by code, the messages for failed fits and for interpolation, and the
 * pieces the curve fit report is assembled from. kindName and reportKindLine take the same codes,
 * 0 to 8, and any other code gives an empty string.
 */
#pragma once
// The texts of curve fits, interpolation and the fit report, in one place.
#include <QString>

namespace corvix::fittexts {

// Names are in title case, so 3 gives "Moving Average"; reportKindLine capitalises only the first
// word of the same kinds ("Moving average").
inline QString kindName(int fit) {
    switch (fit) {
    case 0:
        return QStringLiteral("None");
    case 1:
        return QStringLiteral("Spline");
    case 2:
        return QStringLiteral("Parametric Spline");
    case 3:
        return QStringLiteral("Moving Average");
    case 4:
        return QStringLiteral("Polynomial");
    case 5:
        return QStringLiteral("Finite Fourier Series");
    case 6:
        return QStringLiteral("Power Law");
    case 7:
        return QStringLiteral("Exponential");
    case 8:
        return QStringLiteral("Logarithmic");
    default:
        return {};
    }
}

// The fit messages are lowercase phrases without a final period, so that they can follow a prefix
// such as the "Error : " that reportError puts before them.
inline QString lessThanTwoPoints() {
    return QStringLiteral("less than two points");
}
inline QString orderTooLow() {
    return QStringLiteral("order too low");
}
inline QString orderTooHigh() {
    return QStringLiteral("order too high");
}
inline QString xDifferingSign() {
    return QStringLiteral("x values of differing sign");
}
inline QString yDifferingSign() {
    return QStringLiteral("y values of differing sign");
}
inline QString noSolution() {
    return QStringLiteral("no solution");
}
inline QString lessThanThreePoints() {
    return QStringLiteral("less than three points");
}
inline QString splineError() {
    return QStringLiteral("cubic spline fit error");
}
// Faults the classic codes do not name.
inline QString xAllEqual() {
    return QStringLiteral("x values all equal");
}
inline QString noPoints() {
    return QStringLiteral("no points (no row has numbers in both the X column and the series)");
}
inline QString xNotPositive() {
    return QStringLiteral("x values not all positive");
}
inline QString outOfRange() {
    return QStringLiteral("values out of range");
}
inline QString yAllEqual() {
    return QStringLiteral("y values all equal");
}

// The heading ends in a colon, so that the fit messages can follow it.
inline QString errorHeading() {
    return QStringLiteral("Error in curve fits:");
}

// Interpolation results.
inline QString interpLinearFallback() {
    // Unlike the fit messages, the interpolation messages are whole sentences, each ending in a
    // period.
    return QStringLiteral(
        "Value is for linear interpolation as there is an error with the curve fit.");
}
inline QString interpOutOfBounds() {
    return QStringLiteral("Value not within bounds of data.");
}
inline QString interpEqualValues() {
    return QStringLiteral("Cannot interpolate two consecutive equal values.");
}
inline QString interpNotSeries() {
    return QStringLiteral("Series is not a data set.");
}
inline QString interpParametric() {
    return QStringLiteral("Cannot interpolate for parametric spline curve fit.");
}
inline QString interpPowerNegative() {
    return QStringLiteral("Invalid floating point operation: power of a negative number.");
}
inline QString interpOverflow() {
    return QStringLiteral("Floating point overflow: the value of the curve fit is too large.");
}

// The curve fit report.
inline QString reportHeading(const QString& setName) {
    // A set named "Run1" gives "Run1 Curve Fit(s)".
    return setName + QStringLiteral(" Curve Fit(s)");
}
// It has a blank on each side, so a series "Y" with X column "T" reads "Y vs T".
inline QString reportVs() {
    return QStringLiteral(" vs ");
}
inline QString reportIndependent(bool y) {
    // Only the final letter differs between the two texts.
    return y ? QStringLiteral("Independent variable : Y")
             : QStringLiteral("Independent variable : X");
}
// ind and dep are the letters written into the formula. Fit 6 with ind "x" and dep "y" gives
// "Power law : y = a[0] * x^a[1]". Kinds 0 to 3 print no formula and ignore both letters.
inline QString reportKindLine(int fit, const QString& ind, const QString& dep) {
    switch (fit) {
    case 0:
        return QStringLiteral("None");
    case 1:
        return QStringLiteral("Spline");
    case 2:
        return QStringLiteral("Parametric spline");
    case 3:
        return QStringLiteral("Moving average");
    case 4:
        return QStringLiteral("Polynomial : ") + dep +
               QStringLiteral(" = a[0] + SUM from i=1 to order of (a[i] * ") + ind +
               QStringLiteral("^i)");
    case 5:
        // The sum runs to order/2, and term i uses a[i] with the cosine and a[i+1] with the sine.
        return QStringLiteral("Finite fourier series : ") + dep +
               QStringLiteral(" = a[0] + SUM from i=1 to order/2 of (a[i] - Cos(i") + ind +
               QStringLiteral(") +  a[i+1] - Sin(i") + ind + QStringLiteral("))");
    case 6:
        return QStringLiteral("Power law : ") + dep + QStringLiteral(" = a[0] * ") + ind +
               QStringLiteral("^a[1]");
    case 7:
        return QStringLiteral("Exponential : ") + dep + QStringLiteral(" = a[0] * Exp(a[1]*") +
               ind + QStringLiteral(")");
    case 8:
        return QStringLiteral("Logarithmic : ") + dep + QStringLiteral(" = a[0] * Ln(a[1]*") + ind +
               QStringLiteral(")");
    default:
        return {};
    }
}
inline QString reportError(const QString& text) {
    return QStringLiteral("Error : ") + text;
}
inline QString reportOrder(int order) {
    // An order of 3 gives "order : 3".
    return QStringLiteral("order : ") + QString::number(order);
}
inline QString reportCoefficient(int index, const QString& value) {
    // Index 0 with value "1.5" gives "a0 = 1.5", without the brackets that the formula lines use.
    return QStringLiteral("a") + QString::number(index) + QStringLiteral(" = ") + value;
}

} // namespace corvix::fittexts
