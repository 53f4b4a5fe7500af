// Feeds arbitrary bytes to the series template readers, and checks what the data window
// relies on: a refused file leaves the set as it was, a read one keeps the set's shape,
// and writing what was read and reading it again settles on the same styles.
#include "data/SeriesTemplate.h"
#include <cstdint>
#include <cstdlib>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

TPlotData threeColumns() {
    TPlotData d;
    d.Columns.resize(3);
    for (int i = 0; i < 3; ++i) {
        d.Columns[i].setCells({QStringLiteral("c%1").arg(i)});
        d.Columns[i].Plots = {TPlotRef(0, i)};
    }
    return d;
}

// Everything a template stores but the texts, whose encoding may settle a trip later.
bool sameStored(const TPlotData& a, const TPlotData& b) {
    if (a.XColumn != b.XColumn || a.Columns.size() != b.Columns.size())
        return false;
    for (qsizetype i = 0; i < a.Columns.size(); ++i) {
        TDataArray x = a.Columns[i];
        TDataArray y = b.Columns[i];
        x.Font.Name = y.Font.Name;
        x.Name = y.Name;
        if (!(x == y))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    TPlotData d = threeColumns();
    const TPlotData before = d;
    const auto r = loadTemplateBytes(d, bytes, QStringLiteral("fuzz.stm"));
    if (!r.ok()) {
        check(d == before);
        check(!r.error().text.isEmpty());
    } else {
        check(d.Columns.size() == 3);
        check(d.XColumn >= 0 && d.XColumn < 3);
        check(d.Columns[d.XColumn].Role == roleNone);
        for (int i = 0; i < 3; ++i) {
            check(d.Columns[i].cells() == before.Columns[i].cells());
            check(d.Columns[i].Plots == before.Columns[i].Plots);
        }
        TPlotData once = threeColumns();
        check(loadTemplateBytes(once, templateBytes(d), QStringLiteral("1")).ok());
        TPlotData twice = threeColumns();
        check(loadTemplateBytes(twice, templateBytes(once), QStringLiteral("2")).ok());
        check(sameStored(once, twice));
    }

    const auto entries = defaultTemplateFromBytes(bytes, QStringLiteral("fuzz.stm"));
    if (entries.ok()) {
        for (const TDataArray& e : entries.value())
            check(e.Role == roleNone && e.cellCount() == 0);
    }
    return 0;
}
