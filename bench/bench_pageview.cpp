// Painting an empty A4 page with page grid and rulers, as the page view does, on an
// offscreen image at 100 % and 750 %.
#include "app/Session.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/PageRenderer.h"
#include "plot/PageViewPainter.h"
#include "plot/PainterCanvas.h"
#include "ports/VirtualPrinter.h"
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace corvix;

// Sets the session up once outside the timed loop; each iteration then repaints the view as the
// page view does: background first, then the rendered page, then the overlay on top.
static void BM_PaintEmptyA4(benchmark::State& state) {
    const double zoom = static_cast<double>(state.range(0));
    VirtualPrinter printer;
    Session session(printer);
    const QSize box(1280, 900);
    session.setViewport(box, 96.0);
    session.SetPageLimits();
    // The zoom comes from the benchmark argument, 100 or 750, and is set after the page limits,
    // before the geometry and screen properties are read.
    session.SetZoomPercent(zoom);
    const PrinterGeometry g = session.pageGeometry();
    PageViewSetup s;
    s.scr = session.scrDrawProps();
    s.paintBox = box;
    s.paper = g.paper;
    s.printable = QRect(QPoint(g.offsetX, g.offsetY), g.printable);
    s.pxPerMmX = pxPerMm(g.dpiX);
    s.pxPerMmY = pxPerMm(g.dpiY);
    // Eight points at 96 dpi: 8 × 96 / 72 ≈ 10.67, which roundEven makes 11, then negated.
    s.uiFontHeight = -roundEven(8.0 * 96 / 72);
    QImage image(box, QImage::Format_RGB32);
    for (auto _ : state) {
        // Refilled on every iteration so each run starts from the same background.
        image.fill(Qt::lightGray);
        // Painter and canvas live for one iteration; the canvas, declared later, is destroyed
        // first.
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        PageViewPainter::paintBackground(canvas, s);
        const OutputContext ctx = OutputContext::screen(s.scr, g.dpiX, g.dpiY);
        benchmark::DoNotOptimize(
            PageRenderer::render(session.doc(), session.currentPage(), ctx, canvas));
        PageViewPainter::paintOverlay(canvas, s);
        // Inside the loop, so any drawing the canvas still holds is timed as well.
        canvas.flush();
    }
    state.SetLabel(QStringLiteral("zoom %1%").arg(zoom).toStdString());
}
// Five runs per zoom; only the aggregates are reported.
BENCHMARK(BM_PaintEmptyA4)
    ->Arg(100)
    ->Arg(750)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // Offscreen unless the caller chose a platform, so it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
