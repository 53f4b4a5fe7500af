// The dash engine on a long curve: a sine sampled about 1 mm apart on a 600 dpi printer
// mapping, drawn dash-dot, against the same points handed over as one plain polyline and
// as a solid line through the engine. The canvas touches every vertex it receives, as a
// real back-end does when it gathers them.
#include "base/Rounding.h"
#include "base/Types.h"
#include "plot/Canvas.h"
#include "plot/Primitives.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using namespace corvix;

namespace {

class CountingCanvas final : public Canvas {
  public:
    std::int64_t vertices = 0;
    std::int64_t sum = 0;

    void moveTo(QPoint p) override { touch(p); }
    void lineTo(QPoint p) override { touch(p); }
    void polylineTo(std::span<const QPoint> pts) override {
        for (const QPoint& p : pts)
            touch(p);
        if (!pts.empty())
            pos_ = pts.back();
    }
    void polyline(std::span<const QPoint> pts) override {
        for (const QPoint& p : pts)
            touch(p);
    }
    void polygon(std::span<const QPoint> pts) override { polyline(pts); }
    void rectangle(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void roundRect(int, int, int, int, int, int) override {}
    void arc(int, int, int, int, QPoint, QPoint) override {}
    void fillRect(const QRect&, TColor) override {}
    void focusRect(const QRect&) override {}
    void setPixel(int, int, TColor) override {}
    void textOut(int, int, const QString&) override {}
    int textWidth(const QString&) override { return 0; }
    int textHeight(const QString&) override { return 0; }
    void setClipRect(const std::optional<QRect>&) override {}
    void stretchImage(const QRect&, const QImage&) override {}

  private:
    void touch(QPoint p) {
        ++vertices;
        sum += p.x() + 3 * static_cast<std::int64_t>(p.y());
    }
};

constexpr double kPxPerMm = 23.622; // 600 dpi
constexpr int kPoints = 1'000'000;

const std::vector<QPoint>& curve() {
    static const std::vector<QPoint> pts = [] {
        std::vector<QPoint> v;
        v.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            // 1 mm across a point, 10 mm amplitude over 100 mm: points 1.0 to 1.2 mm apart.
            const double xmm = i * 1.0;
            const double ymm = 100.0 + 10.0 * std::sin(xmm * 2.0 * std::numbers::pi / 100.0);
            v.emplace_back(roundEven(xmm * kPxPerMm), roundEven(ymm * kPxPerMm));
        }
        return v;
    }();
    return pts;
}

void report(benchmark::State& state, const CountingCanvas& c, std::int64_t iterations) {
    state.counters["vertices"] = static_cast<double>(c.vertices / iterations);
    state.counters["points"] = kPoints;
}

void BM_PlainPolyline(benchmark::State& state) {
    const auto& pts = curve();
    CountingCanvas c;
    std::int64_t n = 0;
    for (auto _ : state) {
        c.polyline(pts);
        benchmark::DoNotOptimize(c.sum);
        ++n;
    }
    report(state, c, n);
}

void runStyled(benchmark::State& state, int style) {
    const auto& pts = curve();
    CountingCanvas c;
    CanvasPen pen;
    pen.style = style;
    c.setPen(pen);
    const DashLengths lengths; // 5 mm dash, 2 mm dot, 2 mm space
    std::int64_t n = 0;
    for (auto _ : state) {
        StyledPolyline(c, pts, kPxPerMm, lengths);
        benchmark::DoNotOptimize(c.sum);
        ++n;
    }
    report(state, c, n);
}

void BM_SolidThroughEngine(benchmark::State& state) {
    runStyled(state, psSolid);
}
void BM_DashDot(benchmark::State& state) {
    runStyled(state, psDashDot);
}

} // namespace

BENCHMARK(BM_PlainPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidThroughEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashDot)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
