// Feeds arbitrary bytes, as clipboard text, to the hand-over reader and puts what it read into
// data sets by replacing and by appending. Checks what the document relies on: tables are
// rectangular, nothing grows far beyond the text, every target has the table's columns and an
// X column among them, and the data sets beyond the tables go when asked.
#include "data/HandOver.h"
#include <cstdint>
#include <cstdlib>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QList<TPlotData> oldSets() {
    QList<TPlotData> sets;
    for (int s = 0; s < 2; ++s) {
        TPlotData d;
        for (int j = 0; j < 3; ++j) {
            TDataArray c;
            c.Role = j == 0 ? roleNone : roleSeries;
            c.Fit = j == 2 ? 4 : 0; // a polynomial fit, computed for every target
            c.Order = 2;
            c.Plots = {TPlotRef(0, j)};
            c.setCells({QStringLiteral("n%1").arg(j), QStringLiteral("1"), QStringLiteral("2")});
            d.Columns.append(c);
        }
        d.XColumn = 2 - s;
        sets.append(d);
    }
    return sets;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16)
        return 0;
    // The clipboard gives text: the bytes as the platform would decode them.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HandOverText h = ReadHandOver(text);
    if (!h.hasMarker || !h.tableCountOk)
        check(h.tables.isEmpty());
    check(h.tables.size() <= h.tableCount || h.tables.isEmpty());
    qsizetype cells = 0;
    for (const HandOverTable& t : h.tables) {
        if (!t.countsOk) {
            check(t.cells.isEmpty() && t.rows == 0);
            continue;
        }
        check(t.cells.size() == t.columns);
        for (const TDataArray& c : t.cells)
            check(c.cellCount() == t.rows);
        cells += t.columns * (t.rows + 1);
    }
    // UTF-16 text becomes at most three bytes of UTF-8 per unit.
    check(cells <= 4 * 3 * text.size() + 4096);

    for (const bool replace : {true, false}) {
        QList<TPlotData> sets = oldSets();
        const qsizetype old = sets.size();
        const HandOverApplied a = ApplyHandOver(sets, h, replace);
        check(a.tables == h.tables.size());
        const qsizetype base = replace ? 0 : old;
        check(sets.size() == std::max(old, base + h.tables.size()));
        for (qsizetype t = 0; t < h.tables.size(); ++t) {
            const TPlotData& set = sets.at(base + t);
            const HandOverTable& table = h.tables.at(t);
            if (table.countsOk) {
                check(set.Columns.size() == table.columns);
                check(set.Name == table.name);
                for (int j = 0; j < table.columns; ++j)
                    check(set.Columns.at(j).sharesCellsWith(table.cells.at(j)));
            }
            check(set.XColumn == 0 || (set.XColumn > 0 && set.XColumn < set.Columns.size()));
            for (const TDataArray& c : set.Columns)
                check(c.FitError >= 0);
        }
        if (replace && hasDataSetsBeyondTables(sets, h)) {
            removeDataSetsBeyondTables(sets, h);
            check(sets.size() == h.tableCount);
        }
    }
    return 0;
}
