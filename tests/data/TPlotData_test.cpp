// Data sets: series formation, reading points, default styles.
#include "data/TPlotData.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Builds one column of a data set from its role and its cells, row 0 included, so each test's
// table can be written one column per line.
TDataArray column(int role, const QStringList& cells) {
    TDataArray c;
    c.Role = role;
    c.setCells(cells);
    return c;
}

} // namespace

// The series is column 2, read against X column 0. Rows 1, 4 and 6 become points, and labels and
// vector components are taken from those same rows. The label column has no row 6, so that label
// is empty. U holds "x" at row 4 and has no row 6, so a missing vector cell gives 0 just as a
// non-number does.
TEST(GetPoints, GapsLabelsAndVectors) {
    TPlotData d;
    d.Columns = {
        column(roleNone, {"X", "1", "2", "three", "4", "5", "6"}),
        column(roleLabels, {"", "a", "b", "c", "d"}),
        column(roleSeries, {"Y", "10", " 20", "30", "40", "1,5", "60", "70"}),
        column(roleXVector, {"U", "0.5", "0.5", "0.5", "x"}),
        column(roleYVector, {"V", "-1", "-1", "-1", "-1", "-1", "-2"}),
    };
    d.XColumn = 0;

    struct Case {
        const char* what;
        int xVector, yVector;
        bool labels;
        QList<double> x, y, u, v;
        QStringList labelTexts;
    };
    // Row 0 holds names; row 2 has a leading blank in Y; row 3 has text in X; row 5 a comma;
    // row 7 lies beyond the X column. Vector cells that are not numbers give 0.
    const Case cases[] = {
        {"plain", -1, -1, false, {1, 4, 6}, {10, 40, 60}, {}, {}, {}},
        {"labels", -1, -1, true, {1, 4, 6}, {10, 40, 60}, {}, {}, {"a", "d", ""}},
        {"vectors", 3, 4, false, {1, 4, 6}, {10, 40, 60}, {0.5, 0, 0}, {-1, -1, -2}, {}},
        {"x vector only", 3, -1, false, {1, 4, 6}, {10, 40, 60}, {0.5, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passing -1 for a vector column leaves that component list empty, as the "x vector only"
        // case shows, while the other list still holds one entry per point.
        const SeriesPoints p = d.GetPoints(2, c.xVector, c.yVector, c.labels);
        EXPECT_EQ(p.X, c.x);
        EXPECT_EQ(p.Y, c.y);
        EXPECT_EQ(p.XComponents, c.u);
        EXPECT_EQ(p.YComponents, c.v);
        EXPECT_EQ(p.Labels, c.labelTexts);
    }
}

// A data set with no columns, a series index outside the columns on either side, and an X column
// past the end all give no points rather than failing.
TEST(GetPoints, OddIndicesAndEmptyColumns) {
    TPlotData d;
    EXPECT_EQ(d.GetPoints(0).count(), 0);
    d.Columns = {column(roleNone, {"1", "2"}), column(roleSeries, {"3", "4"})};
    EXPECT_EQ(d.GetPoints(5).count(), 0);
    EXPECT_EQ(d.GetPoints(-1).count(), 0);
    d.XColumn = 7;
    EXPECT_EQ(d.GetPoints(1).count(), 0);
    d.XColumn = 1; // X from column 1, "series" 0: the walk does not care about roles
    // Column 0 is read here as the Y values, so its cells 1 and 2 become Y.
    EXPECT_EQ(d.GetPoints(0).Y, (QList<double>{1, 2}));
    EXPECT_EQ(d.GetPoints(0, -1, -1, true).Labels, (QStringList{"", ""})); // nothing on its left
}

// There are 150000 rows and every thousandth Y cell is a word, so rows 0, 1000, …, 149000 are
// dropped: 150 in all, leaving 149850 points. Row 0 is one of them, so the first X is 1. Row
// 149999 is kept, so the last X is n - 1.
TEST(GetPoints, LargeColumnsAcrossChunks) {
    TPlotData d;
    // Both columns are default ones; GetPoints(1) reads column 1 against the default X column 0.
    d.Columns.resize(2);
    const int n = 150000;
    QStringList xs, ys;
    for (int i = 0; i < n; ++i) {
        xs.append(QString::number(i));
        ys.append(i % 1000 == 0 ? QStringLiteral("gap") : QString::number(2 * i));
    }
    d.Columns[0].setCells(xs);
    d.Columns[1].setCells(ys);
    const SeriesPoints p = d.GetPoints(1);
    ASSERT_EQ(p.count(), n - n / 1000);
    EXPECT_EQ(p.X.first(), 1);
    EXPECT_EQ(p.X.last(), n - 1);
    // Each Y was written as twice its row number, so this checks that X and Y stay paired row by
    // row after every gap.
    for (qsizetype i = 0; i < p.count(); ++i)
        ASSERT_EQ(p.Y[i], 2 * p.X[i]);
}

// Columns 1, 3 and 6 are the three series, and SeriesIndex maps 0 to 2 onto them. Series 3 takes
// label column 2 and the two vector columns right after it, 4 and 5, roles in either order. Series
// 6 finds an X-vector column on its left, so it has no labels. Series 1 is followed by a label
// column, so it has no vectors.
TEST(Series, FormationHelpers) {
    TPlotData d;
    d.Columns = {column(roleLabels, {}), column(roleSeries, {}),  column(roleLabels, {}),
                 column(roleSeries, {}), column(roleYVector, {}), column(roleXVector, {}),
                 column(roleSeries, {}), column(roleXVector, {}), column(roleYVector, {})};
    d.XColumn = 0;
    EXPECT_EQ(d.SeriesCount(), 3);
    EXPECT_EQ(d.SeriesIndex(0), 1);
    EXPECT_EQ(d.SeriesIndex(2), 6);
    EXPECT_EQ(d.SeriesIndex(3), -1);
    EXPECT_EQ(d.labelColumnFor(1), -1); // the left neighbour is the X column
    EXPECT_EQ(d.labelColumnFor(3), 2);
    EXPECT_EQ(d.labelColumnFor(6), -1);
    EXPECT_EQ(d.xVectorColumnFor(3), 5);
    EXPECT_EQ(d.yVectorColumnFor(3), 4);
    EXPECT_EQ(d.xVectorColumnFor(6), 7);
    EXPECT_EQ(d.yVectorColumnFor(6), 8);
    EXPECT_EQ(d.xVectorColumnFor(1), -1);
    EXPECT_TRUE(d.isSeries(3));
    // Making column 3 the X column takes it out of the series even though its role is still
    // roleSeries.
    d.XColumn = 3;
    EXPECT_FALSE(d.isSeries(3));
}

// Default line colours come from a palette by column position. Positions 0, 16 and 32 all give the
// first colour, so the palette starts over.
TEST(DefaultStyle, PaletteByPosition) {
    struct Case {
        int i;
        TColor colour;
    };
    const Case cases[] = {
        {0, 0x000000},  {1, 0x800000},  {6, 0xFF0000},
        {15, 0xC0C0C0}, {16, 0x000000}, // the 17th column: k = 17 becomes 1
        {31, 0x570097},                 // the 32nd: k = 32 becomes 0
        {32, 0x000000}, {14, 0x008080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const TDataArray col = defaultColumn(c.i, {});
        EXPECT_EQ(col.LinePen.Color, c.colour);
        // A default column given only that colour must match in every other style field.
        TDataArray plain;
        plain.LinePen.Color = col.LinePen.Color;
        EXPECT_TRUE(sameStyle(col, plain)); // only the line colour differs from the defaults
    }
}

// Template entry i styles column i only while the list has an entry at i. Its style fields are
// copied, but the name, role and plot references stay at the column's defaults. Entry 1 keeps its
// own black rather than palette colour 1. Column 2 lies past the list, so it falls back to the
// palette and the default symbol 0.
TEST(DefaultStyle, TemplateEntriesWinWhileThereAreEnough) {
    SeriesTemplateList templates(2);
    templates[0].Symbol = 3;
    templates[0].LinePen = {4, 0x00AA00, psDash};
    templates[0].Name = QStringLiteral("not copied");
    templates[0].Role = roleSeries;
    templates[0].Plots = {TPlotRef(0, 0)};
    templates[1].Fit = 4;

    const TDataArray c0 = defaultColumn(0, templates);
    EXPECT_TRUE(sameStyle(c0, templates[0]));
    EXPECT_TRUE(c0.Name.isEmpty());
    EXPECT_EQ(c0.Role, roleNone);
    EXPECT_TRUE(c0.Plots.isEmpty());
    EXPECT_EQ(defaultColumn(1, templates).Fit, 4);
    EXPECT_EQ(defaultColumn(1, templates).LinePen.Color, clBlack); // the entry's own colour
    const TDataArray c2 = defaultColumn(2, templates);
    EXPECT_EQ(c2.LinePen.Color, paletteColor(2));
    EXPECT_EQ(c2.Symbol, 0);

    TPlotData d;
    // addColumn styles each new column by its position, so the third gets palette colour 2 just as
    // defaultColumn(2) did.
    d.addColumn(templates);
    d.addColumn(templates);
    d.addColumn(templates);
    EXPECT_EQ(d.Columns[0].Symbol, 3);
    EXPECT_EQ(d.Columns[2].LinePen.Color, paletteColor(2));
}

// evenColumns pads every shorter column with empty cells up to the longest, here giving column 1 a
// second, empty cell. A copied data set shares its columns' cell storage until one side writes.
// The write to the copy leaves the original's cell 0 at "1" and makes the two unequal.
TEST(TPlotData, DefaultsAndCheapCopies) {
    TPlotData d;
    EXPECT_EQ(d.Delimiter1, QStringLiteral("\t"));
    EXPECT_EQ(d.Delimiter2, QStringLiteral(" "));
    EXPECT_TRUE(d.Visible);
    EXPECT_EQ(d.XColumn, 0);
    d.Columns = {column(roleNone, {"1", "2"}), column(roleSeries, {"3"})};
    d.evenColumns();
    EXPECT_EQ(d.Columns[1].cells(), (QStringList{"3", ""}));
    TPlotData copy = d;
    EXPECT_EQ(copy, d);
    EXPECT_TRUE(copy.Columns[0].sharesCellsWith(d.Columns[0]));
    copy.Columns[0].setCell(0, QStringLiteral("9"));
    EXPECT_EQ(d.Columns[0].cell(0), QStringLiteral("1"));
    EXPECT_FALSE(copy == d);
}

// Filling a caller's SeriesPoints must give what a fresh result would. Row 1's "x" drops that row.
// The second call asks for no vectors or labels, so it must empty the lists the first call filled.
// An out-of-range series clears every list, Y included.
TEST(GetPoints, ReusedBuffersGiveTheSameResult) {
    TPlotData d;
    d.Columns = {column(roleNone, {"1", "2", "3"}), column(roleSeries, {"4", "x", "6"}),
                 column(roleXVector, {"1", "1", "1"})};
    SeriesPoints p;
    d.GetPoints(p, 1, 2, -1, true);
    EXPECT_EQ(p.X, (QList<double>{1, 3}));
    EXPECT_EQ(p.XComponents, (QList<double>{1, 1}));
    EXPECT_EQ(p.Labels, (QStringList{"1", "3"}));
    d.GetPoints(p, 1);
    EXPECT_EQ(p.X, (QList<double>{1, 3}));
    EXPECT_EQ(p.Y, (QList<double>{4, 6}));
    EXPECT_TRUE(p.XComponents.isEmpty());
    EXPECT_TRUE(p.Labels.isEmpty());
    d.GetPoints(p, 7);
    EXPECT_EQ(p.count(), 0);
    EXPECT_TRUE(p.Y.isEmpty());
}
