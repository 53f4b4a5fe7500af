// Long lines through PainterCanvas onto an A4 page at 600 dpi (4960 x 7016 pixels), with and
// without PolylineReducer, and the reducer on its own.
//
//   sparse: 1,000,000 points of a sine 1 mm apart (23.622 px); about 210 of them on the page,
//           the rest to the right of it (a zoomed view, or data beyond the axes).
//   dense:  496,000 points of a noisy sine, 100 per device column, all on the page.
//
// Counters: points given, vertices and calls Qt received, longest call.
#include "plot/PainterCanvas.h"
#include "plot/PolylineReducer.h"
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

using namespace corvix;

namespace {

constexpr int kPageW = 4960;
constexpr int kPageH = 7016;

const std::vector<QPoint>& sparseSine() {
    static const std::vector<QPoint> pts = [] {
        std::vector<QPoint> v;
        v.reserve(1000000);
        const double pxPerMm = 600.0 / 25.4;
        for (int i = 0; i < 1000000; ++i)
            v.push_back(QPoint(static_cast<int>(std::lround(i * pxPerMm)),
                               kPageH / 2 + static_cast<int>(std::lround(
                                                3000 * std::sin(i * 2 * std::numbers::pi / 360)))));
        return v;
    }();
    return pts;
}

const std::vector<QPoint>& denseSine() {
    static const std::vector<QPoint> pts = [] {
        std::vector<QPoint> v;
        v.reserve(kPageW * 100);
        std::uint32_t seed = 12345;
        for (int i = 0; i < kPageW * 100; ++i) {
            seed = seed * 1664525u + 1013904223u; // fixed noise, the same on every machine
            const int x = i / 100;
            const double s = 3000 * std::sin(x * 6 * std::numbers::pi / kPageW);
            v.push_back(QPoint(x, kPageH / 2 + static_cast<int>(std::lround(s)) +
                                      static_cast<int>((seed >> 16) % 7) - 3));
        }
        return v;
    }();
    return pts;
}

const std::vector<QPoint>& data(int kind) {
    return kind == 0 ? sparseSine() : denseSine();
}

QImage& page() {
    static QImage img = [] {
        QImage i(kPageW, kPageH, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }();
    return img;
}

// Arguments: data (0 sparse, 1 dense), pen width, reduction (0 off, 1 on).
void BM_PolylineOnPage(benchmark::State& state) {
    const std::vector<QPoint>& pts = data(static_cast<int>(state.range(0)));
    const int width = static_cast<int>(state.range(1));
    const bool reduce = state.range(2) != 0;
    PainterCanvas::Stats stats;
    for (auto _ : state) {
        PainterCanvas c(&page());
        c.setReduction(reduce);
        CanvasPen pen;
        pen.width = width;
        c.setPen(pen);
        c.polyline(pts);
        c.flush();
        stats = c.stats();
    }
    state.counters["points"] = static_cast<double>(pts.size());
    state.counters["vertices"] = static_cast<double>(stats.lineVertices);
    state.counters["calls"] = static_cast<double>(stats.lineCalls);
    state.counters["longest"] = static_cast<double>(stats.longestCall);
    state.SetLabel(std::string(state.range(0) == 0 ? "sparse" : "dense") + " width " +
                   std::to_string(width) + (reduce ? " reduced" : " whole"));
}

// The reducer alone, visible rectangle = the page.
void BM_ReduceOnly(benchmark::State& state) {
    const std::vector<QPoint>& pts = data(static_cast<int>(state.range(0)));
    PolylineReducer r;
    for (auto _ : state) {
        r.reduceLine(pts, 2, QRect(0, 0, kPageW, kPageH));
        benchmark::DoNotOptimize(r.pointCount());
    }
    state.counters["points"] = static_cast<double>(pts.size());
    state.counters["kept"] = static_cast<double>(r.pointCount());
    state.counters["runs"] = static_cast<double>(r.runCount());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pts.size()));
    state.SetLabel(state.range(0) == 0 ? "sparse" : "dense");
}

} // namespace

BENCHMARK(BM_ReduceOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineOnPage)
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 2, 1})
    ->Args({0, 2, 0})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Args({1, 2, 1})
    ->Args({1, 2, 0})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
