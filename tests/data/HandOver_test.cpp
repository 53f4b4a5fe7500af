// The hand-over reader (lines, counts, short rows, counts the text cannot hold) and the way
// its tables go into a list of data sets (replace, append, more and fewer tables than sets,
// styles of the last old set, columns that shrink, names from the first row, fits).
#include "data/CurveFit.h"
#include "data/DelimitedReader.h"
#include "data/HandOver.h"
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>

using namespace corvix;

namespace {

QStringList cellsOf(const HandOverTable& t, int column) {
    return t.cells.at(column).cells();
}
QStringList cellsOf(const TPlotData& set, int column) {
    return set.Columns.at(column).cells();
}

// Two tables; every line end below is written as "|".
const char* const kTwoTables = "MARRICK_DATA|2|"
                               "2|3|Run 1|"
                               "t\ty|1\t10|2\t20|"
                               "3|1|Run 2|"
                               "a\tb\tc";

QString withLineEnds(const char* pattern, const QString& end) {
    QString s = QString::fromUtf8(pattern);
    s.replace(QLatin1Char('|'), end);
    return s;
}

// A data set of `columns` columns, each with its own look and plot, holding "old" cells.
TPlotData styledSet(int columns, TColor color, int page = 0) {
    TPlotData set;
    set.Name = QStringLiteral("old");
    for (int j = 0; j < columns; ++j) {
        TDataArray c;
        c.Role = j == 0 ? roleNone : roleSeries;
        c.LinePen.Color = color + static_cast<TColor>(j);
        c.Symbol = 3;
        c.Plots = {TPlotRef(page, j)};
        c.setCells({QStringLiteral("old%1").arg(j), QStringLiteral("1"), QStringLiteral("2")});
        set.Columns.append(c);
    }
    return set;
}

} // namespace

TEST(HandOverReader, ReadsTablesWhateverTheLineEnds) {
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"CR LF", withLineEnds(kTwoTables, "\r\n")},
        {"LF", withLineEnds(kTwoTables, "\n")},
        {"CR", withLineEnds(kTwoTables, "\r")},
        {"empty lines everywhere, a trailing line end",
         QStringLiteral("\r\n") + withLineEnds(kTwoTables, "\r\n\r\n\n\r") + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HandOverText h = ReadHandOver(c.text);
        ASSERT_TRUE(h.hasMarker);
        ASSERT_TRUE(h.tableCountOk);
        EXPECT_EQ(h.tableCount, 2);
        EXPECT_FALSE(h.cutShort);
        ASSERT_EQ(h.tables.size(), 2);
        const HandOverTable& a = h.tables[0];
        EXPECT_TRUE(a.countsOk);
        EXPECT_EQ(a.name, "Run 1");
        EXPECT_EQ(a.columns, 2);
        EXPECT_EQ(a.rows, 3);
        ASSERT_EQ(a.cells.size(), 2);
        EXPECT_EQ(cellsOf(a, 0), (QStringList{"t", "1", "2"}));
        EXPECT_EQ(cellsOf(a, 1), (QStringList{"y", "10", "20"}));
        EXPECT_EQ(a.cells[1].value(2), 20.0);
        const HandOverTable& b = h.tables[1];
        EXPECT_EQ(b.name, "Run 2");
        ASSERT_EQ(b.cells.size(), 3);
        EXPECT_EQ(cellsOf(b, 2), (QStringList{"c"}));
    }
}

TEST(HandOverReader, TheMarkerIsTheExactFirstLine) {
    const struct {
        QString text;
        bool marker;
    } cases[] = {
        {"", false},
        {"MARRICK_DATA", true},
        {"\r\n\nMARRICK_DATA\r\n0", true},
        {"marrick_data\r\n1", false},
        {"MARRICK_DATA \r\n1", false},
        {" MARRICK_DATA\r\n1", false},
        {"1\t2\r\nMARRICK_DATA\r\n1", false},
        {"MARRICK_DATA_2\r\n1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const HandOverText h = ReadHandOver(c.text);
        EXPECT_EQ(h.hasMarker, c.marker);
        if (!c.marker) {
            EXPECT_TRUE(h.tables.isEmpty());
        }
    }
}

TEST(HandOverReader, CountLines) {
    const struct {
        const char* line;
        std::optional<int> count;
    } cases[] = {
        {"0", 0},
        {"3", 3},
        {" 12\t", 12},
        {"+4", 4},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"3x", std::nullopt},
        {"3 4", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"2.0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseHandOverCount(c.line), c.count);
    }
}

TEST(HandOverReader, ShortRowsGetEmptyCellsAndExtraFieldsAreIgnored) {
    const HandOverText h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n1\r\n3\r\n4\r\nn\r\n"
                                                       "1\t2\r\n"
                                                       "3\t4\t5\t6\t7\r\n"
                                                       "\t\t\r\n"
                                                       "8\r\n"));
    ASSERT_EQ(h.tables.size(), 1);
    const HandOverTable& t = h.tables[0];
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(cellsOf(t, 0), (QStringList{"1", "3", "", "8"}));
    EXPECT_EQ(cellsOf(t, 1), (QStringList{"2", "4", "", ""}));
    EXPECT_EQ(cellsOf(t, 2), (QStringList{"", "5", "", ""}));
    EXPECT_TRUE(std::isnan(t.cells[2].value(0)));
}

TEST(HandOverReader, CountsThatAreNotNumbers) {
    // T is not a count: nothing is read.
    HandOverText h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\ntwo\r\n1\r\n1\r\nx\r\n5"));
    EXPECT_TRUE(h.hasMarker);
    EXPECT_FALSE(h.tableCountOk);
    EXPECT_TRUE(h.tables.isEmpty());
    h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n-2\r\n1\r\n1\r\nx\r\n5"));
    EXPECT_FALSE(h.tableCountOk);
    h = ReadHandOver(QStringLiteral("MARRICK_DATA"));
    EXPECT_TRUE(h.hasMarker);
    EXPECT_FALSE(h.tableCountOk);

    // A table whose C is not a count is not read; the next table starts on the next line.
    h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n3\r\n"
                                    "x\r\n"
                                    "2\r\n1\r\nsecond\r\n1\t2\r\n"
                                    "1\r\n-1\r\n"));
    ASSERT_TRUE(h.tableCountOk);
    ASSERT_EQ(h.tables.size(), 3);
    EXPECT_FALSE(h.tables[0].countsOk);
    EXPECT_TRUE(h.tables[1].countsOk);
    EXPECT_EQ(h.tables[1].name, "second");
    EXPECT_EQ(cellsOf(h.tables[1], 1), (QStringList{"2"}));
    EXPECT_FALSE(h.tables[2].countsOk) << "a negative R is not a count";
    EXPECT_TRUE(h.tables[2].cells.isEmpty());
}

TEST(HandOverReader, CountsAreTrustedOnlyAsFarAsTheTextGoes) {
    // A huge T with one table behind it: one table, no more.
    HandOverText h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n2147483647\r\n1\r\n1\r\nn\r\n5"));
    EXPECT_EQ(h.tableCount, 2147483647);
    ASSERT_EQ(h.tables.size(), 1);
    EXPECT_EQ(cellsOf(h.tables[0], 0), (QStringList{"5"}));
    EXPECT_FALSE(h.cutShort);

    // A huge R: the rows there are.
    h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n1\r\n2\r\n2147483647\r\nn\r\n1\t2\r\n3\t4"));
    ASSERT_EQ(h.tables.size(), 1);
    EXPECT_EQ(h.tables[0].rows, 2);
    EXPECT_EQ(cellsOf(h.tables[0], 1), (QStringList{"2", "4"}));

    // The name line, or R, missing at the end of the text; no line for a second table.
    h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n2\r\n1\r\n0\r\n"));
    ASSERT_EQ(h.tables.size(), 1);
    EXPECT_TRUE(h.tables[0].countsOk);
    EXPECT_TRUE(h.tables[0].name.isEmpty());
    EXPECT_EQ(h.tables[0].cells.size(), 1);
    h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n2\r\n3\r\n"));
    ASSERT_EQ(h.tables.size(), 1);
    EXPECT_FALSE(h.tables[0].countsOk);

    // Columns far beyond what the text holds, with or without rows, and short rows that
    // would fill up to far more cells than the text has: that table is refused and reading
    // stops; the tables before it stay.
    QString manyShortRows = QStringLiteral("MARRICK_DATA\r\n2\r\n1\r\n1\r\nok\r\n7\r\n"
                                           "2000\r\n100\r\nwide\r\n");
    for (int r = 0; r < 100; ++r)
        manyShortRows += QStringLiteral("1\r\n");
    // A table of more columns than a data set holds is refused the same way, however much
    // text stands behind it.
    QString tooWide = QStringLiteral("MARRICK_DATA\r\n2\r\n1\r\n1\r\nok\r\n7\r\n%1\r\n1\r\nn\r\n")
                          .arg(kMostColumns + 1);
    for (int c = 0; c <= kMostColumns; ++c)
        tooWide += QStringLiteral("1\t");
    const struct {
        QString text;
        QString says;
    } refused[] = {
        {QStringLiteral("MARRICK_DATA\r\n2\r\n1\r\n1\r\nok\r\n7\r\n2147483647\r\n1\r\nn\r\n1\t2"),
         QStringLiteral("Table 2 of the hand-over has more than 16384 columns")},
        {QStringLiteral("MARRICK_DATA\r\n2\r\n1\r\n1\r\nok\r\n7\r\n10000\r\n0\r\nn"),
         QStringLiteral("Table 2 of the hand-over asks for far more cells")},
        {manyShortRows, QStringLiteral("Table 2 of the hand-over asks for far more cells")},
        {tooWide, QStringLiteral("Table 2 of the hand-over has more than 16384 columns")},
    };
    for (const auto& c : refused) {
        h = ReadHandOver(c.text);
        EXPECT_TRUE(h.cutShort);
        EXPECT_TRUE(h.problem.startsWith(c.says)) << h.problem.toStdString();
        ASSERT_EQ(h.tables.size(), 2);
        EXPECT_TRUE(h.tables[0].countsOk);
        EXPECT_EQ(cellsOf(h.tables[0], 0), (QStringList{"7"}));
        EXPECT_FALSE(h.tables[1].countsOk);
        EXPECT_TRUE(h.tables[1].cells.isEmpty());
    }

    // A zero-row table of a sensible width, and a table of short rows of one: both read.
    h = ReadHandOver(
        QStringLiteral("MARRICK_DATA\r\n2\r\n40\r\n0\r\nempty\r\n3\r\n2\r\nn\r\n1\r\n2"));
    ASSERT_EQ(h.tables.size(), 2);
    EXPECT_FALSE(h.cutShort);
    EXPECT_TRUE(h.problem.isEmpty());
    EXPECT_EQ(h.tables[0].cells.size(), 40);
    EXPECT_EQ(cellsOf(h.tables[1], 2), (QStringList{"", ""}));
}

TEST(HandOverApply, ReplacingFewerTablesThanSetsKeepsTheirStyles) {
    QList<TPlotData> sets{styledSet(2, 0x100), styledSet(3, 0x200), styledSet(2, 0x300)};
    const HandOverText h = ReadHandOver(withLineEnds(kTwoTables, "\r\n"));
    const HandOverApplied a = ApplyHandOver(sets, h, true);
    EXPECT_EQ(a.tables, 2);
    EXPECT_TRUE(a.fitMessages.isEmpty());
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[0].Name, "Run 1");
    EXPECT_EQ(cellsOf(sets[0], 1), (QStringList{"y", "10", "20"}));
    EXPECT_EQ(sets[0].Columns[1].LinePen.Color, 0x101u);
    EXPECT_EQ(sets[0].Columns[1].Plots, (QList<TPlotRef>{TPlotRef(0, 1)}));
    EXPECT_EQ(sets[0].Columns[1].Name, "y") << "the name comes from the first row";
    EXPECT_EQ(sets[1].Name, "Run 2");
    EXPECT_EQ(sets[1].Columns.size(), 3);
    EXPECT_EQ(cellsOf(sets[1], 2), (QStringList{"c"}));
    EXPECT_EQ(sets[1].Columns[2].LinePen.Color, 0x202u);
    EXPECT_EQ(cellsOf(sets[2], 0), (QStringList{"old0", "1", "2"})) << "not a target";

    ASSERT_TRUE(hasDataSetsBeyondTables(sets, h));
    removeDataSetsBeyondTables(sets, h);
    EXPECT_EQ(sets.size(), 2);
    EXPECT_FALSE(hasDataSetsBeyondTables(sets, h));
}

TEST(HandOverApply, AppendingMakesDefaultStyledSetsUnlessTablesOutnumberTheOldSets) {
    // Two tables appended after three sets: t = 1, 2 are not beyond the 3 old sets.
    QList<TPlotData> sets{styledSet(2, 0x100), styledSet(3, 0x200), styledSet(2, 0x300)};
    const HandOverText h = ReadHandOver(withLineEnds(kTwoTables, "\r\n"));
    ApplyHandOver(sets, h, false);
    ASSERT_EQ(sets.size(), 5);
    EXPECT_EQ(cellsOf(sets[0], 0), (QStringList{"old0", "1", "2"}));
    EXPECT_EQ(sets[3].Name, "Run 1");
    EXPECT_EQ(cellsOf(sets[3], 0), (QStringList{"t", "1", "2"}));
    for (int j = 0; j < 3; ++j) {
        const TDataArray& c = sets[4].Columns[j];
        EXPECT_TRUE(sameStyle(c, defaultColumn(j, {})));
        EXPECT_TRUE(c.Plots.isEmpty());
        EXPECT_EQ(c.Role, roleNone);
    }

    // Appending two tables after one set: the second is beyond it and takes its look.
    QList<TPlotData> one{styledSet(2, 0x100)};
    one[0].XColumn = 1;
    ApplyHandOver(one, h, false);
    ASSERT_EQ(one.size(), 3);
    EXPECT_TRUE(one[1].Columns[1].Plots.isEmpty()) << "t = 1 is not beyond one old set";
    EXPECT_EQ(one[2].Columns[1].Plots, (QList<TPlotRef>{TPlotRef(0, 1)}));
    EXPECT_EQ(one[2].XColumn, 1);
}

TEST(HandOverApply, TablesBeyondTheSetsCopyTheLastSetsLookAndPlots) {
    // Three tables replacing into one set of two columns (X column 1).
    QList<TPlotData> sets{styledSet(2, 0x500, 1)};
    sets[0].XColumn = 1;
    sets[0].Columns[1].Name = "kept";
    sets[0].Columns[1].FirstRow = false;
    const HandOverText h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n3\r\n"
                                                       "2\r\n2\r\nA\r\nx\ty\r\n1\t2\r\n"
                                                       "2\r\n1\r\nB\r\n3\t4\r\n"
                                                       "3\r\n1\r\nC\r\n5\t6\t7\r\n"));
    ApplyHandOver(sets, h, true);
    ASSERT_EQ(sets.size(), 3);
    for (int s = 1; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(sets[s].XColumn, 1);
        for (int j = 0; j < 2; ++j) {
            const TDataArray& c = sets[s].Columns[j];
            EXPECT_TRUE(sameStyle(c, sets[0].Columns[j]));
            EXPECT_EQ(c.Plots, (QList<TPlotRef>{TPlotRef(1, j)}));
            EXPECT_EQ(c.Role, sets[0].Columns[j].Role);
            EXPECT_EQ(c.FirstRow, sets[0].Columns[j].FirstRow);
        }
        EXPECT_EQ(sets[s].Columns[1].Name, "kept") << "identity copied, FirstRow off";
    }
    EXPECT_EQ(sets[1].Columns[0].Name, "3") << "FirstRow on: the name is cell 0";
    // A column beyond the last old set's columns keeps the default look of its place.
    EXPECT_TRUE(sameStyle(sets[2].Columns[2], defaultColumn(2, {})));
    EXPECT_TRUE(sets[2].Columns[2].Plots.isEmpty());
    EXPECT_EQ(cellsOf(sets[2], 2), (QStringList{"7"}));
}

TEST(HandOverApply, ColumnsShrinkAndGrowAndTheXColumnStaysInside) {
    QList<TPlotData> sets{styledSet(4, 0x100)};
    sets[0].XColumn = 3;
    ApplyHandOver(sets, ReadHandOver(QStringLiteral("MARRICK_DATA\r\n1\r\n2\r\n1\r\nn\r\n1\t2")),
                  true);
    ASSERT_EQ(sets[0].Columns.size(), 2);
    EXPECT_EQ(sets[0].XColumn, 0);
    EXPECT_EQ(sets[0].Columns[1].LinePen.Color, 0x101u);

    SeriesTemplateList templates(4);
    templates[3].Symbol = 9;
    ApplyHandOver(sets,
                  ReadHandOver(QStringLiteral("MARRICK_DATA\r\n1\r\n4\r\n1\r\nn\r\n1\t2\t3\t4")),
                  true, templates);
    ASSERT_EQ(sets[0].Columns.size(), 4);
    EXPECT_EQ(sets[0].Columns[3].Symbol, 9) << "a new column takes its default template entry";
    EXPECT_EQ(cellsOf(sets[0], 3), (QStringList{"4"}));

    ApplyHandOver(sets, ReadHandOver(QStringLiteral("MARRICK_DATA\r\n1\r\n0\r\n0\r\nnone")), true);
    EXPECT_TRUE(sets[0].Columns.isEmpty());
    EXPECT_EQ(sets[0].XColumn, 0);
    EXPECT_EQ(sets[0].Name, "none");
}

TEST(HandOverApply, ATableThatIsNotReadLeavesItsSetAsItWas) {
    QList<TPlotData> sets{styledSet(2, 0x100), styledSet(2, 0x200)};
    const TPlotData second = sets[1];
    const HandOverText h = ReadHandOver(QStringLiteral("MARRICK_DATA\r\n3\r\n"
                                                       "1\r\n1\r\nfirst\r\n9\r\n"
                                                       "x\r\n"
                                                       "y\r\n"));
    ASSERT_EQ(h.tables.size(), 3);
    const HandOverApplied a = ApplyHandOver(sets, h, true);
    EXPECT_EQ(a.tables, 3);
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(cellsOf(sets[0], 0), (QStringList{"9"}));
    EXPECT_EQ(sets[1], second);
    EXPECT_TRUE(sets[2].Columns.isEmpty()) << "a new set made for a table that was not read";
}

TEST(HandOverApply, FitsAreComputedForEveryTarget) {
    QList<TPlotData> sets{styledSet(2, 0x100)};
    sets[0].Columns[1].Fit = FitSpline; // needs three points
    const HandOverText twoPoints =
        ReadHandOver(QStringLiteral("MARRICK_DATA\r\n1\r\n2\r\n3\r\nn\r\nx\ty\r\n1\t1\r\n2\t4"));
    HandOverApplied a = ApplyHandOver(sets, twoPoints, true);
    ASSERT_EQ(a.fitMessages.size(), 1);
    EXPECT_EQ(sets[0].Columns[1].FitError, FitTooFewSplinePoints);

    sets[0].Columns[1].Fit = FitPolynomial;
    sets[0].Columns[1].Order = 1;
    a = ApplyHandOver(sets, twoPoints, true);
    EXPECT_TRUE(a.fitMessages.isEmpty());
    EXPECT_EQ(sets[0].Columns[1].FitError, FitOk);
    EXPECT_DOUBLE_EQ(sets[0].Columns[1].FitCoefficients[1], 3.0);
}

// A hand-over larger than the most that is imported at once is refused whole, from its size
// alone (the pages behind the marker are never touched, so they take no memory).
TEST(HandOverReader, TooLargeIsRefusedWhole) {
    const size_t size = static_cast<size_t>(kMostImportBytes) + 1;
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char* bytes = static_cast<char*>(map);
    std::memcpy(bytes, "MARRICK_DATA\r\n1\r\n", 17);
    const HandOverText h = ReadHandOverUtf8(std::string_view(bytes, size));
    munmap(map, size);
    EXPECT_TRUE(h.hasMarker);
    EXPECT_FALSE(h.tableCountOk);
    EXPECT_TRUE(h.tables.isEmpty());
    EXPECT_TRUE(h.problem.startsWith(QStringLiteral("The hand-over is larger than 1024 MB")))
        << h.problem.toStdString();
}
