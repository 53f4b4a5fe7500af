#include "data/HandOver.h"

#include "data/ColumnBuilder.h"
#include "data/CurveFit.h"
#include "data/DelimitedReader.h"
#include "data/Texts.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace corvix {

namespace {

// Lines as the sibling programs write them: line ends at the start of what is left are
// skipped, and a line runs up to the next CR or LF. So empty lines never count.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        const char* p = text_.data() + pos_;
        const char* const end = text_.data() + text_.size();
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        if (p == end) {
            pos_ = text_.size();
            return false;
        }
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n')
            ++q;
        line = std::string_view(p, static_cast<size_t>(q - p));
        pos_ = static_cast<size_t>(q - text_.data());
        return true;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Reads the rows of one table into its columns. Every row gives every column one cell:
// its field, or an empty cell when the row is short; fields beyond the columns are ignored.
// `budget` is the number of cells still allowed: false when the rows would pass it.
bool readRows(LineReader& lines, HandOverTable& table, qsizetype wantRows, qsizetype& budget,
              NumberParseQueue& queue) {
    const int columns = table.columns;
    std::vector<ColumnBuilder> builders;
    builders.reserve(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j)
        builders.emplace_back(&queue);
    bool withinBudget = true;
    std::string_view line;
    while (table.rows < wantRows) {
        if (!lines.next(line))
            break;
        if (budget < columns) {
            withinBudget = false;
            break;
        }
        budget -= columns;
        const char* p = line.data();
        const char* const end = p + line.size();
        int j = 0;
        while (j < columns) {
            const void* tab = std::memchr(p, '\t', static_cast<size_t>(end - p));
            const char* fieldEnd = tab ? static_cast<const char*>(tab) : end;
            builders[static_cast<size_t>(j)].append(
                std::string_view(p, static_cast<size_t>(fieldEnd - p)));
            ++j;
            if (!tab)
                break;
            p = fieldEnd + 1;
        }
        for (; j < columns; ++j)
            builders[static_cast<size_t>(j)].append(std::string_view(), kNotANumber);
        ++table.rows;
    }
    table.cells.resize(columns);
    for (int j = 0; j < columns; ++j)
        builders[static_cast<size_t>(j)].finishInto(table.cells[j]);
    return withinBudget;
}

} // namespace

std::optional<int> parseHandOverCount(std::string_view line) {
    size_t b = 0;
    size_t e = line.size();
    while (b < e && isBlank(line[b]))
        ++b;
    while (e > b && isBlank(line[e - 1]))
        --e;
    if (b < e && line[b] == '+')
        ++b;
    if (b == e)
        return std::nullopt;
    long long v = 0;
    for (size_t i = b; i < e; ++i) {
        const unsigned d = static_cast<unsigned>(line[i] - '0');
        if (d > 9)
            return std::nullopt;
        v = v * 10 + d;
        if (v > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(v);
}

namespace {

bool startsWithMarker(std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    return lines.next(line) && line == kHandOverMarker;
}

HandOverText refusedWhole(QString why) {
    HandOverText out;
    out.hasMarker = true;
    out.problem = std::move(why);
    return out;
}

HandOverText readHandOver(std::string_view utf8);

} // namespace

HandOverText ReadHandOver(const QString& text) {
    // Three bytes of UTF-8 at most per character: a text this long is too large whatever
    // it holds, and is not converted at all.
    if (text.size() > kMostImportBytes) {
        const QByteArray head = text.left(64).toUtf8();
        if (!startsWithMarker(std::string_view(head.constData(), static_cast<size_t>(head.size()))))
            return {};
        return refusedWhole(texts::handOverTooLarge(kMostImportBytes));
    }
    try {
        const QByteArray utf8 = text.toUtf8();
        return ReadHandOverUtf8(
            std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    } catch (const std::bad_alloc&) {
        return refusedWhole(texts::handOverOutOfMemory());
    }
}

HandOverText ReadHandOverUtf8(std::string_view utf8) {
    if (!startsWithMarker(utf8))
        return {};
    if (static_cast<qint64>(utf8.size()) > kMostImportBytes)
        return refusedWhole(texts::handOverTooLarge(kMostImportBytes));
    try {
        return readHandOver(utf8);
    } catch (const std::bad_alloc&) {
        return refusedWhole(texts::handOverOutOfMemory());
    }
}

namespace {

HandOverText readHandOver(std::string_view utf8) {
    HandOverText out;
    LineReader lines(utf8);
    std::string_view line;
    if (!lines.next(line) || line != kHandOverMarker)
        return out;
    out.hasMarker = true;
    if (!lines.next(line))
        return out;
    const std::optional<int> tableCount = parseHandOverCount(line);
    if (!tableCount)
        return out;
    out.tableCountOk = true;
    out.tableCount = *tableCount;

    // A well-formed hand-over has a separator (TAB or line end) after every cell, so it
    // holds fewer cells than bytes. Short rows are filled up with empty cells, and a table
    // may have no rows at all, so the budget allows four times as many cells as bytes and a
    // few thousand more (a column costs one). A table whose counts pass it describes more
    // than the text holds: it is refused like one whose counts are not numbers, and reading
    // stops there, so that no count makes memory grow far beyond the text's own size.
    qsizetype budget = 4 * static_cast<qsizetype>(utf8.size()) + 4096;
    NumberParseQueue queue;
    for (int t = 0; t < out.tableCount; ++t) {
        // The count is trusted only as far as there are lines: no table without one.
        if (!lines.next(line))
            break;
        HandOverTable& table = out.tables.emplace_back();
        const std::optional<int> columns = parseHandOverCount(line);
        if (!columns)
            continue;
        std::optional<int> rows;
        if (lines.next(line))
            rows = parseHandOverCount(line);
        if (!rows)
            continue;
        if (*columns > kMostColumns) {
            out.cutShort = true;
            out.problem = texts::handOverTooManyColumns(t + 1, kMostColumns);
            break;
        }
        if (*columns > budget) {
            out.cutShort = true;
            out.problem = texts::handOverCutShort(t + 1);
            break;
        }
        budget -= *columns;
        if (lines.next(line))
            table.name = fromUtf8(line);
        table.columns = *columns;
        if (!readRows(lines, table, *rows, budget, queue)) {
            table = HandOverTable{};
            out.cutShort = true;
            out.problem = texts::handOverCutShort(t + 1);
            break;
        }
        table.countsOk = true;
    }
    return out;
}

} // namespace

HandOverApplied ApplyHandOver(QList<TPlotData>& sets, const HandOverText& text, bool replace,
                              const SeriesTemplateList& templates) {
    HandOverApplied applied;
    const int old = static_cast<int>(sets.size());
    const int base = replace ? 0 : old;
    for (int t = 1; t <= text.tables.size(); ++t) {
        const HandOverTable& table = text.tables.at(t - 1);
        if (sets.size() < base + t)
            sets.append(TPlotData{});
        const int target = base + t - 1;
        if (table.countsOk) {
            TPlotData& set = sets[target];
            set.Name = table.name;
            while (set.Columns.size() > table.columns)
                set.Columns.removeLast();
            while (set.Columns.size() < table.columns)
                set.addColumn(templates);
            // Tables beyond the data sets there were take the look of the last of those,
            // so that they show in the same plots. (Only t counts here, not the target's
            // place: appended tables get that look only when they outnumber the old sets.)
            const bool beyondOld = t > old && old >= 1;
            const TPlotData* last = beyondOld ? &std::as_const(sets).at(old - 1) : nullptr;
            for (int j = 0; j < table.columns; ++j) {
                TDataArray& column = set.Columns[j];
                if (last) {
                    if (j < last->Columns.size())
                        column.CopyStyle(last->Columns.at(j), true, true);
                    set.XColumn = last->XColumn;
                }
                // The read cells with every other field of the column: the column's style,
                // identity and plots are kept and its cells replaced, without copying one.
                TDataArray filled = table.cells.at(j);
                filled.CopyStyle(column, true, true);
                column = std::move(filled);
                column.TakeNameFromFirstRow();
            }
            // A set that lost columns keeps its X column among those it has.
            if (set.XColumn < 0 || set.XColumn >= set.Columns.size())
                set.XColumn = 0;
        }
        const QString fitErrors = ComputeFits(sets[target]);
        if (!fitErrors.isEmpty())
            applied.fitMessages.append(fitErrors);
        ++applied.tables;
    }
    return applied;
}

bool hasDataSetsBeyondTables(const QList<TPlotData>& sets, const HandOverText& text) {
    return text.tableCountOk && sets.size() > text.tableCount;
}

void removeDataSetsBeyondTables(QList<TPlotData>& sets, const HandOverText& text) {
    if (!text.tableCountOk)
        return;
    while (sets.size() > text.tableCount)
        sets.removeLast();
}

} // namespace corvix
