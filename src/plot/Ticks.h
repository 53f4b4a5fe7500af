#pragma once
// Round axis ranges and increments, the sequence of tick values along an axis and the text of
// a tick label. Pure functions of numbers: no plot, no canvas.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>

namespace corvix {

// What NiceStep does with `value`.
enum NiceMode : int {
    niceIncrementOnly = 0, // only fills a zero increment
    niceBound = 1,         // value := the next of 2, 5, 10 times the power of ten
    niceRoundUp = 2,       // value := x rounded away from zero when positive (maxima)
    niceRoundDown = 3,     // value := x rounded away from zero when negative (minima)
};

// The rounding rule. A zero `inc` is replaced by a round increment for the extent x (0.2, 0.5,
// 1 or 2 times a power of ten); a given increment is kept. Modes 2 and 3 then round x to a
// multiple of the increment, staying on a multiple that x exceeds by less than 1 %. x = 0
// gives value 0 and leaves inc alone.
void NiceStep(int mode, double& value, double& inc, double x);

// Both axes of a plot: fills zero increments from the extents, rounds the bounds outwards
// (nearest-to-zero bound first) and gives each increment the sign of max − min.
struct AxisRanges {
    double xMin = 0, xMax = 0, xInc = 0;
    double yMin = 0, yMax = 0, yInc = 0;
};
void NiceRange(AxisRanges& r);

// The number of whole increments from min to max (ticks are drawn for i = 0 .. TickCount,
// so none when max lies below min): ⌊(max − min) / inc + 1e-6⌋ for inc > 0, else 0.
// Saturates at ±kMaxTickCount so that an absurd range or increment never overflows; NaN
// anywhere gives 0.
constexpr std::int64_t kMaxTickCount = std::int64_t(1) << 53;
std::int64_t TickCount(double min, double max, double inc);

// The values min, min + step, … for i = 0 .. count (none for a negative count), each the
// previous one plus step. When there are more than `limit` + 1 of them (lines closer
// together than the device can show), only limit + 1 evenly spread values of the sequence
// are given, min + i·step for those i, so the work stays bounded by the device's size
// whatever the range and increment.
class TickWalk {
  public:
    TickWalk(double min, double step, std::int64_t count, std::int64_t limit);
    // The next value; false after the last.
    bool next(double& v);
    bool sampled() const { return sampled_; }
    // How many values the walk gives in all.
    std::int64_t size() const {
        return sampled_ ? limit_ + 1 : std::max<std::int64_t>(0, count_ + 1);
    }

  private:
    double min_, step_, v_;
    std::int64_t count_, limit_, k_ = 0;
    bool sampled_;
};

// The ticks of `walk`-like sequence lo + i·step (i = 0 .. count) that lie inside the device
// window [w0, w1], tick i being at device position p0 + i·q: at most `limit` + 1 of them, as
// TickWalk spreads them. A sequence wholly inside the window is walked exactly as
// TickWalk(lo, step, count, limit) walks it; of one that runs past the window only the part
// inside is visited, so an axis reaching far off the device costs no more than one across it.
TickWalk visibleTickWalk(double lo, double step, std::int64_t count, long double p0, long double q,
                         long double w0, long double w1, std::int64_t limit);

// How many device steps can be told apart along a span of `pixels` device pixels: lines
// further apart than this are worth drawing one by one.
std::int64_t tickLimitForPixels(double pixels);

// Decimals a label needs to show q: at least the leading zeros of a fraction, then more until
// q is whole to within 1e-6 at that many decimals, at most 7.
int LabelDecimals(double q);

// The text of a tick label: the value with as many decimals as the start and the increment
// need, 7 significant digits at most ("0.25", "1.1", "12345.67"); exponent notation with two
// significant digits and a signed four-digit exponent when 7 or more decimals would be
// needed ("1.5E-0007"). A value of 10^7 or more in fixed notation is written in the general
// form with 7 significant digits instead ("1.234568E7"). The decimal separator is a point.
std::string formatLabel(double start, double inc, double value);
QString FormatLabel(double start, double inc, double value);

} // namespace corvix
