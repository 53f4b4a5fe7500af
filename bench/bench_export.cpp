// Page export at scale: the series benchmark page (A4 landscape, one plot 240 × 150 mm with
// 10 series drawn as 0.3 mm lines, grid, axis titles, legend) written as PNG at 150 dpi, PDF
// and SVG, the way `corvix --export` writes them.
//
//   bench_export                      the in-process benchmarks (10 × 100,000 and
//                                     10 × 1,000,000 points)
//   bench_export --write N            writes the page with 10 series × N points as a
//                                     document and the same numbers as a tab-delimited text
//                                     file for the peers; prints both paths
//
// bench/peers/export_peers.sh times `corvix --export` of that document as whole processes
// beside gnuplot and matplotlib drawing the same data from the text file.
//
// The files are corvix_bench_export_<N>.vtm and .txt in the temporary folder (or the folder
// in CORVIX_BENCH_DIR). The data are bench_series' ten noisy waves, x from 0 to 100 whatever
// N; nothing is thinned beyond what the back-ends drop without changing what is drawn.
#include "app/PageOutput.h"
#include "base/NumberText.h"
#include "io/DocumentFile.h"
#include "model/Document.h"
#include "plot/PageLayout.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <string>

using namespace corvix;

namespace {

constexpr int kSeries = 10;

QString benchDir() {
    const QByteArray env = qgetenv("CORVIX_BENCH_DIR");
    return env.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(env);
}

QString basePath(int points) {
    return QDir(benchDir()).filePath(QStringLiteral("corvix_bench_export_%1").arg(points));
}

std::uint64_t lcg(std::uint64_t& s) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return s >> 11;
}
double unit(std::uint64_t& s) {
    return static_cast<double>(lcg(s)) * 0x1.0p-53;
}

const TColor kPalette[kSeries] = {rgb(31, 119, 180),  rgb(255, 127, 14),  rgb(44, 160, 44),
                                  rgb(214, 39, 40),   rgb(148, 103, 189), rgb(140, 86, 75),
                                  rgb(227, 119, 194), rgb(127, 127, 127), rgb(188, 189, 34),
                                  rgb(23, 190, 207)};

// The ten waves of bench_series over x = 0 … 100 (for 100,000 points the very same numbers),
// as cell texts of 8 significant digits, and the same rows as a tab-delimited text file.
TPlotData waves(int points, const QString& textPath) {
    QFile text(textPath);
    if (!text.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(textPath));
        std::exit(1);
    }
    QList<QStringList> cells(kSeries + 1);
    for (QStringList& c : cells)
        c.reserve(points);
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    const double step = 100.0 / points;
    std::string block;
    for (int i = 0; i < points; ++i) {
        const double x = i * step;
        const std::string xs = formatGeneral(x);
        cells[0] << QString::fromStdString(xs);
        block += xs;
        for (int k = 0; k < kSeries; ++k) {
            const double y = k + 0.5 + 0.3 * std::sin(2 * std::numbers::pi * x / (7 + k)) +
                             0.12 * (unit(state) - 0.5);
            const std::string ys = formatGeneral(y);
            cells[k + 1] << QString::fromStdString(ys);
            block += '\t';
            block += ys;
        }
        block += '\n';
        if (block.size() > (1 << 20)) {
            text.write(block.data(), static_cast<qint64>(block.size()));
            block.clear();
        }
    }
    text.write(block.data(), static_cast<qint64>(block.size()));
    TPlotData set;
    set.Name = QStringLiteral("Waves");
    for (int k = 0; k <= kSeries; ++k) {
        TDataArray& c = set.addColumn({});
        c.setCells(cells[k]);
        if (k == 0)
            continue;
        c.Role = roleSeries;
        c.Name = QStringLiteral("series %1").arg(k);
        c.Symbol = 0;
        c.LinePen = TPen{3, kPalette[k - 1], psSolid};
        c.Plots = {TPlotRef(0, 0)};
    }
    set.XColumn = 0;
    return set;
}

Document graphDocument(TPlotData set) {
    Document doc = CreateData();
    TPlotPage& page = doc.pages()[0];
    page.Orientation = 1;
    TPlotBox p(doc.settings.DefaultTextFont);
    p.Name = QStringLiteral("Plot 1");
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 100;
    p.XInc = 10;
    p.YMin = 0;
    p.YMax = 12;
    p.YInc = 1;
    p.XDiv = p.YDiv = 5;
    p.Width = 240;
    p.Height = 150;
    p.setOrigin(35, 180);
    p.SetScale();
    p.LegendPos = 3;
    p.XTitle.Text = QStringLiteral("x");
    p.YTitle.Text = QStringLiteral("y");
    page.Plots.append(p);
    doc.plotDatas().append(std::move(set));
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    return doc;
}

// Writes the document and the text file for `points`, unless both are there already.
QString ensureFiles(int points) {
    const QString vtm = basePath(points) + QStringLiteral(".vtm");
    const QString txt = basePath(points) + QStringLiteral(".txt");
    if (QFileInfo(vtm).size() > 0 && QFileInfo(txt).size() > 0)
        return vtm;
    const Document doc = graphDocument(waves(points, txt));
    const Outcome<void> w = writeOutputFile(vtm, WriteDocumentBytes(doc));
    if (!w.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(w.error().text));
        std::exit(1);
    }
    return vtm;
}

// The document as `corvix --export` has it: read from its file and laid out.
const Document& loadedDocument(int points) {
    static std::map<int, Document> loaded;
    auto it = loaded.find(points);
    if (it == loaded.end()) {
        DocumentRead read = ReadDocument(ensureFiles(points));
        if (read.error) {
            std::fprintf(stderr, "%s\n", qPrintable(read.error->text));
            std::exit(1);
        }
        Measurer m(600, 600);
        layoutPage(read.doc, 0, m);
        it = loaded.emplace(points, std::move(read.doc)).first;
    }
    return it->second;
}

enum Format { Png = 0, Pdf = 1, Svg = 2 };

void BM_Export(benchmark::State& state) {
    const Format format = static_cast<Format>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    const Document& doc = loadedDocument(points);
    VirtualPrinter printer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Outcome<QByteArray> out = format == Png   ? pagePng(doc, 0, printer, 150)
                                  : format == Pdf ? pagesPdf(doc, {0}, printer)
                                                  : pageSvg(doc, 0, printer);
        if (!out.ok()) {
            state.SkipWithError(qPrintable(out.error().text));
            return;
        }
        bytes = static_cast<std::size_t>(out.value().size());
        benchmark::DoNotOptimize(out);
    }
    const char* names[] = {"PNG 150 dpi", "PDF", "SVG"};
    state.SetLabel(std::string(names[format]) + ", " + std::to_string(kSeries) + " x " +
                   std::to_string(points) + " points");
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * kSeries * points);
}
BENCHMARK(BM_Export)
    ->ArgsProduct({{Png, Pdf, Svg}, {100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--write") == 0) {
        const int points = argc >= 3 ? std::atoi(argv[2]) : 100000;
        if (points < 2) {
            std::fprintf(stderr, "bench_export --write N: N is the points per series\n");
            return 2;
        }
        const QString vtm = ensureFiles(points);
        std::printf("%s\n%s\n", qPrintable(vtm), qPrintable(basePath(points) + ".txt"));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
