// Series template files: writing, reading into a data set, the default template, bad files.
#include "data/RecordText.h"
#include "data/SeriesTemplate.h"
#include "data/Texts.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Column i has every style field set away from its default, with several fields varying with i so
// that neighbouring records differ. The modulo on kSymbolKinds, kFitKinds and kLabelPositions
// keeps index fields in range, column 0 has no role, and the others are series.
TDataArray styledColumn(int i) {
    TDataArray c;
    c.Role = i == 0 ? roleNone : roleSeries;
    c.Name = QStringLiteral("series %1").arg(i);
    c.Symbol = i % kSymbolKinds;
    c.FillSymbol = i % 2 == 0;
    c.Fit = i % kFitKinds;
    c.Extents = true;
    c.Order = 3 + i;
    c.Size = 1.25 + i;
    c.InLegend = false;
    c.FirstRow = false;
    c.UseDataSetName = true;
    c.Position = i % kLabelPositions;
    c.LabelOffset = 2.5;
    c.ArrowSize = 0.75;
    c.VectorScale = 1e-3;
    c.RGBVector = true;
    c.LinePen = {3 + i, paletteColor(i), psDashDot};
    c.SymbolPen = {1, 0x0000FF, psDot};
    c.LabelLinePen = {0, 0x00FF00, psClear};
    c.SymbolColor = false;
    c.Ind = false;
    c.Transparent = false;
    c.FillColor = 0xABCDEF;
    c.DefaultFont = false;
    c.Font = TFont{QStringLiteral("Courier New"), fsItalic | fsUnderline, 12, 0x010203};
    c.FillArea = true;
    c.FillAreaColor = 0x00FFFF;
    return c;
}

// The data set holds styled columns 0 to columns-1, with the X column index set as given.
TPlotData styledSet(int columns, int xColumn) {
    TPlotData d;
    for (int i = 0; i < columns; ++i)
        d.Columns.append(styledColumn(i));
    d.XColumn = xColumn;
    return d;
}

// Each column has default style, one cell and one plot reference. That lets a load that wrongly
// touched cells or plots show up in the comparisons.
TPlotData plainSet(int columns) {
    TPlotData d;
    for (int i = 0; i < columns; ++i) {
        d.Columns.append(defaultColumn(i, {}));
        d.Columns.last().setCells({QStringLiteral("v%1").arg(i)});
        d.Columns.last().Plots = {TPlotRef(0, i)};
    }
    return d;
}

} // namespace

TEST(SeriesTemplate, RoundTripRestylesWithoutTouchingCellsOrPlots) {
    const TPlotData source = styledSet(5, 2);
    // The text opens with the X index 2 and the column count 5, followed by column 0's record,
    // which contains its name. Lines end in CR LF, and no line is empty.
    const QByteArray bytes = templateBytes(source);
    EXPECT_TRUE(bytes.startsWith("2\r\n5\r\n0\r\nseries 0\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));

    // Applied to 8 columns: 0..4 restyled, 5..7 unchanged.
    TPlotData d = plainSet(8);
    const TPlotData before = d;
    // The file name passed in is used only in error messages, as the bad-files test shows.
    ASSERT_TRUE(loadTemplateBytes(d, bytes, QStringLiteral("t.stm")).ok());
    EXPECT_EQ(d.XColumn, 2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TDataArray& c = d.Columns[i];
        EXPECT_TRUE(sameStyle(c, source.Columns[i]));
        EXPECT_EQ(c.Name, source.Columns[i].Name);
        // Column 2 was a series in the file, but as the loaded X column it ends up with roleNone.
        EXPECT_EQ(c.Role, i == 2 ? roleNone : source.Columns[i].Role);
        EXPECT_EQ(c.cells(), before.Columns[i].cells());
        EXPECT_EQ(c.Plots, before.Columns[i].Plots);
    }
    // Columns beyond the file's five records compare equal as whole columns, style included.
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(d.Columns[i], before.Columns[i]);

    // Applied to 3 columns: only 0..2 are read; the X index 2 still fits.
    TPlotData small = plainSet(3);
    // With only three columns, just the first three records are applied. The X index 2 is below 3,
    // so it is kept.
    ASSERT_TRUE(loadTemplateBytes(small, bytes, QStringLiteral("t.stm")).ok());
    EXPECT_EQ(small.XColumn, 2);
    EXPECT_TRUE(sameStyle(small.Columns[1], source.Columns[1]));
}

// An X index of 4 does not fit three columns, so XColumn becomes 0. Column 0 is then forced to
// roleNone even though it was set to a series just before.
TEST(SeriesTemplate, XIndexOutsideTheSetBecomesZero) {
    TPlotData d = plainSet(3);
    d.Columns[0].Role = roleSeries;
    ASSERT_TRUE(loadTemplateBytes(d, templateBytes(styledSet(5, 4)), QStringLiteral("t")).ok());
    EXPECT_EQ(d.XColumn, 0);
    EXPECT_EQ(d.Columns[0].Role, roleNone);
}

TEST(SeriesTemplate, FilesAndEncoding) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("style.stm"));
    TPlotData source = styledSet(2, 0);
    source.Columns[1].Name = QStringLiteral("Größe €");
    ASSERT_TRUE(SaveTemplate(source, path).ok());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split because a hex escape runs on through every following hex digit, so \xDF
    // followed directly by e would be read as one escape \xDFE.
    EXPECT_TRUE(bytes.contains("Gr\xF6\xDF"
                               "e \x80\r\n")); // Windows-1252
    f.close();

    TPlotData d = plainSet(2);
    ASSERT_TRUE(LoadTemplate(d, path).ok());
    EXPECT_EQ(d.Columns[1].Name, QStringLiteral("Größe €"));

    // A name that does not fit Windows-1252 makes the whole file UTF-8.
    source.Columns[1].Name = QStringLiteral("αβ €");
    ASSERT_TRUE(SaveTemplate(source, path).ok());
    ASSERT_TRUE(LoadTemplate(d, path).ok());
    EXPECT_EQ(d.Columns[1].Name, QStringLiteral("αβ €"));

    // LF and CR line ends read the same.
    QByteArray lf = templateBytes(source);
    // CR LF is turned into LF here and into a lone CR below. Both forms must load to the same data
    // set, name included.
    lf.replace("\r\n", "\n");
    TPlotData viaLf = plainSet(2);
    ASSERT_TRUE(loadTemplateBytes(viaLf, lf, QStringLiteral("t")).ok());
    QByteArray cr = templateBytes(source);
    cr.replace("\r\n", "\r");
    TPlotData viaCr = plainSet(2);
    ASSERT_TRUE(loadTemplateBytes(viaCr, cr, QStringLiteral("t")).ok());
    EXPECT_EQ(viaLf, viaCr);
    EXPECT_EQ(viaLf.Columns[1].Name, QStringLiteral("αβ €"));

    // Saving into a directory that does not exist, and loading a file that does not exist, both
    // return a failed outcome.
    EXPECT_FALSE(SaveTemplate(source, dir.filePath(QStringLiteral("no/such/dir/x.stm"))).ok());
    EXPECT_FALSE(LoadTemplate(d, dir.filePath(QStringLiteral("missing.stm"))).ok());
}

// Every bad input must fail with a message that names the file and must leave the data set equal
// to its copy from before, so a load applies nothing unless it is valid as a whole.
TEST(SeriesTemplate, BadFilesLeaveTheSetAsItWas) {
    const QByteArray good = templateBytes(styledSet(3, 1));
    const QList<QByteArray> lines = good.split('\n');
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The line after column 1's name is the field the case calls the symbol. 99 is outside the
    // symbol range, and abc is not a number.
    QByteArray badSymbol = good;
    badSymbol.replace("\r\nseries 1\r\n1\r\n", "\r\nseries 1\r\n99\r\n");
    QByteArray badNumber = good;
    badNumber.replace("\r\nseries 1\r\n1\r\n", "\r\nseries 1\r\nabc\r\n");
    // A file with only "0" has an X index but no count. The truncated case is the first half of a
    // valid file, so records run out part-way through.
    const Case cases[] = {
        {"empty", ""},
        {"no count", "0\r\n"},
        {"not a number", "x\r\n2\r\n"},
        {"truncated", good.left(good.size() / 2)},
        {"symbol out of range", badSymbol},
        {"a word for a number", badNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlotData d = plainSet(3);
        const TPlotData before = d;
        const auto r = loadTemplateBytes(d, c.bytes, QStringLiteral("bad.stm"));
        ASSERT_FALSE(r.ok());
        EXPECT_FALSE(r.error().text.isEmpty());
        EXPECT_TRUE(r.error().text.contains(QStringLiteral("bad.stm")));
        EXPECT_EQ(d, before);
    }
    // Blank lines before a number and text after it on the same line are accepted.
    QByteArray loose = good;
    // The first three bytes are the X index line "1\r\n". They are replaced with a blank line and
    // a padded 1 followed by words, which must still load with X index 1.
    loose.replace(0, 3, "\r\n   1   ignored\r\n");
    TPlotData d = plainSet(3);
    EXPECT_TRUE(loadTemplateBytes(d, loose, QStringLiteral("t")).ok());
    EXPECT_EQ(d.XColumn, 1);
}

// The default template gives one entry per record, with the same style as the file but always
// roleNone.
TEST(DefaultTemplate, EntriesPerRecordWithRoleNone) {
    const QByteArray bytes = templateBytes(styledSet(4, 3));
    const auto entries = defaultTemplateFromBytes(bytes, QStringLiteral("d.stm"));
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries.value().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries.value()[i].Role, roleNone);
        EXPECT_TRUE(sameStyle(entries.value()[i], styledColumn(i)));
    }
    // New columns take those entries by position, then the palette.
    EXPECT_EQ(defaultColumn(1, entries.value()).LinePen, styledColumn(1).LinePen);
    EXPECT_EQ(defaultColumn(4, entries.value()).LinePen.Color, paletteColor(4));

    const QString missing = QStringLiteral("/no/such/default.stm");
    const auto r = LoadDefaultTemplate(missing);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, QStringLiteral("Default template file: /no/such/default.stm not "
                                             "found. Using standard settings."));
    // This text gives an X index and a count of 2 but no records, so reading the entries fails.
    EXPECT_FALSE(defaultTemplateFromBytes("0\r\n2\r\n", QStringLiteral("d")).ok());
}

TEST(RecordText, OlderVersionsAndForms) {
    // A version 1 pen holds doubled widths: 5 reads as 3, 1 stays 1, 4 reads as 2.
    RecordReader r(QStringList{"5", "255", "0", "1", "0", "2", "4", "7", "1"}, "v1", 1);
    EXPECT_EQ(r.readPen().Width, 3);
    EXPECT_EQ(r.readPen().Width, 1);
    EXPECT_EQ(r.readPen().Width, 2);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());

    // An old style record: no extents, order forced to 9 for splines, no fonts.
    RecordWriter w;
    w.writeI(roleSeries);
    w.writeS(QStringLiteral("old"));
    w.writeI(2);
    w.writeB(true);
    w.writeI(1); // spline
    w.writeI10(4);
    w.writeF(2.0, 10, 3);
    w.writeB(true);
    w.writeB(false);
    w.writeI(3);
    w.writeF(1.5, 10, 3);
    w.writePen({4, 0xFF, 1});
    w.writePen({2, 0xFF00, 0});
    w.writeB(true);     // Ind
    w.writeB(false);    // Transparent, from version 4
    w.writeI(0x123456); // FillColor, from version 4
    // Splitting on CR LF gives the reader one field per line.
    RecordReader old(w.text().split(QStringLiteral("\r\n")), QStringLiteral("old"), 5);
    TDataArray c;
    readStyleRecord(old, c);
    EXPECT_TRUE(old.ok());
    EXPECT_EQ(c.Order, 9);
    EXPECT_EQ(c.Fit, 1);
    EXPECT_EQ(c.Position, 3);
    EXPECT_EQ(c.LinePen, (TPen{4, 0xFF, 1}));
    EXPECT_FALSE(c.Transparent);
    EXPECT_EQ(c.FillColor, 0x123456u);
    EXPECT_TRUE(c.DefaultFont); // not in files before version 10
    EXPECT_EQ(c.Size, 2.0);
    EXPECT_EQ(c.FirstRow, false);
    // r has already consumed all nine fields, so this read is past its end.
    EXPECT_EQ(r.readS5(), QString()); // after the end: an error, no crash
    EXPECT_FALSE(r.ok());

    // readS5 keeps only the first five characters. readB reads "TRUE" as true but "true" as false.
    RecordReader s5(QStringList{"abcdefgh", "TRUE", "true"}, "s");
    EXPECT_EQ(s5.readS5(), QStringLiteral("abcde"));
    EXPECT_TRUE(s5.readB());
    EXPECT_FALSE(s5.readB());
}

// The styles of the most columns a data set holds fit a template file with room to spare;
// a larger file is refused before it is read, and the set stays as it was.
TEST(SeriesTemplate, SizeLimit) {
    // Even kMostColumns fully styled columns take less than half of kMostTemplateBytes.
    TPlotData wide;
    for (int i = 0; i < kMostColumns; ++i)
        wide.Columns.append(styledColumn(i));
    EXPECT_LT(templateBytes(wide).size(), kMostTemplateBytes / 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.stm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templateBytes(styledSet(2, 0)));
    // The first bytes form a valid two-column template, so the refusal can only come from the file
    // size. Resizing fills the rest with zero bytes.
    ASSERT_TRUE(f.resize(kMostTemplateBytes + 1)); // the rest is sparse
    f.close();
    TPlotData d = plainSet(2);
    const TPlotData before = d;
    const Outcome<void> restyled = LoadTemplate(d, path);
    const Outcome<SeriesTemplateList> entries = LoadDefaultTemplate(path);
    ASSERT_FALSE(restyled.ok());
    ASSERT_FALSE(entries.ok());
    // Both loaders report the same kind of error, giving the size limit and the path.
    for (const Error& error : {restyled.error(), entries.error()}) {
        EXPECT_TRUE(error.text.contains(QStringLiteral("larger than 16 MB")))
            << error.text.toStdString();
        EXPECT_TRUE(error.text.contains(path));
    }
    EXPECT_EQ(d, before);
}
