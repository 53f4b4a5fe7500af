// Data layer: import of a large comma-separated file, reading points, the formula command.
//
//   bench_data                     the benchmarks
//   bench_data --write-csv         only writes the CSV file and prints its path (for the
//                                  peers in bench/peers/)
//   bench_data --import-once       one import + GetPoints of every column, then the peak
//                                  resident memory; run it under /usr/bin/time -v to
//                                  compare with the peers in processes of their own
//
// The file is CORVIX_BENCH_CSV, or corvix_bench_1m_x5.csv in the temporary folder.
#include "base/NumberText.h"
#include "data/ColumnBuilder.h"
#include "data/DelimitedReader.h"
#include "data/Formula.h"
#include "data/TPlotData.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>

using namespace corvix;

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 5;

QString csvPath() {
    const QByteArray env = qgetenv("CORVIX_BENCH_CSV");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir::temp().filePath(QStringLiteral("corvix_bench_1m_x5.csv"));
}

// 1,000,000 rows of 5 numbers with 8 significant digits over several magnitudes, the same
// bytes on every run.
const QString& ensureCsv() {
    static const QString path = [] {
        const QString p = csvPath();
        const QFileInfo info(p);
        if (info.exists() && info.size() > 30'000'000)
            return p;
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
            std::exit(1);
        }
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        std::string block;
        for (int r = 0; r < kRows; ++r) {
            block += formatGeneral(r * 0.001);
            for (int c = 1; c < kColumns; ++c) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                const double unit = static_cast<double>(state >> 11) * 0x1.0p-53; // [0, 1)
                const double v = (unit - 0.3) * std::pow(10.0, (c * 3) % 11 - 4);
                block += ',';
                block += formatGeneral(v);
            }
            block += '\n';
            if (block.size() > (1 << 20)) {
                f.write(block.data(), static_cast<qint64>(block.size()));
                block.clear();
            }
        }
        f.write(block.data(), static_cast<qint64>(block.size()));
        return p;
    }();
    return path;
}

ImportSettings commaSettings() {
    ImportSettings s;
    s.Delimiter = dcComma;
    return s;
}

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Import plus the points of every column against column 0; returns the points read.
qsizetype importAndRead(const QString& path) {
    QList<TPlotData> sets;
    const auto result = ImportFile(path, commaSettings(), sets, {});
    if (!result.ok() || sets.size() != 1 || sets[0].Columns.size() != kColumns) {
        std::fprintf(stderr, "import failed\n");
        std::exit(1);
    }
    qsizetype points = 0;
    for (int c = 0; c < kColumns; ++c)
        points += sets[0].GetPoints(c).count();
    return points;
}

void BM_ReadFileFloor(benchmark::State& state) {
    const QString& path = ensureCsv();
    std::unique_ptr<char[]> block(new char[1 << 20]);
    qint64 total = 0;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        total = 0;
        for (qint64 got; (got = f.read(block.get(), 1 << 20)) > 0;)
            total += got;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(BM_ReadFileFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ImportCsvAndGetPoints(benchmark::State& state) {
    const QString& path = ensureCsv();
    const qint64 size = QFileInfo(path).size();
    for (auto _ : state) {
        const qsizetype points = importAndRead(path);
        if (points != qsizetype(kRows) * kColumns)
            state.SkipWithError("not every row was read");
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["fileMB"] = double(size) / 1e6;
    state.counters["peakRSS_MB"] = double(peakKilobytes()) / 1024.0;
}
BENCHMARK(BM_ImportCsvAndGetPoints)->Unit(benchmark::kMillisecond)->MinTime(3.0);

TPlotData millionRows(bool withY) {
    TPlotData d;
    d.Columns.resize(2);
    ColumnBuilder x, y;
    for (int i = 0; i < kRows; ++i) {
        const std::string t = std::to_string(i);
        x.append(std::string_view(t));
        if (withY)
            y.append(std::string_view(formatGeneral(std::sin(i * 1e-3) * 100.0)));
    }
    x.finishInto(d.Columns[0]);
    y.finishInto(d.Columns[1]);
    d.Columns[1].Role = roleSeries;
    return d;
}

void BM_GetPointsUnchanged1M(benchmark::State& state) {
    const TPlotData d = millionRows(true);
    for (auto _ : state) {
        const SeriesPoints p = d.GetPoints(1);
        if (p.count() != kRows)
            state.SkipWithError("points missing");
        benchmark::DoNotOptimize(p.X.constData());
    }
    state.counters["points/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetPointsUnchanged1M)->Unit(benchmark::kMillisecond);

// The same with the caller's buffers kept from one reading to the next (as a renderer or a
// fit that reads a series again does): no fresh memory to fault in.
void BM_GetPointsUnchanged1MReusedBuffers(benchmark::State& state) {
    const TPlotData d = millionRows(true);
    SeriesPoints p;
    for (auto _ : state) {
        d.GetPoints(p, 1);
        if (p.count() != kRows)
            state.SkipWithError("points missing");
        benchmark::DoNotOptimize(p.X.constData());
    }
    state.counters["points/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetPointsUnchanged1MReusedBuffers)->Unit(benchmark::kMillisecond);

void BM_FormulaCommand1M(benchmark::State& state) {
    const TPlotData base = millionRows(false);
    const QString formula = QStringLiteral("SIN(X)*EXP(-X/10)+X^2");
    TPlotData d;
    for (auto _ : state) {
        state.PauseTiming();
        d = base; // shares the cells; the command writes a fresh column
        state.ResumeTiming();
        const auto r = ApplyFormulaToColumn(d, 1, formula);
        if (!r.ok() || r.value().rowsEvaluated != kRows || r.value().errorRows != 0)
            state.SkipWithError("formula command failed");
    }
    // Every row written, and with the value the evaluator gives for its X.
    const Formula f(formula);
    const TDataArray& y = d.Columns[1];
    bool allWritten = y.cellCount() == kRows;
    for (int i = 0; allWritten && i < kRows; ++i) {
        const std::string expected = formatGeneral(f.evaluate(i).value);
        allWritten = y.cellUtf8(i) == expected && y.isNumber(i);
    }
    if (!allWritten)
        state.SkipWithError("a row was not written");
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["verified"] = allWritten ? 1 : 0;
}
BENCHMARK(BM_FormulaCommand1M)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write-csv") == 0) {
            std::printf("%s\n", qPrintable(ensureCsv()));
            return 0;
        }
        if (std::strcmp(argv[i], "--import-once") == 0) {
            const QString& path = ensureCsv();
            const long before = peakKilobytes();
            const qsizetype points = importAndRead(path);
            std::printf("points %lld, file %.1f MB, peak RSS %.1f MB (%.1f MB before the "
                        "import)\n",
                        static_cast<long long>(points), QFileInfo(path).size() / 1e6,
                        peakKilobytes() / 1024.0, before / 1024.0);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
