#include "data/CurveFit.h"

#include "data/FitTexts.h"
#include "data/TPlotData.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace corvix {

namespace {

// Sums and the normal equations are kept in x86-64 extended precision: a million points
// then lose nothing that the double inputs carry.
using LD = long double;
static_assert(std::numeric_limits<long double>::digits == 64, "80-bit long double expected");

constexpr LD kPivotLimit = 1e-15L;
constexpr int kMaxTerms = kFitCoefficientCount;
// The polynomial normal equations need the Chebyshev sums up to T(2m-2).
constexpr int kMaxChebyshev = 2 * kMaxTerms - 1;

using Matrix = LD[kMaxTerms][kMaxTerms];

// Gaussian elimination with partial pivoting on the m x m system; false when a pivot is
// not above the threshold. A row that is larger but still tiny counts as a failure too:
// dividing by it gives coefficients of no meaning.
bool solve(Matrix& a, LD (&b)[kMaxTerms], int m, LD (&c)[kMaxTerms]) {
    if (m == 1) {
        if (!(std::fabs(a[0][0]) > kPivotLimit))
            return false;
        c[0] = b[0] / a[0][0];
        return true;
    }
    for (int k = 0; k < m; ++k) {
        int p = k;
        LD big = std::fabs(a[k][k]);
        for (int i = k + 1; i < m; ++i) {
            if (std::fabs(a[i][k]) > big) {
                big = std::fabs(a[i][k]);
                p = i;
            }
        }
        if (!(big > kPivotLimit))
            return false;
        if (p != k) {
            for (int j = 0; j < m; ++j)
                std::swap(a[p][j], a[k][j]);
            std::swap(b[p], b[k]);
        }
        for (int i = k + 1; i < m; ++i) {
            if (!(std::fabs(a[i][k]) > kPivotLimit))
                continue;
            const LD f = a[i][k] / a[k][k];
            for (int j = k; j < m; ++j)
                a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    for (int k = m - 1; k >= 0; --k) {
        LD s = b[k];
        for (int j = k + 1; j < m; ++j)
            s -= a[k][j] * c[j];
        c[k] = s / a[k][k];
    }
    return true;
}

bool allFinite(std::span<const double> v) {
    // Zero times any inf or NaN is NaN, and NaN stays in a sum: no branch per value, and four
    // lanes for the vector unit.
    double acc[4] = {};
    size_t i = 0;
    for (; i + 4 <= v.size(); i += 4)
        for (size_t j = 0; j < 4; ++j)
            acc[j] += v[i + j] * 0.0;
    for (; i < v.size(); ++i)
        acc[0] += v[i] * 0.0;
    return acc[0] + acc[1] + acc[2] + acc[3] == 0.0;
}

// Counts distinct values up to `want`; the normal equations of `want` terms are singular
// when fewer distinct abscissae exist.
struct DistinctCount {
    double seen[kMaxTerms];
    int count = 0;
    int want;
    explicit DistinctCount(int w) : want(w) {}
    bool enough() const { return count >= want; }
    void add(double v) {
        for (int k = 0; k < count; ++k)
            if (seen[k] == v)
                return;
        seen[count++] = v;
    }
};

// The Fourier basis row 1, cos x, sin x, cos 2x, sin 2x, ... (`terms` values); the multiple
// angles by the angle-addition rule.
void fourierRow(double x, int terms, double* row) {
    row[0] = 1.0;
    if (terms < 2)
        return;
    const double c1 = std::cos(x);
    const double s1 = std::sin(x);
    double ck = c1, sk = s1;
    for (int j = 1; j < terms; j += 2) {
        row[j] = ck;
        if (j + 1 < terms)
            row[j + 1] = sk;
        const double cn = ck * c1 - sk * s1;
        const double sn = sk * c1 + ck * s1;
        ck = cn;
        sk = sn;
    }
}

bool finiteCoefficients(const std::array<double, 10>& c) {
    for (double v : c)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Polynomial in Chebyshev form on x' = a x + b, turned into power coefficients of x.
void chebyshevToPower(const LD* cheb, int m, LD a, LD b, LD* out) {
    // Power coefficients in x' first: sum of c_k T_k with T_k built by its recurrence.
    LD tPrev[kMaxTerms] = {}, tCur[kMaxTerms] = {}, tNext[kMaxTerms] = {};
    LD p[kMaxTerms] = {};
    tPrev[0] = 1; // T0
    p[0] += cheb[0];
    if (m > 1) {
        tCur[1] = 1; // T1
        p[1] += cheb[1];
    }
    for (int k = 2; k < m; ++k) {
        for (int j = 0; j < m; ++j)
            tNext[j] = (j > 0 ? 2 * tCur[j - 1] : 0) - tPrev[j];
        for (int j = 0; j < m; ++j) {
            p[j] += cheb[k] * tNext[j];
            tPrev[j] = tCur[j];
            tCur[j] = tNext[j];
        }
    }
    // Then substitute x' = a x + b by Horner's rule on polynomials.
    LD q[kMaxTerms] = {};
    q[0] = p[m - 1];
    int deg = 0;
    for (int k = m - 2; k >= 0; --k) {
        // q := q * (a x + b) + p_k
        LD next[kMaxTerms] = {};
        for (int j = 0; j <= deg; ++j) {
            next[j] += q[j] * b;
            next[j + 1] += q[j] * a;
        }
        next[0] += p[k];
        ++deg;
        std::copy(next, next + deg + 1, q);
    }
    std::copy(q, q + m, out);
}

// Points are taken eight at a time, each basis value in its own lane, so that the compiler
// can keep the lanes in vector registers; lane sums of up to kBlock points are kept in
// doubles and then added into the extended-precision totals.
constexpr int kLanes = 8;
constexpr size_t kBlock = 512;

// Chebyshev values T_0..T_(K-1) of the eight x' in t.
inline void chebyshevLanes(const double (&t)[kLanes], int K, double (&T)[kMaxChebyshev][kLanes]) {
    for (int j = 0; j < kLanes; ++j)
        T[0][j] = 1.0;
    if (K > 1)
        for (int j = 0; j < kLanes; ++j)
            T[1][j] = t[j];
    for (int k = 2; k < K; ++k)
        for (int j = 0; j < kLanes; ++j)
            T[k][j] = 2.0 * t[j] * T[k - 1][j] - T[k - 2][j];
}

// Least squares with the Chebyshev basis on the x range mapped onto -1..1.
void polynomialFit(std::span<const double> x, std::span<const double> y, int m, bool keep,
                   LeastSquaresResult& r) {
    const size_t n = x.size();
    double xmin = x[0], xmax = x[0];
    for (double v : x) {
        xmin = std::min(xmin, v);
        xmax = std::max(xmax, v);
    }
    if (m >= 2 && xmin == xmax) {
        r.error = FitAllXEqual; // the range map would divide by zero
        return;
    }
    // a = 2 / (xmax - xmin), b = -(xmax + xmin) a / 2; halves first so that no range of
    // finite values overflows.
    double a = 0.0, b = 0.0;
    if (xmax > xmin) {
        a = 1.0 / (xmax * 0.5 - xmin * 0.5);
        b = -(xmax * 0.5 + xmin * 0.5) * a;
    }
    DistinctCount distinct(m);
    for (size_t i = 0; i < n && !distinct.enough(); ++i)
        distinct.add(a * x[i] + b);
    if (!distinct.enough()) {
        r.error = FitNoSolution; // fewer distinct x than terms: the system is singular
        return;
    }

    // Sums of T_k (k < 2m - 1) and of y T_k (k < m).
    const int K = 2 * m - 1;
    LD S[kMaxChebyshev] = {};
    LD R[kMaxTerms] = {};
    double Sd[kMaxChebyshev][kLanes] = {};
    double Rd[kMaxTerms][kLanes] = {};
    double T[kMaxChebyshev][kLanes];
    double t[kLanes], yv[kLanes];
    auto flush = [&] {
        for (int k = 0; k < K; ++k) {
            for (int j = 0; j < kLanes; ++j)
                S[k] += Sd[k][j];
            std::fill(Sd[k], Sd[k] + kLanes, 0.0);
        }
        for (int k = 0; k < m; ++k) {
            for (int j = 0; j < kLanes; ++j)
                R[k] += Rd[k][j];
            std::fill(Rd[k], Rd[k] + kLanes, 0.0);
        }
    };
    size_t i0 = 0, inBlock = 0;
    for (; i0 < n; i0 += kLanes) {
        const size_t count = std::min<size_t>(kLanes, n - i0);
        // A short last batch is padded with x' = 0, y = 0 and weight 0 (T_0 = 0 makes every
        // T_k of the lane 0).
        for (size_t j = 0; j < kLanes; ++j) {
            const bool in = j < count;
            t[j] = in ? a * x[i0 + j] + b : 0.0;
            yv[j] = in ? y[i0 + j] : 0.0;
        }
        chebyshevLanes(t, K, T);
        if (count < kLanes)
            for (int k = 0; k < K; ++k)
                for (size_t j = count; j < kLanes; ++j)
                    T[k][j] = 0.0;
        for (int k = 0; k < K; ++k)
            for (int j = 0; j < kLanes; ++j)
                Sd[k][j] += T[k][j];
        for (int k = 0; k < m; ++k)
            for (int j = 0; j < kLanes; ++j)
                Rd[k][j] += yv[j] * T[k][j];
        inBlock += kLanes;
        if (inBlock >= kBlock) {
            flush();
            inBlock = 0;
        }
    }
    flush();

    // T_i T_j = (T_(i+j) + T_|i-j|) / 2, so the Gram matrix comes from the sums of T_k.
    Matrix A;
    LD B[kMaxTerms];
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j)
            A[i][j] = (S[i + j] + S[std::abs(i - j)]) / 2;
        B[i] = R[i];
    }
    LD c[kMaxTerms] = {};
    if (!solve(A, B, m, c)) {
        r.error = FitNoSolution;
        return;
    }
    double cd[kMaxTerms];
    for (int k = 0; k < m; ++k)
        cd[k] = static_cast<double>(c[k]);
    if (keep) {
        r.fitted.resize(n);
        r.residuals.resize(n);
    }
    // Fitted values and residuals, the same way eight at a time.
    LD ss = 0;
    double ssd[kLanes] = {};
    inBlock = 0;
    for (i0 = 0; i0 < n; i0 += kLanes) {
        const size_t count = std::min<size_t>(kLanes, n - i0);
        for (size_t j = 0; j < kLanes; ++j) {
            const bool in = j < count;
            t[j] = in ? a * x[i0 + j] + b : 0.0;
            yv[j] = in ? y[i0 + j] : 0.0;
        }
        chebyshevLanes(t, m, T);
        double f[kLanes] = {};
        for (int k = 0; k < m; ++k)
            for (int j = 0; j < kLanes; ++j)
                f[j] += cd[k] * T[k][j];
        double res[kLanes];
        for (int j = 0; j < kLanes; ++j)
            res[j] = f[j] - yv[j];
        for (size_t j = count; j < kLanes; ++j)
            res[j] = 0.0;
        for (int j = 0; j < kLanes; ++j)
            ssd[j] += res[j] * res[j];
        if (keep) {
            std::copy(f, f + count, r.fitted.data() + i0);
            std::copy(res, res + count, r.residuals.data() + i0);
        }
        inBlock += kLanes;
        if (inBlock >= kBlock) {
            for (int j = 0; j < kLanes; ++j) {
                ss += ssd[j];
                ssd[j] = 0.0;
            }
            inBlock = 0;
        }
    }
    for (int j = 0; j < kLanes; ++j)
        ss += ssd[j];
    r.sumSquares = static_cast<double>(ss);
    LD power[kMaxTerms] = {};
    chebyshevToPower(c, m, a, b, power);
    for (int k = 0; k < m; ++k)
        r.coefficients[static_cast<size_t>(k)] = static_cast<double>(power[k]);
}

void fourierFit(std::span<const double> x, std::span<const double> y, int m, bool keep,
                LeastSquaresResult& r) {
    const size_t n = x.size();
    DistinctCount distinct(m);
    for (size_t i = 0; i < n && !distinct.enough(); ++i)
        distinct.add(x[i]);
    if (!distinct.enough()) {
        r.error = FitNoSolution;
        return;
    }
    // Products of the basis rows, eight points at a time in lanes of doubles, each block of
    // kBlock points then added into the extended-precision sums.
    LD A[kMaxTerms][kMaxTerms] = {};
    LD B[kMaxTerms] = {};
    double Ad[kMaxTerms][kMaxTerms][kLanes] = {};
    double Bd[kMaxTerms][kLanes] = {};
    double rows[kMaxTerms][kLanes];
    double yv[kLanes];
    auto flush = [&] {
        for (int j = 0; j < m; ++j) {
            for (int k = j; k < m; ++k) {
                for (int l = 0; l < kLanes; ++l)
                    A[j][k] += Ad[j][k][l];
                std::fill(Ad[j][k], Ad[j][k] + kLanes, 0.0);
            }
            for (int l = 0; l < kLanes; ++l)
                B[j] += Bd[j][l];
            std::fill(Bd[j], Bd[j] + kLanes, 0.0);
        }
    };
    size_t inBlock = 0;
    for (size_t i0 = 0; i0 < n; i0 += kLanes) {
        const size_t count = std::min<size_t>(kLanes, n - i0);
        double row[kMaxTerms];
        for (size_t l = 0; l < kLanes; ++l) {
            // A short last batch is padded with rows of zeros.
            if (l < count)
                fourierRow(x[i0 + l], m, row);
            for (int k = 0; k < m; ++k)
                rows[k][l] = l < count ? row[k] : 0.0;
            yv[l] = l < count ? y[i0 + l] : 0.0;
        }
        for (int j = 0; j < m; ++j) {
            for (int k = j; k < m; ++k)
                for (int l = 0; l < kLanes; ++l)
                    Ad[j][k][l] += rows[j][l] * rows[k][l];
            for (int l = 0; l < kLanes; ++l)
                Bd[j][l] += rows[j][l] * yv[l];
        }
        inBlock += kLanes;
        if (inBlock >= kBlock) {
            flush();
            inBlock = 0;
        }
    }
    flush();
    for (int j = 0; j < m; ++j)
        for (int k = 0; k < j; ++k)
            A[j][k] = A[k][j];
    LD c[kMaxTerms] = {};
    if (!solve(A, B, m, c)) {
        r.error = FitNoSolution;
        return;
    }
    double cd[kMaxTerms];
    for (int k = 0; k < m; ++k)
        cd[k] = static_cast<double>(c[k]);
    if (keep) {
        r.fitted.resize(n);
        r.residuals.resize(n);
    }
    LD ss = 0;
    double row[kMaxTerms];
    for (size_t i = 0; i < n; ++i) {
        fourierRow(x[i], m, row);
        double f = 0.0;
        for (int k = 0; k < m; ++k)
            f += cd[k] * row[k];
        const double res = f - y[i];
        if (keep) {
            r.fitted[i] = f;
            r.residuals[i] = res;
        }
        ss += static_cast<LD>(res) * res;
    }
    r.sumSquares = static_cast<double>(ss);
    for (int k = 0; k < m; ++k)
        r.coefficients[static_cast<size_t>(k)] = cd[k];
}

// Power law, exponential and logarithmic: a straight line through transformed values.
void twoTermFit(std::span<const double> x, std::span<const double> y, int kind, bool keep,
                LeastSquaresResult& r) {
    const size_t n = x.size();
    const double s = kind == FitLogarithmic ? (x[0] >= 0 ? 1.0 : -1.0) : (y[0] >= 0 ? 1.0 : -1.0);
    // The transformed abscissae are kept for the second pass when they cost a logarithm.
    std::vector<double> xt;
    if (kind != FitExponential)
        xt.resize(n);
    LD sx = 0, sxx = 0, sy = 0, sxy = 0;
    bool xVaries = false, yVaries = false;
    double x0 = 0;
    for (size_t i = 0; i < n; ++i) {
        double xp, yp;
        if (kind == FitPowerLaw) {
            if (!(x[i] > 0)) {
                r.error = FitXNotPositive; // the logarithm of x needs x > 0
                return;
            }
            if (!(s * y[i] > 0)) {
                r.error = FitOrderTooHigh;
                return;
            }
            xp = std::log(x[i]);
            yp = std::log(s * y[i]);
            xt[i] = xp;
        } else if (kind == FitExponential) {
            if (!(s * y[i] > 0)) {
                r.error = FitOrderTooHigh;
                return;
            }
            xp = x[i];
            yp = std::log(s * y[i]);
        } else {
            if (!(s * x[i] > 0)) {
                r.error = FitOrderTooHigh;
                return;
            }
            xp = std::log(s * x[i]);
            yp = y[i];
            xt[i] = xp;
            yVaries |= yp != y[0];
        }
        if (i == 0)
            x0 = xp;
        xVaries |= xp != x0;
        const LD lx = xp;
        sx += lx;
        sxx += lx * xp;
        sy += yp;
        sxy += lx * yp;
    }
    if (!xVaries) {
        r.error = FitNoSolution; // one abscissa for two unknowns
        return;
    }
    if (kind == FitLogarithmic && !yVaries) {
        r.error = FitYAllEqual; // zero slope: a0 * ln(a1 x) has no a1 for it
        return;
    }
    Matrix A;
    LD B[kMaxTerms];
    const LD ln = static_cast<LD>(n);
    if (kind == FitLogarithmic) { // row (x', 1)
        A[0][0] = sxx, A[0][1] = sx, A[1][0] = sx, A[1][1] = ln;
        B[0] = sxy, B[1] = sy;
    } else { // row (1, x')
        A[0][0] = ln, A[0][1] = sx, A[1][0] = sx, A[1][1] = sxx;
        B[0] = sy, B[1] = sxy;
    }
    LD c[kMaxTerms] = {};
    if (!solve(A, B, 2, c)) {
        r.error = FitNoSolution;
        return;
    }
    const double c0 = static_cast<double>(c[0]);
    const double c1 = static_cast<double>(c[1]);
    if (keep) {
        r.fitted.resize(n);
        r.residuals.resize(n);
    }
    LD ss = 0;
    for (size_t i = 0; i < n; ++i) {
        double f;
        if (kind == FitPowerLaw)
            f = s * std::exp(c0 + c1 * xt[i]);
        else if (kind == FitExponential)
            f = s * std::exp(c0 + c1 * x[i]);
        else
            f = c0 * xt[i] + c1;
        const double res = f - y[i];
        if (keep) {
            r.fitted[i] = f;
            r.residuals[i] = res;
        }
        ss += static_cast<LD>(res) * res;
    }
    r.sumSquares = static_cast<double>(ss);
    if (kind == FitLogarithmic) {
        r.coefficients[0] = c0;
        r.coefficients[1] = static_cast<double>(s * std::exp(c[1] / c[0]));
        if (r.coefficients[1] == 0.0)
            r.error = FitNotFinite; // a1 underflowed: ln(a1 x) would be -inf everywhere
    } else {
        r.coefficients[0] = static_cast<double>(s * std::exp(c[0]));
        r.coefficients[1] = c1;
    }
}

double fitValueOf(int fit, int order, const std::array<double, 10>& c, double x) {
    switch (fit) {
    case FitPolynomial: {
        const int top = std::clamp(order, 0, kMaxFitOrder);
        double v = c[static_cast<size_t>(top)];
        for (int k = top - 1; k >= 0; --k)
            v = v * x + c[static_cast<size_t>(k)];
        return v;
    }
    case FitFourier: {
        const int terms = std::clamp(order, 0, kMaxFitOrder) + 1;
        double row[kMaxTerms];
        fourierRow(x, terms, row);
        double v = 0.0;
        for (int k = 0; k < terms; ++k)
            v += c[static_cast<size_t>(k)] * row[k];
        return v;
    }
    case FitPowerLaw:
        return c[0] * std::pow(x, c[1]);
    case FitExponential:
        return c[0] * std::exp(c[1] * x);
    case FitLogarithmic:
        return c[0] * std::log(c[1] * x);
    default:
        return 0.0;
    }
}

// Sum of long doubles with the rounding error of every addition carried along (Knuth's
// two-sum), so that a sliding window can add and take away values of any size.
struct CompensatedSum {
    LD s = 0, c = 0;
    void add(LD v) {
        const LD t = s + v;
        const LD bp = t - s;
        c += (s - (t - bp)) + (v - bp);
        s = t;
    }
    LD value() const { return s + c; }
};

} // namespace

QString fitKindName(int fit) {
    return fittexts::kindName(fit);
}

QString fitErrorText(int fit, int code) {
    switch (code) {
    case FitTooFewPoints:
        return fittexts::lessThanTwoPoints();
    case FitOrderTooLow:
        return fittexts::orderTooLow();
    case FitOrderTooHigh:
        if (fit == FitLogarithmic)
            return fittexts::xDifferingSign();
        if (fit == FitPowerLaw || fit == FitExponential)
            return fittexts::yDifferingSign();
        return fittexts::orderTooHigh();
    case FitNoSolution:
        return fittexts::noSolution();
    case FitTooFewSplinePoints:
        return fittexts::lessThanThreePoints();
    case FitSplineError:
        return fittexts::splineError();
    case FitAllXEqual:
        return fittexts::xAllEqual();
    case FitXNotPositive:
        return fittexts::xNotPositive();
    case FitNotFinite:
        return fittexts::outOfRange();
    case FitYAllEqual:
        return fittexts::yAllEqual();
    case FitNoPoints:
        return fittexts::noPoints();
    default:
        return {};
    }
}

bool isLeastSquaresFit(int fit) {
    return fit >= FitPolynomial && fit <= FitLogarithmic;
}

LeastSquaresResult LeastSquares(std::span<const double> x, std::span<const double> y, int kind,
                                int terms, bool keepPoints) {
    LeastSquaresResult r;
    const size_t n = std::min(x.size(), y.size());
    x = x.first(n);
    y = y.first(n);
    if (!isLeastSquaresFit(kind)) {
        r.error = FitNoSolution;
        return r;
    }
    if (kind >= FitPowerLaw) {
        // Always a straight line of two coefficients, whatever order the series holds.
        terms = 2;
        if (n < 2)
            r.error = FitTooFewPoints;
    } else {
        if (n < 2)
            r.error = FitTooFewPoints;
        if (terms < 1)
            r.error = FitOrderTooLow;
        if (terms > kMaxTerms || n < static_cast<size_t>(std::max(terms, 0)))
            r.error = FitOrderTooHigh;
    }
    if (r.error != 0)
        return r;
    if (!allFinite(x) || !allFinite(y)) {
        r.error = FitNotFinite;
        return r;
    }
    if (kind == FitPolynomial)
        polynomialFit(x, y, terms, keepPoints, r);
    else if (kind == FitFourier)
        fourierFit(x, y, terms, keepPoints, r);
    else
        twoTermFit(x, y, kind, keepPoints, r);

    if (r.error == 0 && !finiteCoefficients(r.coefficients))
        r.error = FitNotFinite;
    if (r.error != 0) {
        // A failed fit leaves nothing behind that could be drawn.
        const int error = r.error;
        r = LeastSquaresResult{};
        r.error = error;
        return r;
    }
    r.standardError = n > static_cast<size_t>(terms)
                          ? std::sqrt(r.sumSquares / static_cast<double>(n - terms))
                          : 0.0;
    return r;
}

int SplineSetup(std::span<const double> x, std::span<const double> y, SplineTable& out) {
    const size_t n = std::min(x.size(), y.size());
    out.h.assign(n, 0.0);
    out.M.assign(n, 0.0);
    if (n < 2)
        return 0;
    if (!allFinite(x.first(n)) || !allFinite(y.first(n)))
        return FitNotFinite;
    const bool rising = x[1] > x[0];
    for (size_t i = 0; i + 1 < n; ++i) {
        const double h = x[i + 1] - x[i];
        if (h == 0.0 || (h > 0.0) != rising)
            return FitSplineError;
        out.h[i] = h;
    }
    // Forward sweep of the tridiagonal system; c in a scratch row, e in M until the
    // backward pass turns it into the second derivatives.
    std::vector<double> c(n, 0.0);
    double dPrev = (y[1] - y[0]) / out.h[0];
    double cPrev = 0.0, ePrev = 0.0;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hp = out.h[i - 1], h = out.h[i];
        const double d = (y[i + 1] - y[i]) / h;
        const double ci = -h / (hp * cPrev + 2.0 * (hp + h));
        const double ei = (hp * ePrev - 6.0 * (d - dPrev)) * ci / h;
        c[i] = ci;
        out.M[i] = ei;
        cPrev = ci;
        ePrev = ei;
        dPrev = d;
    }
    out.M[n - 1] = 0.0;
    for (size_t i = n - 2; i >= 1; --i)
        out.M[i] = c[i] * out.M[i + 1] + out.M[i];
    out.M[0] = 0.0;
    if (!allFinite(out.M) || !allFinite(out.h)) {
        std::fill(out.M.begin(), out.M.end(), 0.0);
        return FitNotFinite;
    }
    return 0;
}

double SplineValue(const SplineTable& t, std::span<const double> x, std::span<const double> y,
                   int i, double at) {
    const size_t n = std::min({x.size(), y.size(), t.h.size(), t.M.size()});
    if (n == 0)
        return 0.0;
    if (n == 1)
        return y[0];
    const size_t k = static_cast<size_t>(std::clamp(i, 0, static_cast<int>(n) - 2));
    const double h = t.h[k];
    if (!(std::fabs(h) > 0.0))
        return y[k];
    const double u = at - x[k];
    const double mi = t.M[k], mj = t.M[k + 1];
    const double b = (y[k + 1] - y[k]) / h - (2.0 * mi + mj) * h / 6.0;
    const double c = mi / 2.0;
    const double d = (mj - mi) / (6.0 * h);
    return ((d * u + c) * u + b) * u + y[k];
}

namespace {

void unitStepSpline(std::span<const double> p, std::vector<double>& M) {
    const size_t n = p.size();
    M.assign(n, 0.0);
    if (n < 3)
        return;
    std::vector<double> c(n, 0.0);
    double cPrev = 0.0, ePrev = 0.0;
    double dPrev = p[1] - p[0];
    for (size_t i = 1; i + 1 < n; ++i) {
        const double d = p[i + 1] - p[i];
        const double ci = -1.0 / (cPrev + 4.0);
        const double ei = (ePrev - 6.0 * (d - dPrev)) * ci;
        c[i] = ci;
        M[i] = ei;
        cPrev = ci;
        ePrev = ei;
        dPrev = d;
    }
    for (size_t i = n - 2; i >= 1; --i)
        M[i] = c[i] * M[i + 1] + M[i];
}

double unitStepValue(const std::vector<double>& M, std::span<const double> p, size_t i, double u) {
    const double mi = M[i], mj = M[i + 1];
    return (((mj - mi) / 6.0 * u + mi / 2.0) * u + (p[i + 1] - p[i]) - (2.0 * mi + mj) / 6.0) * u +
           p[i];
}

} // namespace

void ParametricSplineSetup(std::span<const double> x, std::span<const double> y,
                           ParametricSplineTable& out) {
    const size_t n = std::min(x.size(), y.size());
    unitStepSpline(x.first(n), out.Mx);
    unitStepSpline(y.first(n), out.My);
}

std::pair<double, double> ParametricSplineValue(const ParametricSplineTable& t,
                                                std::span<const double> x,
                                                std::span<const double> y, double at) {
    const size_t n = std::min({x.size(), y.size(), t.Mx.size(), t.My.size()});
    if (n == 0)
        return {0.0, 0.0};
    if (n == 1)
        return {x[0], y[0]};
    size_t i = 0;
    if (at >= static_cast<double>(n - 1))
        i = n - 2;
    else if (at > 0.0)
        i = static_cast<size_t>(std::floor(at));
    const double u = at - static_cast<double>(i);
    return {unitStepValue(t.Mx, x, i, u), unitStepValue(t.My, y, i, u)};
}

double FitValue(int fit, int order, const std::array<double, 10>& coefficients, double x) {
    return fitValueOf(fit, order, coefficients, x);
}

double FitValue(const TDataArray& series, double x) {
    return fitValueOf(series.Fit, series.Order, series.FitCoefficients, x);
}

void movingAverage(std::span<const double> x, std::span<const double> y, int window,
                   std::vector<double>& ax, std::vector<double>& ay) {
    const size_t n = std::min(x.size(), y.size());
    ax.clear();
    ay.clear();
    if (window < 1 || static_cast<size_t>(window) > n)
        return;
    const size_t w = static_cast<size_t>(window);
    const size_t count = n - w + 1;
    ax.resize(count);
    ay.resize(count);
    CompensatedSum sx, sy;
    for (size_t k = 0; k < w; ++k) {
        sx.add(x[k]);
        sy.add(y[k]);
    }
    const LD lw = static_cast<LD>(w);
    ax[0] = static_cast<double>(sx.value() / lw);
    ay[0] = static_cast<double>(sy.value() / lw);
    for (size_t i = 1; i < count; ++i) {
        sx.add(x[i + w - 1]);
        sx.add(-static_cast<LD>(x[i - 1]));
        sy.add(y[i + w - 1]);
        sy.add(-static_cast<LD>(y[i - 1]));
        ax[i] = static_cast<double>(sx.value() / lw);
        ay[i] = static_cast<double>(sy.value() / lw);
    }
}

QString ComputeFits(TPlotData& data) {
    QString errors;
    SeriesPoints pts;
    SplineTable spline;
    for (int i = 0; i < data.Columns.size(); ++i) {
        const TDataArray& col = data.Columns.at(i);
        int error = 0;
        int order = col.Order;
        std::array<double, 10> coefficients = col.FitCoefficients;
        bool keptReduced = false;
        if (i != data.XColumn && col.Role != roleNone && col.Role != roleLabels) {
            data.GetPoints(pts, i);
            const size_t n = static_cast<size_t>(pts.count());
            std::span<const double> xs(pts.X.constData(), n), ys(pts.Y.constData(), n);
            if (!col.Ind)
                std::swap(xs, ys);
            if (n == 0) {
                // Nothing to fit: coefficients of earlier data must not be shown or drawn,
                // and a fit asked for is said to have failed (a report of zero coefficients
                // would read as a result).
                if (isLeastSquaresFit(col.Fit))
                    coefficients = {};
                if (col.Fit != FitNone)
                    error = FitNoPoints;
            } else {
                if (col.Fit != FitMovingAverage && order > kMaxFitOrder)
                    order = kMaxFitOrder;
                if (col.Fit == FitPolynomial) {
                    const bool tooHigh = static_cast<qsizetype>(n) - 1 < order;
                    const int used = tooHigh ? static_cast<int>(n) - 1 : order;
                    const LeastSquaresResult r = LeastSquares(xs, ys, col.Fit, used + 1, false);
                    coefficients = r.coefficients;
                    error = r.error;
                    // The reduced order is reported, then kept and drawn; a fit that failed
                    // for another reason keeps its own code and is not drawn.
                    if (tooHigh && error == 0) {
                        error = FitOrderTooHigh;
                        keptReduced = true;
                    }
                } else if (isLeastSquaresFit(col.Fit)) {
                    const LeastSquaresResult r = LeastSquares(xs, ys, col.Fit, order + 1, false);
                    coefficients = r.coefficients;
                    error = r.error;
                } else if (col.Fit == FitSpline) {
                    error = n >= 3 ? SplineSetup(xs, ys, spline) : FitTooFewSplinePoints;
                } else if (col.Fit == FitMovingAverage) {
                    if (order < 1)
                        error = FitOrderTooLow; // a window of no points has no mean
                    else if (static_cast<size_t>(order) > n)
                        error = FitOrderTooHigh;
                    else if (!allFinite(xs) || !allFinite(ys))
                        error = FitNotFinite;
                }
            }
        }
        if (error != 0)
            errors +=
                QLatin1Char('\r') + col.Name + QStringLiteral(": ") + fitErrorText(col.Fit, error);
        if (keptReduced)
            error = 0;
        // Write only what changed, so an unchanged column keeps sharing its storage.
        if (error != col.FitError || order != col.Order || coefficients != col.FitCoefficients) {
            TDataArray& w = data.Columns[i];
            w.FitError = error;
            w.Order = order;
            w.FitCoefficients = coefficients;
        }
    }
    if (errors.isEmpty())
        return {};
    return fittexts::errorHeading() + QLatin1Char('\r') + errors;
}

} // namespace corvix
