// The series layer at scale.
//
// 1. One A4 landscape page at 150 dpi with one plot of 10 series × 100,000 points drawn as
//    lines (0.3 mm pens, no symbols), axis titles and a legend, rendered in process to an
//    image and encoded as PNG, the way `corvix --export page.png --dpi 150` does it.
// 2. The page view repainting a page that holds one 1,000,000-point series, at whole page
//    and at 750 %, as bench_pageview paints it.
//
//   bench_series                      the benchmarks
//   bench_series --write-data         writes the 10 × 100,000 data file (x and ten y columns,
//                                     tab-delimited, 8 significant digits) and prints its
//                                     path, for the peers in bench/peers/
//   bench_series --once DATA OUT.png  one whole run as a process: import the file, lay the
//                                     page out, render it, write the PNG (timed by
//                                     bench/peers/series_peers.sh beside gnuplot and
//                                     matplotlib)
//
// The data file is CORVIX_BENCH_SERIES, or corvix_bench_series_10x100k.txt in the temporary
// folder. Nothing is thinned or decimated beyond what the back-end does without changing a
// pixel.
#include "app/Session.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "data/DelimitedReader.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include "plot/PageViewPainter.h"
#include "plot/PainterCanvas.h"
#include "ports/VirtualPrinter.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

using namespace corvix;

namespace {

constexpr int kSeries = 10;
constexpr int kPoints = 100000;
constexpr int kDpi = 150;

QString dataPath() {
    const QByteArray env = qgetenv("CORVIX_BENCH_SERIES");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir::temp().filePath(QStringLiteral("corvix_bench_series_10x100k.txt"));
}

// Ten noisy waves, one above the other: x from 0 to 100, series k around k + 0.5. The same
// bytes on every run.
std::uint64_t lcg(std::uint64_t& s) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return s >> 11;
}
double unit(std::uint64_t& s) {
    return static_cast<double>(lcg(s)) * 0x1.0p-53;
}

const QString& ensureData() {
    static const QString path = [] {
        const QString p = dataPath();
        if (QFileInfo(p).size() > 10'000'000)
            return p;
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
            std::exit(1);
        }
        std::uint64_t state = 0x2545F4914F6CDD1DULL;
        std::string block;
        for (int i = 0; i < kPoints; ++i) {
            const double x = i * 0.001;
            block += formatGeneral(x);
            for (int k = 0; k < kSeries; ++k) {
                const double y = k + 0.5 + 0.3 * std::sin(2 * std::numbers::pi * x / (7 + k)) +
                                 0.12 * (unit(state) - 0.5);
                block += '\t';
                block += formatGeneral(y);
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

const TColor kPalette[kSeries] = {rgb(31, 119, 180),  rgb(255, 127, 14),  rgb(44, 160, 44),
                                  rgb(214, 39, 40),   rgb(148, 103, 189), rgb(140, 86, 75),
                                  rgb(227, 119, 194), rgb(127, 127, 127), rgb(188, 189, 34),
                                  rgb(23, 190, 207)};

// The page: A4 landscape, one plot 240 × 150 mm with fixed axes, titles, the legend top
// right; the data set's columns 1..10 become its series.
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
    set.Name = QStringLiteral("Waves");
    for (int k = 1; k < set.Columns.size(); ++k) {
        TDataArray& s = set.Columns[k];
        s.Role = roleSeries;
        s.Name = QStringLiteral("series %1").arg(k);
        s.Symbol = 0;
        s.LinePen = TPen{3, kPalette[(k - 1) % kSeries], psSolid};
        s.Plots = {TPlotRef(0, 0)};
    }
    set.XColumn = 0;
    doc.plotDatas().append(set);
    return doc;
}

TPlotData importData(const QString& path) {
    QList<TPlotData> sets;
    ImportSettings tab;
    tab.Delimiter = dcTab;
    const auto result = ImportFile(path, tab, sets, {});
    if (!result.ok() || sets.size() != 1 || sets[0].Columns.size() != kSeries + 1) {
        std::fprintf(stderr, "import of %s failed\n", qPrintable(path));
        std::exit(1);
    }
    return sets[0];
}

PrinterGeometry landscape() {
    return VirtualPrinter(kDpi).geometry(Orientation::Landscape);
}

// Lays out, renders the page and returns the PNG bytes.
QByteArray renderPng(Document& doc, const PrinterGeometry& g, bool encode) {
    Measurer m(600, 600);
    layoutPage(doc, 0, m);
    QImage img(g.printable, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        PainterCanvas canvas(&img);
        PageRenderer::render(doc, 0, OutputContext::printer(g.dpiX, g.dpiY, g.offsetX, g.offsetY),
                             canvas, {}, g.paper);
        canvas.flush();
    }
    QByteArray png;
    if (encode) {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    return png;
}

void BM_A4Landscape10x100k(benchmark::State& state) {
    const bool encode = state.range(0) != 0;
    Document doc = graphDocument(importData(ensureData()));
    const PrinterGeometry g = landscape();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPng(doc, g, encode));
    state.SetLabel(encode ? "render + PNG encoding" : "render only");
    state.SetItemsProcessed(state.iterations() * kSeries * kPoints);
}
BENCHMARK(BM_A4Landscape10x100k)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One series of 1,000,000 points over a plot that fills most of an A4 page: a slow wave
// with noise, so that every device column holds many points.
Document millionPointDocument() {
    QStringList xs, ys;
    xs.reserve(1000000);
    ys.reserve(1000000);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 1000000; ++i) {
        const double x = i * 1e-4;
        xs << QString::fromStdString(formatGeneral(x));
        ys << QString::fromStdString(
            formatGeneral(5 + 3 * std::sin(x / 3) + 0.5 * (unit(state) - 0.5)));
    }
    TPlotData set;
    set.Name = QStringLiteral("Million");
    TDataArray x;
    x.setCells(xs);
    TDataArray y;
    y.setCells(ys);
    y.Role = roleSeries;
    y.Name = QStringLiteral("signal");
    y.LinePen = TPen{3, rgb(0, 0, 160), psSolid};
    y.Plots = {TPlotRef(0, 0)};
    set.Columns = {x, y};
    Document doc = CreateData();
    TPlotBox p(doc.settings.DefaultTextFont);
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 100;
    p.XInc = 10;
    p.YMin = 0;
    p.YMax = 10;
    p.YInc = 1;
    p.Width = 170;
    p.Height = 250;
    p.setOrigin(25, 270);
    p.SetScale();
    p.XTitle.Text = QStringLiteral("t");
    p.YTitle.Text = QStringLiteral("signal");
    doc.pages()[0].Plots.append(p);
    doc.plotDatas().append(set);
    return doc;
}

void BM_PageViewMillionPoints(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    VirtualPrinter printer;
    Session session(printer);
    session.replaceDocument(millionPointDocument());
    const QSize box(1280, 900);
    session.setViewport(box, 96.0);
    session.SetPageLimits(); // the whole page
    if (zoom > 0)
        session.SetZoomPercent(zoom);
    const PrinterGeometry g = session.pageGeometry();
    PageViewSetup s;
    s.scr = session.scrDrawProps();
    s.paintBox = box;
    s.paper = g.paper;
    s.printable = QRect(QPoint(g.offsetX, g.offsetY), g.printable);
    s.pxPerMmX = pxPerMm(g.dpiX);
    s.pxPerMmY = pxPerMm(g.dpiY);
    s.uiFontHeight = -roundEven(8.0 * 96 / 72);
    QImage image(box, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        PageViewPainter::paintBackground(canvas, s);
        const OutputContext ctx = OutputContext::screen(s.scr, g.dpiX, g.dpiY);
        benchmark::DoNotOptimize(PageRenderer::render(session.doc(), session.currentPage(), ctx,
                                                      canvas, RenderSelection{}, g.paper));
        PageViewPainter::paintOverlay(canvas, s);
        canvas.flush();
    }
    state.SetLabel(zoom > 0 ? QStringLiteral("zoom %1%").arg(zoom).toStdString()
                            : std::string("whole page"));
}
BENCHMARK(BM_PageViewMillionPoints)
    ->Arg(0) // whole page
    ->Arg(750)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--write-data") == 0) {
        std::printf("%s\n", qPrintable(ensureData()));
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--once") == 0) {
        Document doc = graphDocument(importData(QString::fromLocal8Bit(argv[2])));
        const QByteArray png = renderPng(doc, landscape(), true);
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size()) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
