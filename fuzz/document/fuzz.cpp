// Feeds arbitrary bytes to the document reader and checks what the program relies on: the
// result always has a page, a refused or failed read says why, and a document that was read
// writes bytes that read back to the same bytes again. Then every page is laid out and drawn
// once, as an export draws it, onto a canvas that only counts: whatever numbers the file
// holds, the drawing work must stay bounded by the device and the size of the input, so a
// page that would take minutes to draw is reported like a crash.
#include "../FuzzApp.h"
#include "io/DocumentFile.h"
#include "plot/AxisRanges.h"
#include "plot/MeasuringCanvas.h"
#include "plot/PageLayout.h"
#include "plot/PageRenderer.h"
#include <cstdint>
#include <cstdlib>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Counts what drawing asks of a canvas and stops the run, like a crash, past the bounds: a
// page gets a generous allowance for each object on it and for each byte of the input.
class CountingCanvas : public MeasuringCanvas {
  public:
    CountingCanvas(std::int64_t maxCalls, std::int64_t maxMeasured)
        : maxCalls_(maxCalls), maxMeasured_(maxMeasured) {}

    void moveTo(QPoint p) override {
        call(1);
        MeasuringCanvas::moveTo(p);
    }
    void lineTo(QPoint p) override {
        call(1);
        MeasuringCanvas::lineTo(p);
    }
    void polylineTo(std::span<const QPoint> pts) override {
        call(static_cast<std::int64_t>(pts.size()));
        MeasuringCanvas::polylineTo(pts);
    }
    void polyline(std::span<const QPoint> pts) override {
        call(static_cast<std::int64_t>(pts.size()));
    }
    void polygon(std::span<const QPoint> pts) override {
        call(static_cast<std::int64_t>(pts.size()));
    }
    void rectangle(int, int, int, int) override { call(1); }
    void ellipse(int, int, int, int) override { call(1); }
    void roundRect(int, int, int, int, int, int) override { call(1); }
    void arc(int, int, int, int, QPoint, QPoint) override { call(1); }
    void fillRect(const QRect&, TColor) override { call(1); }
    void setPixel(int, int, TColor) override { call(1); }
    void textOut(int, int, const QString&) override { call(1); }
    void stretchImage(const QRect&, const QImage&) override { call(1); }
    int textWidth(const QString& text) override {
        measure();
        return MeasuringCanvas::textWidth(text);
    }
    int textHeight(const QString& text) override {
        measure();
        return MeasuringCanvas::textHeight(text);
    }

  private:
    void call(std::int64_t n) {
        calls_ += n;
        if (calls_ > maxCalls_)
            __builtin_trap();
    }
    void measure() {
        if (++measured_ > maxMeasured_)
            __builtin_trap();
    }

    std::int64_t maxCalls_, maxMeasured_, calls_ = 0, measured_ = 0;
};

// Objects on page `page` that drawing visits: plots, the series shown there, texts, shapes
// and pictures.
std::int64_t objectsOn(const Document& doc, int page) {
    const TPlotPage& p = doc.pages().at(page);
    std::int64_t n = p.Plots.size() + p.Texts.size() + p.Shapes.size() + p.Images.size();
    for (const TPlotData& set : doc.plotDatas())
        n += set.Columns.size();
    return n;
}

// Lays out and draws every page as an export does (the stored ranges as they stand), then
// the first page again as the window shows it on opening (its plots re-ranged first).
void drawPages(Document doc, std::size_t inputSize) {
    ensureFuzzApp("fuzz_document");
    const OutputContext ctx = OutputContext::printer(600, 600, 100, 100);
    const auto input = static_cast<std::int64_t>(inputSize);
    auto drawPage = [&](int page) {
        Measurer measurer(600, 600);
        layoutPage(doc, page, measurer);
        const std::int64_t objects = 1 + objectsOn(doc, page);
        // A plot draws some ten layers (grids, half and minor grids, crosses, ticks, axes),
        // each bounded by the device and by a dash budget of 2^18 dashes, two calls each.
        CountingCanvas canvas(8'000'000 * objects + 64 * input, 50'000 * objects + 4 * input);
        PageRenderer::render(doc, page, ctx, canvas);
    };
    for (int page = 0; page < doc.pages().size(); ++page)
        drawPage(page);
    SizePlots(doc, 0);
    drawPage(0);
}

} // namespace

// Font look-up keeps caches for the life of the process; what the system libraries Qt loads
// hold on to is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libdbus\nleak:libglib\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // No directory: pictures are never looked for beside a document here.
    const DocumentRead read = ReadDocumentBytes(bytes, QString());
    check(!read.doc.pages().isEmpty());
    if (read.error)
        check(!read.error->text.isEmpty());
    if (read.refusedNewer)
        check(read.error.has_value());
    if (read.ok()) {
        const QByteArray once = WriteDocumentBytes(read.doc);
        const DocumentRead again = ReadDocumentBytes(once, QString());
        check(again.ok());
        check(WriteDocumentBytes(again.doc) == once);
    }
    // What was read is drawn, whole or in part, as the program would show it.
    drawPages(read.doc, size);

    Document into = CreateData();
    const qsizetype before = into.pages().size();
    const DocumentRead merged = MergeDocumentBytes(into, bytes, QString());
    check(into.pages().size() >= before);
    if (merged.refusedNewer)
        check(into.pages().size() == before);
    return 0;
}
