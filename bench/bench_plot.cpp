// The plot engine's fixed furniture: tick generation for a million random ranges, and a page
// of twelve empty plots with full grids, minor grids and titles drawn into an A4 picture at
// 150 dots per inch through the page renderer's printer path.
#include "model/Document.h"
#include "plot/MeasuringCanvas.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "plot/Ticks.h"
#include "ports/VirtualPrinter.h"
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

using namespace corvix;

namespace {

constexpr int kRanges = 1'000'000;

// Data extents from 1E-6 to 1E+9 wide, anywhere from −1E+9 to 1E+9, some all negative,
// some straddling zero. Fixed seed: every run sees the same ranges.
const std::vector<AxisRanges>& randomRanges() {
    static const std::vector<AxisRanges> ranges = [] {
        std::mt19937_64 rng(20240611);
        std::uniform_real_distribution<double> exponent(-6, 9);
        std::uniform_real_distribution<double> unit(-1, 1);
        std::vector<AxisRanges> out(kRanges);
        for (AxisRanges& r : out) {
            const double wx = std::pow(10.0, exponent(rng));
            const double wy = std::pow(10.0, exponent(rng));
            r.xMin = unit(rng) * wx * 3;
            r.xMax = r.xMin + wx;
            r.yMin = unit(rng) * wy * 3;
            r.yMax = r.yMin + wy;
        }
        return out;
    }();
    return ranges;
}

// Round both ranges and increments, count the ticks and walk them: what the automatic
// range and the frame drawing need before they draw.
void BM_TickGeneration(benchmark::State& state) {
    const std::vector<AxisRanges>& ranges = randomRanges();
    for (auto _ : state) {
        double sum = 0;
        for (const AxisRanges& in : ranges) {
            AxisRanges r = in;
            NiceRange(r);
            for (int axis = 0; axis < 2; ++axis) {
                const double lo = axis == 0 ? r.xMin : r.yMin;
                const double hi = axis == 0 ? r.xMax : r.yMax;
                const double inc = std::fabs(axis == 0 ? r.xInc : r.yInc);
                TickWalk w(lo, inc, TickCount(lo, hi, inc), 4096);
                for (double v; w.next(v);)
                    sum += v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_range"] = benchmark::Counter(
        kRanges, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickGeneration)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The label text of every tick of both axes as well.
void BM_TickGenerationWithLabels(benchmark::State& state) {
    const std::vector<AxisRanges>& ranges = randomRanges();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::size_t chars = 0;
        for (int i = 0; i < n; ++i) {
            AxisRanges r = ranges[static_cast<std::size_t>(i)];
            NiceRange(r);
            for (int axis = 0; axis < 2; ++axis) {
                const double lo = axis == 0 ? r.xMin : r.yMin;
                const double hi = axis == 0 ? r.xMax : r.yMax;
                const double inc = std::fabs(axis == 0 ? r.xInc : r.yInc);
                TickWalk w(lo, inc, TickCount(lo, hi, inc), 4096);
                for (double v; w.next(v);)
                    chars += formatLabel(lo, inc, v).size();
            }
        }
        benchmark::DoNotOptimize(chars);
    }
    state.counters["per_range"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickGenerationWithLabels)
    ->Arg(kRanges)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Twelve plots in three columns and four rows on an A4 page, every grid layer on, titles
// placed by the layout step.
Document twelvePlots() {
    Document doc = CreateData();
    for (int i = 0; i < 12; ++i) {
        TPlotBox p(doc.settings.DefaultTextFont);
        p.Name = QStringLiteral("Plot %1").arg(i + 1);
        p.ApplyPreset(presetGraphPaper);
        p.ShowAxisTics = true;
        p.ShowGridTics = true;
        p.Width = 45;
        p.Height = 45;
        p.setOrigin(22 + (i % 3) * 65, 60 + (i / 3) * 68);
        p.SetScale();
        p.XTitle.Text = QStringLiteral("Time [s]");
        p.YTitle.Text = QStringLiteral("Amplitude");
        doc.pages()[0].Plots.append(p);
    }
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return doc;
}

void BM_DrawTwelvePlotsA4(benchmark::State& state) {
    const Document doc = twelvePlots();
    const PrinterGeometry g = VirtualPrinter(150).geometry(Orientation::Portrait);
    const OutputContext ctx = OutputContext::printer(g.dpiX, g.dpiY, g.offsetX, g.offsetY);
    QImage image(g.printable, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        PainterCanvas canvas(&image);
        benchmark::DoNotOptimize(PageRenderer::render(doc, 0, ctx, canvas));
        canvas.flush();
    }
}
BENCHMARK(BM_DrawTwelvePlotsA4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The same page on a canvas that draws nothing: what the engine itself costs, apart from
// the painter back-end's rasterising.
void BM_DrawTwelvePlotsNullCanvas(benchmark::State& state) {
    const Document doc = twelvePlots();
    const PrinterGeometry g = VirtualPrinter(150).geometry(Orientation::Portrait);
    const OutputContext ctx = OutputContext::printer(g.dpiX, g.dpiY, g.offsetX, g.offsetY);
    MeasuringCanvas canvas;
    for (auto _ : state)
        benchmark::DoNotOptimize(PageRenderer::render(doc, 0, ctx, canvas));
}
BENCHMARK(BM_DrawTwelvePlotsNullCanvas)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
