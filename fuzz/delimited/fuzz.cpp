// Feeds arbitrary bytes to the delimited-text reader with settings taken from the first
// bytes, in blocks of a size also taken from them, as new data sets and into a target set,
// and checks what the rest of the program relies on: the columns of every set have the
// same length, every cell's number is what its text reads as, and the row counts add up.
#include "data/DelimitedReader.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace corvix;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkSet(const TPlotData& set) {
    const qsizetype rows = set.rowCount();
    for (const TDataArray& c : set.Columns) {
        check(c.cellCount() == rows);
        for (qsizetype r = 0; r < rows; ++r) {
            const double v = c.value(r);
            const double expected = cellValue(c.cellUtf8(r));
            check((std::isnan(v) && std::isnan(expected)) || v == expected);
            check(QByteArrayView(c.cellUtf8(r).data(), qsizetype(c.cellUtf8(r).size()))
                      .isValidUtf8());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4 || size > 1 << 16)
        return 0;
    ImportSettings s;
    s.Delimiter = data[0] % 6;
    s.Consecutive = (data[0] & 0x08) != 0;
    s.ColumnMode = (data[0] >> 4) % 3;
    s.Rows = data[1] % 4;
    s.RangeFrom = s.First = data[1] >> 4;
    s.RangeTo = s.Second = data[2] % 8;
    if (data[2] & 0x80)
        s.PlotDataDelimiter = QStringLiteral("E");
    const size_t otherLength = (data[2] >> 4) % 4;
    const size_t block = 1 + data[3] % 64;
    size_t pos = 4;
    if (pos + otherLength > size)
        return 0;
    s.Other = QString::fromLatin1(reinterpret_cast<const char*>(data + pos),
                                  static_cast<qsizetype>(otherLength));
    pos += otherLength;
    const QByteArrayView body(reinterpret_cast<const char*>(data + pos),
                              static_cast<qsizetype>(size - pos));

    QList<TPlotData> sets(1);
    qsizetype rows = 0;
    {
        DelimitedReader reader(s, {}, &sets, nullptr, QStringLiteral("fuzz.txt"));
        for (qsizetype i = 0; i < body.size(); i += static_cast<qsizetype>(block))
            reader.feed(body.sliced(i, std::min<qsizetype>(qsizetype(block), body.size() - i)));
        reader.finish();
        check(sets.size() == 1 + reader.dataSets());
        rows = reader.rows();
    }
    qsizetype total = 0;
    for (qsizetype i = 1; i < sets.size(); ++i) {
        checkSet(sets[i]);
        total += sets[i].rowCount();
    }
    check(total <= rows); // a row of no fields in a set without columns adds no cells

    // The same bytes in one piece give the same sets.
    QList<TPlotData> whole(1);
    {
        DelimitedReader reader(s, {}, &whole, nullptr, QStringLiteral("fuzz.txt"));
        reader.feed(body);
    }
    check(whole == sets);

    TPlotData target;
    target.Columns.resize(2);
    target.Columns[0].setCells({"old"});
    {
        DelimitedReader reader(s, {}, nullptr, &target, QString());
        reader.feed(body);
    }
    checkSet(target);
    check(target.Columns.size() >= 2);
    return 0;
}
