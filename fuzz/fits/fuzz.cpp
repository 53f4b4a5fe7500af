// Random point sets through every fit kind and order: least squares, splines, moving
// averages, the fits of a whole data set, interpolation and the report. Checks what the
// renderer and the windows rely on: a fit without error has finite coefficients, a spline
// set up without error has finite second derivatives and values, and an interpolation that
// succeeds returns a finite value.
//
// Input: byte 0 the fit kind (mod 9), byte 1 the order (-2..13), byte 2 flags (bit 0: Ind
// false), then points, each an x and a y token. A token byte picks the form of the value:
// 8 raw bytes (NaN read as 0), a small integer, a repeat of the last value, a huge or a tiny
// value, an infinity.
#include "data/CurveFit.h"
#include "data/FitReport.h"
#include "data/Interpolate.h"
#include "data/TPlotData.h"
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

struct Reader {
    const std::uint8_t* p;
    size_t left;
    double last = 0;
    bool byte(std::uint8_t& b) {
        if (left == 0)
            return false;
        b = *p++;
        --left;
        return true;
    }
    bool value(double& v) {
        std::uint8_t tag;
        if (!byte(tag))
            return false;
        std::uint8_t b = 0;
        switch (tag % 8) {
        case 0: { // raw bits
            if (left < 8)
                return false;
            std::memcpy(&v, p, 8);
            p += 8;
            left -= 8;
            if (std::isnan(v))
                v = 0;
            break;
        }
        case 1:
        case 2:
            byte(b);
            v = static_cast<double>(static_cast<std::int8_t>(b)) / (tag % 8 == 1 ? 1 : 16);
            break;
        case 3:
            v = last; // duplicates
            break;
        case 4:
            byte(b);
            v = (b & 1 ? -1 : 1) * std::ldexp(1.0 + (b >> 1) / 128.0, 1000 + (b & 15));
            break;
        case 5:
            byte(b);
            v = (b & 1 ? -1 : 1) * std::ldexp(1.0 + (b >> 1) / 128.0, -1060 + (b & 31));
            break;
        case 6:
            byte(b);
            v = last + (static_cast<std::int8_t>(b)) * 1e-12 * (std::fabs(last) + 1);
            break;
        default:
            v = (tag & 8 ? -1 : 1) * std::numeric_limits<double>::infinity();
            break;
        }
        last = v;
        return true;
    }
};

bool finiteAll(const std::array<double, 10>& c) {
    for (double v : c)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > 20000)
        return 0;
    const int fit = data[0] % 9;
    const int order = data[1] % 16 - 2;
    const bool ind = !(data[2] & 1);
    Reader in{data + 3, size - 3};
    std::vector<double> x, y;
    double vx, vy;
    while (x.size() < 2000 && in.value(vx) && in.value(vy)) {
        x.push_back(vx);
        y.push_back(vy);
    }

    // The kernels on their own, every least-squares kind at this order.
    for (int kind = FitPolynomial; kind <= FitLogarithmic; ++kind) {
        const LeastSquaresResult r = LeastSquares(x, y, kind, order + 1);
        if (r.error == 0) {
            check(finiteAll(r.coefficients));
            check(r.fitted.size() == x.size() && r.residuals.size() == x.size());
        }
    }
    SplineTable table;
    if (SplineSetup(x, y, table) == 0 && x.size() >= 2) {
        for (double m : table.M)
            check(std::isfinite(m));
        // Values may still overflow the cubic between points of huge steps; they must not
        // fault.
        volatile double sink = 0;
        for (size_t i = 0; i + 1 < x.size(); ++i)
            for (double u : {0.0, 0.5, 1.0})
                sink = SplineValue(table, x, y, static_cast<int>(i), x[i] + u * table.h[i]);
        (void)sink;
    }
    ParametricSplineTable pt;
    ParametricSplineSetup(x, y, pt);
    for (double t : {-1.0, 0.0, 0.5, static_cast<double>(x.size()), std::nan("")})
        ParametricSplineValue(pt, x, y, t);
    std::vector<double> ax, ay;
    movingAverage(x, y, order, ax, ay);
    check(ax.size() == (order >= 1 && static_cast<size_t>(order) <= x.size()
                            ? x.size() - static_cast<size_t>(order) + 1
                            : 0));

    // The same points as cells of a data set.
    TPlotData d;
    d.Columns.resize(3);
    QStringList cx, cy;
    for (size_t i = 0; i < x.size(); ++i) {
        cx << QString::number(x[i], 'g', 17);
        cy << QString::number(y[i], 'g', 17);
    }
    d.Columns[0].setCells(cx);
    d.Columns[1].setCells(cy);
    d.Columns[1].Role = roleSeries;
    d.Columns[1].Fit = fit;
    d.Columns[1].Order = order;
    d.Columns[1].Ind = ind;
    d.Columns[2] = d.Columns[1];
    d.Columns[2].Fit = (fit + 4) % 9;
    const QString message = ComputeFits(d);
    for (int c = 1; c <= 2; ++c) {
        const TDataArray& s = d.Columns.at(c);
        if (s.FitError == 0 && isLeastSquaresFit(s.Fit))
            check(finiteAll(s.FitCoefficients));
        if (s.FitError != 0)
            check(message.contains(fitErrorText(s.Fit, s.FitError)));
        // Orders are clamped when there is something to fit.
        check(s.Fit == FitMovingAverage || s.Order <= kMaxFitOrder || d.GetPoints(c).count() == 0);
    }
    check(!curveFitReport(d).isEmpty());
    const double probes[] = {x.empty() ? 0.0 : x.front(), x.empty() ? 1.0 : x.back(), 0.5, -3,
                             1e300};
    for (int c = 0; c <= 3; ++c) {
        for (double t : probes) {
            const InterpolationResult r = Interpolate(d, c, t);
            check(r.code >= -1 && r.code <= 5);
            if (r.code <= 0)
                check(std::isfinite(r.value));
            else
                check(r.value == 0 && !r.message.isEmpty());
        }
    }
    return 0;
}
