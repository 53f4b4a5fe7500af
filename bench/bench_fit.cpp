// Curve fits: every kind on 1,000,000 points (the spline kinds on 100,000), the fits of a
// whole data set, and after the benchmarks the order-5 polynomial against numpy.polyfit on
// the same points in the same session (bench/peers/polyfit_numpy.py).
//
//   bench_fit                      the benchmarks, then the numpy comparison
//   bench_fit --no-peer            the benchmarks only
//   bench_fit --peer-only          only the numpy comparison
//
// The comparison runs the system Python without OpenBLAS tuning variables; without numpy it
// prints a line saying it was skipped.
#include "data/CurveFit.h"
#include "data/TPlotData.h"
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace corvix;

namespace {

// Used by the least-squares, moving-average and ComputeFits benchmarks and as the item count they
// report; it is also the number of doubles written per array to the peer's points file.
constexpr size_t kPoints = 1000000;
// The spline benchmarks take the first 100,000 of the same points through xs(n) and ys(n).
constexpr size_t kSplinePoints = 100000;

struct Points {
    std::vector<double> x, y;
};

// x spread over (0, 10], y a quintic with noise: every coefficient matters, and all y are
// positive so that the logarithmic kinds take the same points.
const Points& points() {
    // Built once on the first call, so the benchmarks and the numpy comparison all see the same
    // numbers.
    static const Points p = [] {
        Points r;
        r.x.resize(kPoints);
        r.y.resize(kPoints);
        // A fixed seed: the points are the same on every run.
        std::uint64_t state = 0x853C49E6748FEA9BULL;
        // A 64-bit linear congruential step; its top 53 bits times 2^-53 give a value in [0, 1).
        auto unit = [&state] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<double>(state >> 11) * 0x1.0p-53;
        };
        for (size_t i = 0; i < kPoints; ++i) {
            // Point i falls in its own slot of width 1e-5, shifted by 1e-3, so x rises with i: i =
            // 0 lands in [0.001, 0.00101), and the last point lies just under 10.001.
            const double x = 10.0 * (static_cast<double>(i) + unit()) / kPoints + 1e-3;
            r.x[i] = x;
            // At x = 10 the terms are 60 + 20 - 50 + 300 - 500 + 200 = 30, and near x = 0 the
            // value is about 60; the noise adds at most ±0.1, so y stays positive.
            r.y[i] = 60 + 2 * x - 0.5 * x * x + 0.3 * x * x * x - 0.05 * x * x * x * x +
                     0.002 * x * x * x * x * x + 0.2 * (unit() - 0.5);
        }
        return r;
    }();
    return p;
}

// A view of the first n shared points with nothing copied; n must not exceed kPoints.
std::span<const double> xs(size_t n = kPoints) {
    return std::span<const double>(points().x).first(n);
}
std::span<const double> ys(size_t n = kPoints) {
    return std::span<const double>(points().y).first(n);
}

// terms is the coefficient count (order 5 takes 6), and keep is passed straight to LeastSquares. A
// nonzero error marks the benchmark skipped, though the loop keeps running.
void leastSquares(benchmark::State& state, int kind, int terms, bool keep) {
    for (auto _ : state) {
        LeastSquaresResult r = LeastSquares(xs(), ys(), kind, terms, keep);
        if (r.error != 0)
            state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(r.coefficients.data());
    }
    // Counting every point per iteration makes the report a rate of points per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

void BM_Polynomial5(benchmark::State& s) {
    leastSquares(s, FitPolynomial, 6, true);
}
// The same order-5 fit as above, with keep false.
void BM_Polynomial5_NoFittedValues(benchmark::State& s) {
    leastSquares(s, FitPolynomial, 6, false);
}
void BM_Polynomial9(benchmark::State& s) {
    leastSquares(s, FitPolynomial, 10, true);
}
void BM_Fourier9(benchmark::State& s) {
    leastSquares(s, FitFourier, 10, true);
}
void BM_PowerLaw(benchmark::State& s) {
    leastSquares(s, FitPowerLaw, 2, true);
}
void BM_Exponential(benchmark::State& s) {
    leastSquares(s, FitExponential, 2, true);
}
void BM_Logarithmic(benchmark::State& s) {
    leastSquares(s, FitLogarithmic, 2, true);
}

// state.range(0) is the window, 10 or 1000 as registered below. ax and ay live outside the loop,
// so each iteration writes into the previous iteration's buffers.
void BM_MovingAverage(benchmark::State& state) {
    std::vector<double> ax, ay;
    for (auto _ : state) {
        movingAverage(xs(), ys(), static_cast<int>(state.range(0)), ax, ay);
        benchmark::DoNotOptimize(ax.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

// The table is kept across iterations, and a nonzero return from SplineSetup counts as a failure.
void BM_SplineSetup(benchmark::State& state) {
    SplineTable t;
    for (auto _ : state) {
        if (SplineSetup(xs(kSplinePoints), ys(kSplinePoints), t) != 0)
            state.SkipWithError("spline failed");
        benchmark::DoNotOptimize(t.M.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSplinePoints);
}

// Set-up plus ten values per interval, as a renderer samples it.
void BM_SplineSetupAndSample(benchmark::State& state) {
    SplineTable t;
    const auto x = xs(kSplinePoints), y = ys(kSplinePoints);
    for (auto _ : state) {
        SplineSetup(x, y, t);
        double sum = 0;
        // For each of the 99,999 intervals, k = 0..9 samples x[i] + 0.1·k·h[i], which reaches 0.9
        // of the interval. That is 999,990 evaluations per iteration, while the item count stays
        // at kSplinePoints.
        for (size_t i = 0; i + 1 < kSplinePoints; ++i)
            for (int k = 0; k < 10; ++k)
                sum += SplineValue(t, x, y, static_cast<int>(i), x[i] + 0.1 * k * t.h[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSplinePoints);
}

void BM_ParametricSplineSetupAndSample(benchmark::State& state) {
    ParametricSplineTable t;
    const auto x = xs(kSplinePoints), y = ys(kSplinePoints);
    for (auto _ : state) {
        ParametricSplineSetup(x, y, t);
        double sum = 0;
        for (size_t i = 0; i + 1 < kSplinePoints; ++i)
            for (int k = 0; k < 10; ++k)
                sum += ParametricSplineValue(t, x, y, static_cast<double>(i) + 0.1 * k).second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSplinePoints);
}

// ComputeFits on a 1,000,000-row set with one order-5 polynomial series: reading the points
// from the cells included.
void BM_ComputeFitsPolynomial(benchmark::State& state) {
    // The cells are written as text with 17 significant digits, which round-trips a double, so
    // ComputeFits parses the same numbers the direct fits use. Building them stays outside the
    // timed loop.
    TPlotData d;
    d.Columns.resize(2);
    QStringList cx, cy;
    cx.reserve(kPoints);
    cy.reserve(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
        cx << QString::number(points().x[i], 'g', 17);
        cy << QString::number(points().y[i], 'g', 17);
    }
    d.Columns[0].setCells(cx);
    d.Columns[1].setCells(cy);
    d.Columns[1].Role = roleSeries;
    d.Columns[1].Fit = FitPolynomial;
    d.Columns[1].Order = 5;
    for (auto _ : state) {
        // An empty message is taken as success; any text skips the benchmark.
        const QString message = ComputeFits(d);
        if (!message.isEmpty())
            state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(d.Columns.at(1).FitCoefficients.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

BENCHMARK(BM_Polynomial5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polynomial5_NoFittedValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polynomial9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fourier9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PowerLaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exponential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Logarithmic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingAverage)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineSetup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplineSetupAndSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParametricSplineSetupAndSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeFitsPolynomial)->Unit(benchmark::kMillisecond);

// The script's path is found from this source's directory as recorded in __FILE__. Without a '/',
// find_last_of gives npos, npos + 1 wraps to 0, and the path becomes relative to the current
// directory.
std::string peerScript() {
    std::string here = __FILE__;
    here.erase(here.find_last_of('/') + 1);
    return here + "peers/polyfit_numpy.py";
}

// The order-5 call timed alone (median of 15), then numpy.polyfit on the same points.
int comparePeer() {
    // The file holds the kPoints x values, then the kPoints y values, as raw doubles in native
    // byte order with no header.
    const QString path = QDir::temp().filePath(QStringLiteral("corvix_bench_fit_points.f64"));
    const std::string file = path.toStdString();
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::fwrite(points().x.data(), sizeof(double), kPoints, f);
        std::fwrite(points().y.data(), sizeof(double), kPoints, f);
        std::fclose(f);
    }
    std::vector<double> times;
    LeastSquaresResult r;
    // Fifteen timed calls outside the benchmark library with the default last argument; after
    // sorting, index 7 is the median and front() is the best.
    for (int i = 0; i < 15; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        r = LeastSquares(xs(), ys(), FitPolynomial, 6);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("corvix LeastSquares order 5, %zu points: median %.1f ms, best %.1f ms\n", kPoints,
                median * 1e3, times.front() * 1e3);
    std::string coefficients;
    // The six coefficients a0 first, each at %.17g and joined by commas, go to the script on its
    // command line.
    for (int k = 0; k < 6; ++k) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s%.17g", k ? "," : "", r.coefficients[k]);
        coefficients += buf;
    }
    std::printf("corvix coefficients (a0..a5): %s\n", coefficients.c_str());
    std::fflush(stdout);
    char seconds[40];
    // The median in seconds, with six decimals, is passed to the script as --ours.
    std::snprintf(seconds, sizeof seconds, "%.6f", median);
    // env -u runs python3 with those two OpenBLAS variables removed from its environment.
    const std::string command = "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 '" +
                                peerScript() + "' --points '" + file + "' --coefficients " +
                                coefficients + " --ours " + seconds;
    // The points file is removed whatever the script returns; any nonzero status from the script
    // becomes 1.
    const int rc = std::system(command.c_str());
    std::remove(file.c_str());
    return rc == 0 ? 0 : 1;
}

} // namespace

// The two flags of this program are taken out before benchmark::Initialize sees the arguments, and
// argv[0] stays in place. Passing both flags runs nothing and returns 0.
int main(int argc, char** argv) {
    bool peer = true, benchmarks = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-peer") == 0)
            peer = false;
        else if (std::strcmp(argv[i], "--peer-only") == 0)
            benchmarks = false;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    if (benchmarks) {
        benchmark::Initialize(&n, args.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // The numpy comparison runs after the benchmarks, and its result is the exit status.
    return peer ? comparePeer() : 0;
}
