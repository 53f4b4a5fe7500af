#include "plot/Ticks.h"

#include "base/NumberText.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace corvix {

namespace {

constexpr double kRounding = 0.99;
constexpr double kTickTolerance = 1e-6;
constexpr double kLabelTolerance = 1e-6;
constexpr int kMaxLabelDecimals = 7;

// Whole-number rounding of values that may lie far outside the int range (labels of 1E+20,
// increments of 1E+100): ties to even like roundEven, without its clamp to ±2^30.
double roundWhole(double v) {
    return std::rint(v);
}

// Powers of ten as the compiler reads their literals: the double nearest to each, as a
// correctly rounded pow(10, t) gives, without its cost.
constexpr std::array<double, 23> kPow10{1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::array<double, 23> kPow10Neg{1,     1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                           1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                           1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The power of ten 10^t (t whole) of the rounding rule.
double powerOfTen(double t) {
    if (t >= 0 && t < static_cast<double>(kPow10.size()))
        return kPow10[static_cast<std::size_t>(t)];
    if (t < 0 && -t < static_cast<double>(kPow10Neg.size()))
        return kPow10Neg[static_cast<std::size_t>(-t)];
    return std::pow(10.0, t);
}

} // namespace

void NiceStep(int mode, double& value, double& inc, double x) {
    if (x == 0) {
        value = 0;
        return;
    }
    const double r = kRounding * std::fabs(x);
    double p = 1;
    if (inc == 0) {
        double t = std::log10(r);
        t = t < 0 ? std::trunc(t - 1) : std::trunc(t);
        p = powerOfTen(t);
        if (2 * p >= r)
            inc = 0.2 * p;
        else if (5 * p >= r)
            inc = 0.5 * p;
        else if (10 * p >= r)
            inc = p;
        else
            inc = 2 * p;
    }
    if (mode == niceBound) {
        value = 2 * p >= r ? 2 * p : 5 * p >= r ? 5 * p : 10 * p;
        return;
    }
    if (mode != niceRoundUp && mode != niceRoundDown)
        return;
    // The multiples are counted in steps of |inc|: a negative increment given for a reversed
    // axis must still round the bound outwards, not to the far side of zero. An increment that
    // is zero (the extent too small to give one) or not a number leaves the bound as it is.
    const double step = std::fabs(inc);
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(x)) {
        value = x;
        return;
    }
    const double n = std::trunc(r / step);
    double outward = (n + 1) * step;
    double inward = n * step;
    if (x < 0) {
        outward = -outward;
        inward = -inward;
    }
    if (mode == niceRoundUp)
        value = x > 0 ? outward : inward;
    else
        value = x < 0 ? outward : inward;
}

namespace {

void niceAxis(double& min, double& max, double& inc) {
    if (std::fabs(min) <= std::fabs(max)) {
        NiceStep(niceRoundUp, max, inc, max);
        NiceStep(niceRoundDown, min, inc, min);
    } else {
        NiceStep(niceRoundDown, min, inc, min);
        NiceStep(niceRoundUp, max, inc, max);
    }
    if (min > max)
        inc = -inc;
}

} // namespace

void NiceRange(AxisRanges& r) {
    double unused = 0;
    NiceStep(niceIncrementOnly, unused, r.xInc, r.xMax - r.xMin);
    NiceStep(niceIncrementOnly, unused, r.yInc, r.yMax - r.yMin);
    niceAxis(r.xMin, r.xMax, r.xInc);
    niceAxis(r.yMin, r.yMax, r.yInc);
}

std::int64_t TickCount(double min, double max, double inc) {
    if (!(inc > 0))
        return 0;
    const double n = std::floor((max - min) / inc + kTickTolerance);
    if (std::isnan(n))
        return 0;
    return static_cast<std::int64_t>(
        std::clamp(n, -static_cast<double>(kMaxTickCount), static_cast<double>(kMaxTickCount)));
}

TickWalk::TickWalk(double min, double step, std::int64_t count, std::int64_t limit)
    : min_(min), step_(step), v_(min), count_(count), limit_(std::max<std::int64_t>(limit, 1)),
      sampled_(count_ > limit_) {}

bool TickWalk::next(double& v) {
    if (!sampled_) {
        if (k_ > count_)
            return false;
        if (k_ > 0)
            v_ += step_;
        ++k_;
        v = v_;
        return true;
    }
    if (k_ > limit_)
        return false;
    const double i = std::rint(static_cast<double>(k_) / static_cast<double>(limit_) *
                               static_cast<double>(count_));
    ++k_;
    v = min_ + i * step_;
    return true;
}

TickWalk visibleTickWalk(double lo, double step, std::int64_t count, long double p0, long double q,
                         long double w0, long double w1, std::int64_t limit) {
    const TickWalk none(lo, step, -1, limit);
    if (count < 0)
        return TickWalk(lo, step, count, limit);
    // A window or a place that is not a number shows nothing.
    if (!(w0 <= w1) || std::isnan(p0) || std::isnan(q))
        return none;
    long double first = 0, last = static_cast<long double>(count);
    if (q == 0 || !std::isfinite(q) || !std::isfinite(p0)) {
        // Every tick at one place: drawn when that place can be seen.
        if (!(p0 >= w0 && p0 <= w1))
            return none;
    } else {
        long double a = (w0 - p0) / q, b = (w1 - p0) / q;
        if (a > b)
            std::swap(a, b);
        first = std::max(first, std::ceil(a));
        last = std::min(last, std::floor(b));
        if (!(first <= last))
            return none;
    }
    if (first == 0 && last == static_cast<long double>(count))
        return TickWalk(lo, step, count, limit);
    const auto i0 = static_cast<std::int64_t>(first), i1 = static_cast<std::int64_t>(last);
    return TickWalk(lo + static_cast<double>(i0) * step, step, i1 - i0, limit);
}

std::int64_t tickLimitForPixels(double pixels) {
    // One line per device pixel is all a device can show; the upper bound keeps a plot at an
    // extreme zoom from asking for millions of lines the view mostly clips away.
    constexpr double kMaxLines = 65536;
    const double p = std::fabs(pixels);
    if (!(p < kMaxLines))
        return static_cast<std::int64_t>(kMaxLines);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(p)));
}

int LabelDecimals(double q) {
    if (q == 0 || !std::isfinite(q))
        return 0;
    const double a = std::fabs(q);
    int d = 0;
    if (a < 1) {
        const double lg = std::floor(std::log10(a));
        d = lg < -1000 ? 1000 : static_cast<int>(-lg);
    }
    while (d < kMaxLabelDecimals) {
        const double scaled = kPow10[static_cast<std::size_t>(d)] * q;
        if (!(std::fabs(scaled - roundWhole(scaled)) > kLabelTolerance))
            break;
        ++d;
    }
    return d;
}

namespace {

// Two significant digits, a signed exponent of at least four digits: "1.5E-0007".
std::string exponentLabel(double v) {
    if (!std::isfinite(v))
        return formatGeneral(v);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 1);
    const std::string sci(buf, res.ptr); // "-1.5e-07"
    const auto ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    std::string out = sci.substr(0, ePos);
    out += exponent < 0 ? "E-" : "E+";
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 4)
        out.append(4 - digits.size(), '0');
    out += digits;
    return out;
}

// Fixed notation with d decimals, rounded once at whichever comes first: the d-th decimal or
// the seventh significant digit (digits beyond it read as zeros, "123456.800").
std::string fixedLabel(double v, int d) {
    if (!std::isfinite(v))
        return formatGeneral(v);
    int exponent = 0;
    if (v != 0) {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
        const std::string sci(buf, res.ptr);
        exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    }
    if (exponent >= 7)
        return formatGeneral(v, 7);
    const int kept = std::min(d, 6 - exponent);
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, kept);
    std::string out(buf, res.ptr);
    if (kept < d) {
        if (kept == 0)
            out += '.';
        out.append(static_cast<std::size_t>(d - kept), '0');
    }
    // A value that rounds to zero is written without a sign: the walk from −1 by 0.1 reaches
    // −1.4E-16, not 0, and its label is "0.0".
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}

} // namespace

std::string formatLabel(double start, double inc, double value) {
    const int d = std::max(LabelDecimals(inc), LabelDecimals(start));
    if (d >= kMaxLabelDecimals)
        return exponentLabel(value);
    return fixedLabel(value, d);
}

QString FormatLabel(double start, double inc, double value) {
    return QString::fromLatin1(formatLabel(start, inc, value));
}

} // namespace corvix
