// Feeds delimited text to the reader with settings taken from the first bytes, in blocks of
// a size also taken from them, as new data sets and into a target set, and checks what the
// rest of the program relies on: the columns of every set have the same length, every
// cell's number is what its text reads as, the row counts add up, each cell is written
// once (no work that grows faster than the text), and refused text changes nothing.
//
// The two top bits of the fourth byte choose the shape of the text, so that the fuzzer
// reaches the inputs that matter without having to type them out:
//   0  the rest of the bytes as they are (NULs and byte-order marks included);
//   1  many tables: the rest is one row, repeated after a table delimiter line up to some
//      thousands of times;
//   2  a very wide line: a field repeated up to past the most columns a data set holds,
//      joined by the delimiter, and the rest of the bytes after it;
//   3  UTF-16 with a byte-order mark (little or big endian) of the rest read as Latin-1,
//      possibly cut inside a code unit.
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

qsizetype checkSet(const TPlotData& set) {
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
    check(set.Columns.size() <= kMostColumns);
    return rows * set.Columns.size();
}

std::uint16_t twoBytes(QByteArrayView b, qsizetype at) {
    if (at + 1 >= b.size())
        return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// The text the reader gets, in the shape the header asks for.
QByteArray shaped(int shape, std::uint8_t flags, const ImportSettings& s, QByteArrayView rest) {
    switch (shape) {
    case 1: {
        // Up to 4,095 tables of one row each, and the row itself.
        const int tables = twoBytes(rest, 0) % 4096;
        const QByteArrayView row = rest.size() > 2 ? rest.sliced(2) : QByteArrayView();
        const QByteArray table = s.PlotDataDelimiter.toUtf8() + '\n' +
                                 row.first(std::min<qsizetype>(64, row.size())).toByteArray() +
                                 '\n';
        return table.repeated(tables);
    }
    case 2: {
        // Up to 20,479 fields of up to 7 bytes, then the rest as lines of their own.
        const int fields = twoBytes(rest, 0) % 20480;
        const qsizetype fieldLength = rest.size() > 2 ? static_cast<unsigned char>(rest[2]) % 8 : 0;
        const QByteArrayView after = rest.sliced(std::min<qsizetype>(3, rest.size()));
        const QByteArrayView field = after.first(std::min(fieldLength, after.size()));
        QByteArray delimiter = s.delimiter1().toUtf8();
        if (delimiter.isEmpty())
            delimiter = ",";
        QByteArray line;
        line.reserve(fields * (field.size() + delimiter.size()) + 1);
        for (int i = 0; i < fields; ++i) {
            if (i > 0)
                line += delimiter;
            line += field;
        }
        line += '\n';
        return line + after.sliced(field.size()).toByteArray();
    }
    case 3: {
        const bool bigEndian = (flags & 0x08) != 0;
        const QString text = QString::fromLatin1(rest);
        QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (QChar c : text) {
            const char hi = static_cast<char>(c.unicode() >> 8);
            const char lo = static_cast<char>(c.unicode() & 0xFF);
            out += bigEndian ? hi : lo;
            out += bigEndian ? lo : hi;
        }
        if (flags & 0x40)
            out.chop(1); // the last code unit cut in half
        return out;
    }
    default:
        return rest.toByteArray();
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
    const int shape = data[3] >> 6;
    size_t pos = 4;
    if (pos + otherLength > size)
        return 0;
    s.Other = QString::fromLatin1(reinterpret_cast<const char*>(data + pos),
                                  static_cast<qsizetype>(otherLength));
    pos += otherLength;
    const QByteArray text = shaped(shape, data[2], s,
                                   QByteArrayView(reinterpret_cast<const char*>(data + pos),
                                                  static_cast<qsizetype>(size - pos)));
    const QByteArrayView body(text);
    // Generated text is fed in larger blocks, so that a run stays quick.
    const qsizetype step = static_cast<qsizetype>(shape == 0 ? block : block * 256);

    QList<TPlotData> sets(1);
    const QList<TPlotData> setsBefore = sets;
    qsizetype rows = 0;
    bool refused = false;
    {
        DelimitedReader reader(s, {}, &sets, nullptr, QStringLiteral("fuzz.txt"));
        for (qsizetype i = 0; i < body.size(); i += step)
            reader.feed(body.sliced(i, std::min<qsizetype>(step, body.size() - i)));
        reader.finish();
        refused = reader.refusal().has_value();
        if (refused) {
            // Nothing of it stays.
            check(sets == setsBefore);
            check(reader.dataSets() == 0 && reader.rows() == 0);
        } else {
            check(sets.size() == 1 + reader.dataSets());
        }
        rows = reader.rows();
        qsizetype cells = 0;
        for (qsizetype i = 1; i < sets.size(); ++i)
            cells += checkSet(sets[i]);
        // Every cell is written once, however many tables there were.
        if (!refused)
            check(reader.cellsWritten() == cells);
    }
    qsizetype total = 0;
    for (qsizetype i = 1; i < sets.size(); ++i)
        total += sets[i].rowCount();
    check(total <= rows); // a row of no fields in a set without columns adds no cells

    // The same bytes in one piece give the same sets.
    QList<TPlotData> whole(1);
    {
        DelimitedReader reader(s, {}, &whole, nullptr, QStringLiteral("fuzz.txt"));
        reader.feed(body);
        reader.finish();
        check(reader.refusal().has_value() == refused);
    }
    check(whole == sets);

    TPlotData target;
    target.Columns.resize(2);
    target.Columns[0].setCells({"old"});
    target.Columns[1].setCells({"old"});
    const TPlotData targetBefore = target;
    {
        DelimitedReader reader(s, {}, nullptr, &target, QString());
        reader.feed(body);
        reader.finish();
        if (reader.refusal()) {
            check(target == targetBefore);
        } else {
            check(reader.cellsWritten() == checkSet(target));
        }
    }
    checkSet(target);
    check(target.Columns.size() >= 2);
    return 0;
}
