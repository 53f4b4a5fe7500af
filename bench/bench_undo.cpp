// An undo snapshot of a big document: 20 data sets x 5 columns x 50,000 rows and 10 pages
// of plots showing them. Goal: under 1 ms and under 1 MB of new memory per snapshot, as the
// cells are shared with the document until one side writes them.
#include "app/Session.h"
#include "base/NumberText.h"
#include "data/ColumnBuilder.h"
#include "model/TPlotPage.h"
#include "ports/VirtualPrinter.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>

using namespace corvix;

namespace {

constexpr int kSets = 20;
constexpr int kColumns = 5;
constexpr int kRows = 50000;
constexpr int kPages = 10;
constexpr int kPlotsPerPage = 4;

Document bigDocument() {
    Document d = CreateData();
    d.pages().clear();
    for (int p = 0; p < kPages; ++p) {
        TPlotPage page;
        page.Name = QStringLiteral("Page %1").arg(p + 1);
        for (int k = 0; k < kPlotsPerPage; ++k) {
            TPlotBox plot;
            plot.XTitle.Text = QStringLiteral("Time");
            plot.YTitle.Text = QStringLiteral("Value %1").arg(k);
            page.Plots.append(plot);
        }
        TTextBox title;
        title.Text = QStringLiteral("Results, page %1").arg(p + 1);
        page.Texts.append(title);
        d.pages().append(page);
    }
    std::string cell;
    for (int s = 0; s < kSets; ++s) {
        TPlotData set;
        set.Name = QStringLiteral("Run %1").arg(s + 1);
        for (int c = 0; c < kColumns; ++c) {
            ColumnBuilder b;
            for (int r = 0; r < kRows; ++r) {
                cell = formatGeneral(r * 0.01 + c * 3.5 + s);
                b.append(std::string_view(cell));
            }
            TDataArray column;
            b.finishInto(column);
            column.Role = c == 0 ? roleNone : roleSeries;
            column.Plots = {TPlotRef(s % kPages, c % kPlotsPerPage)};
            set.Columns.append(column);
        }
        d.plotDatas().append(set);
    }
    return d;
}

struct Fixture {
    VirtualPrinter printer;
    Session session{printer};
    Fixture() { session.replaceDocument(bigDocument()); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_TakeSnapshot(benchmark::State& state) {
    Session& session = fixture().session;
    // Fill the stack first: from then on every snapshot also drops the oldest, as in use.
    for (int i = 0; i < kUndoDepth; ++i)
        session.takeSnapshot();
    for (auto _ : state)
        session.takeSnapshot();
    const struct mallinfo2 before = mallinfo2();
    session.takeSnapshot();
    const struct mallinfo2 after = mallinfo2();
    state.counters["new_bytes"] = double(after.uordblks) - double(before.uordblks);
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMicrosecond);

// What a snapshot holds, kept: the memory a copy of the content adds while it lives.
void BM_CopyContent(benchmark::State& state) {
    const Document& doc = fixture().session.doc();
    std::size_t grown = 0;
    for (auto _ : state) {
        const struct mallinfo2 before = mallinfo2();
        Content copy = doc.content;
        benchmark::DoNotOptimize(copy);
        const struct mallinfo2 after = mallinfo2();
        grown = after.uordblks - before.uordblks;
    }
    state.counters["new_bytes"] = double(grown);
}
BENCHMARK(BM_CopyContent)->Unit(benchmark::kMicrosecond);

// The cells themselves, for scale: what a deep copy would have cost.
void BM_CellBytes(benchmark::State& state) {
    for (auto _ : state) {
        const struct mallinfo2 before = mallinfo2();
        Document d = bigDocument();
        const struct mallinfo2 after = mallinfo2();
        state.counters["document_bytes"] = double(after.uordblks) - double(before.uordblks);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_CellBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The session lays pages out with real fonts: it needs a GUI application (offscreen).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
