/*
 * Builds the plain-text curve fit report of one data set as lines ending in "\n": a heading and a
 * blank line, then a block for each series column other than the X column. Each block holds the
 * series name, which variable is independent, the line naming the fit and its formula, and then
 * either the fit's error or its order and coefficients.
 */
#include "data/FitReport.h"

#include "base/NumberText.h"
#include "data/CurveFit.h"
#include "data/FitTexts.h"
#include "data/TPlotData.h"
#include <algorithm>

namespace corvix {

QString curveFitReport(const TPlotData& data) {
    QString out;
    auto line = [&out](const QString& text) {
        out += text;
        out += QLatin1Char('\n');
    };
    line(fittexts::reportHeading(data.Name));
    line({});
    const int columns = static_cast<int>(data.Columns.size());
    // An X column index out of range, such as -1, leaves xName empty, and the series line is then
    // the bare series name without " vs ".
    const QString xName = data.XColumn >= 0 && data.XColumn < columns
                              ? data.Columns.at(data.XColumn).Name
                              : QString();
    for (int i = 0; i < columns; ++i) {
        const TDataArray& s = data.Columns.at(i);
        if (i == data.XColumn || s.Role != roleSeries)
            continue;
        line(xName.isEmpty() ? s.Name : s.Name + fittexts::reportVs() + xName);

        const int fit = s.Fit;
        const bool yIndependent = !s.Ind && (fit == FitSpline || isLeastSquaresFit(fit));
        line(fittexts::reportIndependent(yIndependent));
        // The formula's letters follow Ind alone: x is the independent variable when Ind is set,
        // and y otherwise.
        const QString ind = s.Ind ? QStringLiteral("x") : QStringLiteral("y");
        const QString dep = s.Ind ? QStringLiteral("y") : QStringLiteral("x");
        line(fittexts::reportKindLine(fit, ind, dep));

        if (s.FitError != 0) {
            line(fittexts::reportError(fitErrorText(fit, s.FitError)));
        } else {
            if (fit == FitMovingAverage || fit == FitPolynomial || fit == FitFourier)
                line(fittexts::reportOrder(s.Order));
            if (isLeastSquaresFit(fit)) {
                // Power law, exponential and logarithmic always have the two coefficients.
                const int count =
                    fit >= FitPowerLaw ? 2 : std::clamp(s.Order + 1, 0, kFitCoefficientCount);
                for (int k = 0; k < count; ++k)
                    line(fittexts::reportCoefficient(
                        k, generalText(s.FitCoefficients[static_cast<size_t>(k)], 8, 4)));
            }
        }
        // This tests the column index, not the last series, so a block is still followed by a
        // blank line when the last column is the X column or not a series.
        if (i != columns - 1)
            line({});
    }
    return out;
}

} // namespace corvix
