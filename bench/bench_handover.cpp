// The data hand-over: Get Marrick Data of 5 tables x 10 columns x 100,000 rows from a fake
// clipboard (reading, putting into the document through the session, re-ranging the page),
// against importing the same numbers as tab-delimited text with END_OF_TABLE lines between
// the tables, in the same binary.
#include "app/HandOverCommands.h"
#include "base/NumberText.h"
#include "data/DelimitedReader.h"
#include "ports/VirtualPrinter.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

using namespace corvix;

namespace {

constexpr int kTables = 5;
constexpr int kColumns = 10;
constexpr int kRows = 100000;

struct Texts {
    QString handOver;
    QString delimited;
};

// Numbers with 8 significant digits over several magnitudes, the same on every run; the
// first column counts up, as an X column does.
const Texts& texts() {
    static const Texts t = [] {
        std::string hand = "MARRICK_DATA\r\n" + std::to_string(kTables) + "\r\n";
        std::string delimited;
        std::uint64_t state = 0x9E3779B97F4A7C15ULL;
        std::string row;
        for (int table = 0; table < kTables; ++table) {
            hand += std::to_string(kColumns) + "\r\n" + std::to_string(kRows) + "\r\nTable " +
                    std::to_string(table + 1) + "\r\n";
            if (table > 0)
                delimited += "END_OF_TABLE\r\n";
            for (int r = 0; r < kRows; ++r) {
                row = formatGeneral(r * 0.001);
                for (int c = 1; c < kColumns; ++c) {
                    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                    const double unit = static_cast<double>(state >> 11) * 0x1.0p-53;
                    row += '\t';
                    row += formatGeneral((unit - 0.3) * (c % 3 == 0   ? 1e5
                                                         : c % 3 == 1 ? 1.0
                                                                      : 1e-3));
                }
                row += "\r\n";
                hand += row;
                delimited += row;
            }
        }
        return Texts{QString::fromStdString(hand), QString::fromStdString(delimited)};
    }();
    return t;
}

// The clipboard keeps its text: every iteration reads the same hand-over.
struct KeepingClipboard : ClipboardPort {
    QString clip;
    QString text() const override { return clip; }
    bool hasText() const override { return !clip.isEmpty(); }
    void setText(const QString& t) override { clip = t; }
    void clear() override {}
    void setPicture(const QByteArray&, const QByteArray&, const QByteArray&) override {}
};

struct SilentPrompter : Prompter {
    void error(const QString&, int) override {}
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return Button::Yes; }
};

void BM_GetMarrickData(benchmark::State& state) {
    KeepingClipboard clipboard;
    clipboard.clip = texts().handOver;
    SilentPrompter prompter;
    VirtualPrinter printer;
    Session session(printer);
    session.setRunMode(true);
    for (auto _ : state) {
        state.PauseTiming();
        session.replaceDocument(CreateData()); // no undo steps pile up between runs
        state.ResumeTiming();
        const HandOverResult r = GetMarrickData(session, clipboard, prompter);
        if (r.tables != kTables || session.doc().plotDatas().at(4).rowCount() != kRows)
            state.SkipWithError("hand-over read wrong");
    }
    state.counters["cells"] = double(kTables) * kColumns * kRows;
}
BENCHMARK(BM_GetMarrickData)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The reader alone, without the session.
void BM_ReadHandOver(benchmark::State& state) {
    const QString& text = texts().handOver;
    for (auto _ : state) {
        HandOverText h = ReadHandOver(text);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_ReadHandOver)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_ImportTextSameNumbers(benchmark::State& state) {
    const QString& text = texts().delimited;
    ImportSettings settings; // TAB delimited, all columns
    const SeriesTemplateList templates;
    for (auto _ : state) {
        QList<TPlotData> sets;
        const ImportSummary s = ImportText(text, settings, sets, templates);
        if (s.dataSets != kTables || sets.at(4).rowCount() != kRows)
            state.SkipWithError("import read wrong");
        benchmark::DoNotOptimize(sets);
    }
}
BENCHMARK(BM_ImportTextSameNumbers)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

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
