// The line splitter, column selection, tables and the import of files and clipboard text.
#include "data/DelimitedReader.h"
#include "data/TextEncoding.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

const QString kSpace = QStringLiteral(" ");
const QString kTab = QStringLiteral("\t");
const QString kComma = QStringLiteral(",");

// Builds settings with only the delimiter choice and the consecutive flag set; every other field
// keeps its ImportSettings default, which several cases below rely on (a fresh ImportSettings
// stores a tab as Delimiter1).
ImportSettings settingsFor(int delimiter, bool consecutive = false) {
    ImportSettings s;
    s.Delimiter = delimiter;
    s.Consecutive = consecutive;
    return s;
}

// Turns a data set into one QStringList of cell texts per column, in column order, so a whole
// table compares in one EXPECT_EQ.
QList<QStringList> columnsOf(const TPlotData& d) {
    QList<QStringList> out;
    for (const TDataArray& c : d.Columns)
        out.append(c.cells());
    return out;
}

// Runs a reader that appends new sets to a fresh list, with no target set and no file name;
// finish() must follow the last feed so a last line without a line end still becomes a row ("9,10"
// below).
QList<TPlotData> importText(const QByteArray& bytes, const ImportSettings& s, int blockSize = 0) {
    QList<TPlotData> sets;
    DelimitedReader r(s, {}, &sets, nullptr, QString());
    // A blockSize of zero or less feeds everything at once; a positive size cuts the input so that
    // line ends, marks and multi-byte characters can straddle two feeds.
    if (blockSize <= 0) {
        r.feed(bytes);
    } else {
        // The slice length is clamped to what is left: 7 bytes in blocks of 3 give slices at 0, 3
        // and 6 of lengths 3, 3 and 1.
        for (qsizetype i = 0; i < bytes.size(); i += blockSize)
            r.feed(
                QByteArrayView(bytes).sliced(i, std::min<qsizetype>(blockSize, bytes.size() - i)));
    }
    r.finish();
    return sets;
}

} // namespace

// Each case gives a line, the first delimiter, the consecutive flag, an optional second delimiter
// and the fields SplitLine must return; one loop checks them all.
TEST(SplitLine, Table) {
    struct Case {
        const char* what;
        QString line;
        QString d1;
        bool consecutive;
        QString d2;
        QStringList fields;
    };
    // "::" is both delimiters and is matched as a unit, so "1::2:3::::4" keeps the single colon
    // inside "2:3", and the four colons make one empty field between two delimiters.
    const QString other2 = QStringLiteral("::");
    // The rules shown: without consecutive each delimiter ends a field, so runs give empty fields;
    // with it runs merge. A trailing delimiter adds no empty field but a leading one does. Either
    // delimiter splits when both are set. A quoted field keeps delimiters, doubled quotes become
    // one, an unterminated quote runs to the line end, and a quote not at a field's start is
    // literal.
    const Case cases[] = {
        {"comma", "1,,3", kComma, false, {}, {"1", "", "3"}},
        {"comma, consecutive", "1,,3", kComma, true, {}, {"1", "3"}},
        {"spaces, consecutive", "  1   2", kSpace, true, {}, {"1", "2"}},
        {"spaces", "  1   2", kSpace, false, {}, {"", "", "1", "", "", "2"}},
        {"tab and/or space", "1 2\t3", kSpace, false, kTab, {"1", "2", "3"}},
        {"comma and/or space", "1, 2", kComma, false, kSpace, {"1", "", "2"}},
        {"comma and/or space, consecutive", "1, 2", kComma, true, kSpace, {"1", "2"}},
        {"delimiter at the end", "1,2,", kComma, false, {}, {"1", "2"}},
        {"delimiter at the start", ",1", kComma, false, {}, {"", "1"}},
        {"two-character delimiter", "1::2:3::::4", other2, false, other2, {"1", "2:3", "", "4"}},
        {"empty delimiters", "1,2", {}, false, {}, {"1,2"}},
        {"empty line", "", kComma, false, {}, {}},
        {"tab", "a b\tc", kTab, false, {}, {"a b", "c"}},
        {"quoted", "\"a,b\",2", kComma, false, {}, {"a,b", "2"}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x", kComma, false, {}, {"say \"hi\"", "x"}},
        {"quoted empty", "\"\",3", kComma, false, {}, {"", "3"}},
        {"unterminated quote", "\"a,b", kComma, false, {}, {"a,b"}},
        {"text after the quote", "\"a\"b,c", kComma, false, {}, {"ab", "c"}},
        {"quote inside a field", "a\"b,c", kComma, false, {}, {"a\"b", "c"}},
        {"quoted with spaces", "\"x y\"  \"z\"", kSpace, true, {}, {"x y", "z"}},
        {"non-ASCII delimiter",
         QStringLiteral("1§2§3"),
         QStringLiteral("§"),
         false,
         {},
         {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT_EQ, so the trace names the failing case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitLine(c.line, c.d1, c.consecutive, c.d2), c.fields);
    }
}

TEST(ImportSettings, DelimitersStoredByChoice) {
    struct Case {
        int choice;
        QString d1, d2;
    };
    // The two whitespace-or combinations give a second delimiter; dcOther uses Other for both, cut
    // to its first five characters, so "ab;cdef" becomes "ab;cd".
    const Case cases[] = {
        {dcSpace, kSpace, {}},
        {dcTab, kTab, {}},
        {dcTabOrSpace, kSpace, kTab},
        {dcComma, kComma, {}},
        {dcCommaOrSpace, kComma, kSpace},
        {dcOther, QStringLiteral("ab;cd"), QStringLiteral("ab;cd")},
    };
    for (const Case& c : cases) {
        ImportSettings s;
        s.Delimiter = c.choice;
        s.Other = QStringLiteral("ab;cdef"); // at most 5 characters
        EXPECT_EQ(s.delimiter1(), c.d1) << c.choice;
        EXPECT_EQ(s.delimiter2(), c.d2) << c.choice;
    }
    // storeInto copies delimiters, Rows and the column mode into a set; with ColumnMode 2, From
    // and To take First and Second (3 and 5).
    ImportSettings s;
    s.Rows = 2;
    s.ColumnMode = 2;
    s.First = 3;
    s.Second = 5;
    s.RangeFrom = 7;
    TPlotData d;
    s.storeInto(d);
    EXPECT_EQ(d.Delimiter1, kTab);
    EXPECT_EQ(d.Delimiter2, QString());
    EXPECT_EQ(d.Rows, 2);
    EXPECT_EQ(d.From, 3);
    EXPECT_EQ(d.To, 5);
    EXPECT_EQ(d.ColumnMode, 2);
    // With ColumnMode 1, From comes from RangeFrom instead (7).
    s.ColumnMode = 1;
    s.storeInto(d);
    EXPECT_EQ(d.From, 7);
}

// ColumnMode 1 keeps a column range counted from 1: RangeFrom 2 to RangeTo 3 of "1,2,3,4,5" keeps
// "2" and "3" from each row, and the set records the mode and range.
TEST(Import, ColumnSelection) {
    const QByteArray text = "1,2,3,4,5\n6,7,8,9,10\n";
    ImportSettings s = settingsFor(dcComma);
    s.ColumnMode = 1;
    s.RangeFrom = 2;
    s.RangeTo = 3;
    auto sets = importText(text, s);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(columnsOf(sets[0]), (QList<QStringList>{{"2", "7"}, {"3", "8"}}));
    EXPECT_EQ(sets[0].ColumnMode, 1);
    EXPECT_EQ(sets[0].From, 2);
    EXPECT_EQ(sets[0].To, 3);

    // ColumnMode 2 keeps two chosen columns; with First 5 and Second 1 the result lists column 1
    // before column 5.
    s.ColumnMode = 2;
    s.First = 5;
    s.Second = 1;
    sets = importText(text, s);
    EXPECT_EQ(columnsOf(sets[0]), (QList<QStringList>{{"1", "6"}, {"5", "10"}}));
}

// Short rows are padded so every column holds one cell per line: "4" fills only the first column,
// "5,6,7,8" adds a fourth column whose earlier cells are empty, and the blank line gives a whole
// row of empty cells instead of being skipped.
TEST(Import, RaggedRowsKeepColumnsEven) {
    const auto sets = importText("1,2,3\n4\n5,6,7,8\n\n9,10", settingsFor(dcComma));
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(columnsOf(sets[0]), (QList<QStringList>{{"1", "4", "5", "", "9"},
                                                      {"2", "", "6", "", "10"},
                                                      {"3", "", "7", "", ""},
                                                      {"", "", "8", "", ""}}));
    // A new column gets the default style of its position.
    EXPECT_EQ(sets[0].Columns[3].LinePen.Color, paletteColor(3));
    // New sets are named by their one-based position in the list; the list started empty, so this
    // is number 1.
    EXPECT_EQ(sets[0].Name, QStringLiteral("Plot Data 1"));
}

// An END_OF_TABLE line closes the current table and the next rows start a new set; with Rows 1 the
// first line of each table is skipped as a header. The second of two end lines in a row opens no
// empty set and does not use up the header skip, so "head C" is still skipped.
TEST(Import, TablesSeparatedByTheDelimiterLine) {
    ImportSettings s = settingsFor(dcTab);
    s.Rows = 1;
    const QByteArray text = "head A\n1\t2\nEND_OF_TABLE\nhead B\n3\t4\t5\n6\nEND_OF_TABLE\n"
                            "END_OF_TABLE\nhead C\n7\nEND_OF_TABLE\n";
    // Two sets already in the list: new sets go after them and their names continue from 3.
    QList<TPlotData> sets(2); // two sets already in the document
    DelimitedReader r(s, {}, &sets, nullptr, QStringLiteral("/tmp/f.txt"));
    r.feed(text);
    r.finish();
    ASSERT_EQ(sets.size(), 5);
    // dataSets() counts only the sets this reader added; rows() counts data rows over all tables
    // without headers or end lines: 1 + 2 + 1 = 4.
    EXPECT_EQ(r.dataSets(), 3);
    EXPECT_EQ(r.rows(), 4);
    EXPECT_EQ(sets[2].Name, QStringLiteral("Plot Data 3"));
    EXPECT_EQ(sets[3].Name, QStringLiteral("Plot Data 4"));
    EXPECT_EQ(sets[4].Name, QStringLiteral("Plot Data 5"));
    EXPECT_EQ(columnsOf(sets[2]), (QList<QStringList>{{"1"}, {"2"}}));
    EXPECT_EQ(columnsOf(sets[3]), (QList<QStringList>{{"3", "6"}, {"4", ""}, {"5", ""}}));
    EXPECT_EQ(columnsOf(sets[4]), (QList<QStringList>{{"7"}}));
    // Each new set records the reader's file name and the Rows setting.
    EXPECT_EQ(sets[3].FileName, QStringLiteral("/tmp/f.txt"));
    EXPECT_EQ(sets[3].Rows, 1);
}

// LF, CRLF, lone CR and mixtures, with or without a final line end or a leading byte-order mark,
// must all give two rows with an empty row between. Feeding in 1, 2, 3 and 5 byte blocks splits a
// CRLF across feeds, which must still end only one line or an extra empty row would appear.
TEST(Import, LineEndsBlocksAndByteOrderMark) {
    const QList<QStringList> expected{{"1", "", "3"}, {"2", "", "4"}};
    const QByteArray variants[] = {
        "1,2\n\n3,4\n",
        "1,2\r\n\r\n3,4\r\n",
        "1,2\r\r3,4\r",
        "1,2\r\n\n3,4",
        "\xEF\xBB\xBF"
        "1,2\n\n3,4",
        "1,2\r\n\r3,4\n",
    };
    for (const QByteArray& v : variants) {
        for (int block : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(v.toStdString() + " / block " + std::to_string(block));
            const auto sets = importText(v, settingsFor(dcComma), block);
            ASSERT_EQ(sets.size(), 1);
            EXPECT_EQ(columnsOf(sets[0]), expected);
            // A first cell reading as 1.0 shows nothing, the mark included, was left in front of
            // the first number.
            EXPECT_EQ(sets[0].Columns[0].value(0), 1.0);
        }
    }
}

TEST(Import, Utf8AndWindows1252Lines) {
    // Each line is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
    const QByteArray text = "Gr\xC3\xB6\xC3\x9F"
                            "e;\xC2\xB5m\n1;\x80 2\n";
    // dcOther with Other ";" makes the semicolon the delimiter. The first line is valid UTF-8 and
    // the second is not, so the two lines of one file decode differently, as the expected cells
    // show.
    ImportSettings s = settingsFor(dcOther);
    s.Other = QStringLiteral(";");
    const auto sets = importText(text, s);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(columnsOf(sets[0]),
              (QList<QStringList>{{QStringLiteral("Größe"), "1"},
                                  {QStringLiteral("µm"), QStringLiteral("€ 2")}}));
}

// Quoted fields keep their commas and doubled quotes become one; the unquoted "1.5" below a quoted
// header row still parses as a number.
TEST(Import, QuotedCsv) {
    const auto sets =
        importText("\"name, unit\",\"value\"\n\"a \"\"b\"\"\",1.5\n", settingsFor(dcComma));
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(columnsOf(sets[0]),
              (QList<QStringList>{{"name, unit", "a \"b\""}, {"value", "1.5"}}));
    EXPECT_EQ(sets[0].Columns[1].value(1), 1.5);
}

// Numbers parse with '.' as the decimal point whatever the default locale: under German "1.5" is
// 1.5 and "2,5" is not a number. The default is put back before any ASSERT, which could return
// early and leave German for later tests.
TEST(Import, NumbersDoNotDependOnTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto sets = importText("1.5\t2,5\n", settingsFor(dcTab));
    QLocale::setDefault(saved);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].Columns[0].value(0), 1.5);
    EXPECT_FALSE(sets[0].Columns[1].isNumber(0));
}

// ImportText takes text that is already decoded, appends sets to the list and returns a summary of
// the sets and rows it added.
TEST(Import, ClipboardText) {
    QList<TPlotData> sets;
    // No line end at all: the text still makes a data set.
    ImportSummary sum = ImportText(QStringLiteral("1 2"), settingsFor(dcSpace), sets, {});
    EXPECT_EQ(sum.dataSets, 1);
    EXPECT_EQ(sum.rows, 1);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(columnsOf(sets[0]), (QList<QStringList>{{"1"}, {"2"}}));
    // Text that comes from no file leaves FileName empty.
    EXPECT_TRUE(sets[0].FileName.isEmpty());

    // The last line after a table delimiter belongs to a table of its own.
    sum = ImportText(QStringLiteral("\uFEFF1\r\n2\r\nEND_OF_TABLE\r\n3"), settingsFor(dcTab), sets,
                     {});
    // The leading U+FEFF is dropped, CRLF ends lines, and naming continues after the set from the
    // first call, so the first new set is "Plot Data 2".
    EXPECT_EQ(sum.dataSets, 2);
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[1].Name, QStringLiteral("Plot Data 2"));
    EXPECT_EQ(columnsOf(sets[1]), (QList<QStringList>{{"1", "2"}}));
    EXPECT_EQ(columnsOf(sets[2]), (QList<QStringList>{{"3"}}));
}

// Importing into a target fills that one set instead of appending: every table of the file goes
// into it, one after another, old cells are replaced, and column Name and Symbol and the set's
// XColumn stay. The four-field line adds a fourth column and pads earlier rows of the new columns
// with empty cells.
TEST(Import, IntoATargetSet) {
    TPlotData target;
    target.Columns = {TDataArray(), TDataArray(), TDataArray()};
    target.Columns[0].setCells({"old", "old"});
    target.Columns[1].Name = QStringLiteral("kept style");
    target.Columns[1].Symbol = 4;
    target.Columns[1].setCells({"old"});
    target.XColumn = 1;

    // The file lives in a temporary directory that is removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("batch.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\t2\n3\t4\nEND_OF_TABLE\n5\t6\t7\t8\n");
    f.close();

    // The result holds either a summary or an error; rows counts 3 over both tables, the end line
    // excluded.
    const auto result = ImportFileInto(path, settingsFor(dcTab), target, {});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().rows, 3);
    EXPECT_EQ(columnsOf(target),
              (QList<QStringList>{{"1", "3", "5"}, {"2", "4", "6"}, {"", "", "7"}, {"", "", "8"}}));
    EXPECT_EQ(target.Columns[1].Symbol, 4);
    EXPECT_EQ(target.Columns[1].Name, QStringLiteral("kept style"));
    EXPECT_EQ(target.XColumn, 1);
    EXPECT_EQ(target.FileName, path);
}

// A missing path and a directory both fail and leave the list with its one set; the message for a
// missing file names the path.
TEST(Import, FileErrors) {
    QList<TPlotData> sets(1);
    const auto missing =
        ImportFile(QStringLiteral("/nonexistent/dir/data.txt"), settingsFor(dcTab), sets, {});
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().text.contains(QStringLiteral("/nonexistent/dir/data.txt")));
    EXPECT_EQ(sets.size(), 1);

    QTemporaryDir dir;
    const auto folder = ImportFile(dir.path(), settingsFor(dcTab), sets, {});
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(sets.size(), 1);

    const QString path = dir.filePath(QStringLiteral("two.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\t2\nEND_OF_TABLE\n3\n");
    f.close();
    // With one set already present the two tables become sets 2 and 3 of the list, so the last is
    // "Plot Data 3".
    const auto ok = ImportFile(path, settingsFor(dcTab), sets, {});
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.value().dataSets, 2);
    ASSERT_EQ(sets.size(), 3);
    EXPECT_EQ(sets[2].Name, QStringLiteral("Plot Data 3"));
}

// 100,000 CRLF lines go through ImportFile, which reads the file in blocks. QByteArray::number
// writes six significant digits by default, so every i * 0.5 below 50000 (largest 49999.5) is
// written exactly and exact equality holds; every 997th row is checked.
TEST(Import, LargeFileStreamedInBlocks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray all;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        all += QByteArray::number(i) + ',' + QByteArray::number(i * 0.5) + "\r\n";
    f.write(all);
    f.close();
    QList<TPlotData> sets;
    const auto result = ImportFile(path, settingsFor(dcComma), sets, {});
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(sets.size(), 1);
    ASSERT_EQ(sets[0].Columns.size(), 2);
    const SeriesPoints p = sets[0].GetPoints(1);
    ASSERT_EQ(p.count(), n);
    for (int i = 0; i < n; i += 997) {
        EXPECT_EQ(p.X[i], i);
        EXPECT_EQ(p.Y[i], i * 0.5);
    }
}

// decodeFileText reads valid UTF-8 as UTF-8, falls back to Windows-1252 and drops a leading UTF-8
// byte-order mark; encodeFileText gives single bytes for "café €" but UTF-8 for "α".
// splitTextLines ends lines at CRLF, CR or LF, keeps an empty line between two LFs and adds no
// empty line after a final line end.
TEST(TextEncoding, StoredFileText) {
    EXPECT_EQ(decodeFileText("caf\xC3\xA9"), QStringLiteral("café"));
    EXPECT_EQ(decodeFileText("caf\xE9 \x80"), QStringLiteral("café €"));
    EXPECT_EQ(decodeFileText("\xEF\xBB\xBFx"), QStringLiteral("x"));
    EXPECT_EQ(encodeFileText(QStringLiteral("café €")), QByteArray("caf\xE9 \x80"));
    EXPECT_EQ(encodeFileText(QStringLiteral("α")), QByteArray("\xCE\xB1"));
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\nb\rc\n\nd")),
              (QStringList{"a", "b", "c", "", "d"}));
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\n")), QStringList{"a"});
}

TEST(Import, LargeTablesIntoATargetKeepEveryNumber) {
    // Two tables of 70,000 rows: the second continues the target's partly filled chunks,
    // and full chunks have their numbers parsed beside the reader.
    QByteArray text;
    const int n = 70000;
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < n; ++i)
            text += QByteArray::number(t * n + i) + '\t' +
                    QByteArray::number((t * n + i) * 0.25, 'f', 2) + '\n';
        text += "END_OF_TABLE\n";
    }
    TPlotData target;
    {
        // The reader writes into the target only, is fed 100,000-byte slices that cut lines in the
        // middle, and is never finish()ed; the checks run after it is destroyed at the end of this
        // block.
        DelimitedReader r(settingsFor(dcTab), {}, nullptr, &target, QString());
        for (qsizetype i = 0; i < text.size(); i += 100000)
            r.feed(QByteArrayView(text).sliced(i, std::min<qsizetype>(100000, text.size() - i)));
    }
    ASSERT_EQ(target.Columns.size(), 2);
    // Both tables land back to back in the one target: 140,000 rows.
    ASSERT_EQ(target.rowCount(), 2 * n);
    for (int i = 0; i < 2 * n; ++i) {
        ASSERT_EQ(target.Columns[0].value(i), i);
        ASSERT_EQ(target.Columns[1].value(i), i * 0.25);
    }
}

// The work of an import grows with the file: a table delimiter line costs no more than a
// line of cells, however many tables there were before it.
TEST(Import, WorkGrowsWithTheFile) {
    struct Case {
        const char* name;
        QByteArray text;
        bool intoTarget;
        qsizetype rows;
        double last; // the number in the last row's second cell
    };
    const int n = 3000;
    // The repeated text starts with an end line, which opens no empty set, so n one-row tables
    // give exactly n rows or n sets.
    const Case cases[] = {
        {"many one-row tables into a target", QByteArray("END_OF_TABLE\n1\t2\n").repeated(n), true,
         n, 2},
        {"many one-row tables as new sets", QByteArray("END_OF_TABLE\n1\t2\n").repeated(n), false,
         n, 2},
        {"one table of many rows into a target", QByteArray("1\t2\n").repeated(n), true, n, 2},
        {"tables of two rows into a target", QByteArray("1\t2\n3\t4\nEND_OF_TABLE\n").repeated(n),
         true, 2 * n, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<TPlotData> sets;
        TPlotData target;
        // The target's old cell in column 0 must be replaced, not pushed down: rowCount ends equal
        // to the rows read.
        target.Columns = {TDataArray(), TDataArray()};
        target.Columns[0].setCells({"old"});
        // Exactly one of the list and the target is given; the other is null.
        DelimitedReader r(settingsFor(dcTab), {}, c.intoTarget ? nullptr : &sets,
                          c.intoTarget ? &target : nullptr, QString());
        r.feed(c.text);
        r.finish();
        EXPECT_EQ(r.rows(), c.rows);
        // Every row gives two cells; each is written once.
        EXPECT_LE(r.cellsWritten(), 2 * c.rows);
        if (c.intoTarget) {
            EXPECT_EQ(target.rowCount(), c.rows);
            EXPECT_EQ(target.Columns[1].value(c.rows - 1), c.last);
        } else {
            ASSERT_EQ(sets.size(), c.rows);
            EXPECT_EQ(sets.last().Columns[1].value(0), c.last);
        }
    }
}

namespace {

// Builds one line of the given number of "1" fields joined by commas plus LF: wideLine(3) is
// "1,1,1\n", 2 * fields bytes.
QByteArray wideLine(int fields) {
    QByteArray line;
    line.reserve(2 * fields);
    for (int i = 0; i < fields; ++i)
        line += i == 0 ? "1" : ",1";
    return line + '\n';
}

// Writes the mark for the chosen order, then each QString code unit as two bytes; a character
// outside the BMP comes out as its surrogate pair. For "A" little-endian gives 0x41 then 0x00.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        const char hi = static_cast<char>(c.unicode() >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

} // namespace

// Text the reader cannot take whole is refused with a message, whichever way it comes (a
// file into new sets, a file into a given set, clipboard text), and nothing changes.
TEST(Import, RefusedTextChangesNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString says;
    };
    // Cutting off the two-byte mark leaves little-endian UTF-16 whose high bytes are zero for
    // these ASCII characters, so it is refused as NUL bytes.
    QByteArray utf16WithoutMark = utf16(QStringLiteral("1,2\n3,4\n"), true).sliced(2);
    // The NUL case passes a length so the bytes after the embedded zero are kept. The last case
    // would pad each of the 200 empty lines to 16,000 empty cells.
    const Case cases[] = {
        {"a line of more than the most columns", wideLine(kMostColumns + 1),
         QStringLiteral("more than 16384 columns")},
        {"the wide line in a later table", "1,2\n3,4\nEND_OF_TABLE\n" + wideLine(kMostColumns + 1),
         QStringLiteral("more than 16384 columns")},
        {"a NUL byte", QByteArray("1,2\n3,\0004\n", 10), QStringLiteral("NUL bytes")},
        {"UTF-16 without a byte-order mark", utf16WithoutMark, QStringLiteral("NUL bytes")},
        {"UTF-16 with a NUL character", utf16(QStringLiteral("1,2\n3,") + QChar(0) + "4\n", false),
         QStringLiteral("NUL bytes")},
        {"short lines under a very wide one", wideLine(16000) + QByteArray(200, '\n'),
         QStringLiteral("far more empty cells")},
    };
    // One path is reused; Truncate removes the previous case's bytes.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("refused.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const ImportSettings s = settingsFor(dcComma);

        QList<TPlotData> sets(1);
        sets[0].Name = QStringLiteral("there before");
        // A copy taken before the import lets the whole list be compared afterwards.
        const QList<TPlotData> setsBefore = sets;
        const auto asNew = ImportFile(path, s, sets, {});
        ASSERT_FALSE(asNew.ok());
        EXPECT_TRUE(asNew.error().text.contains(c.says)) << asNew.error().text.toStdString();
        EXPECT_TRUE(asNew.error().text.contains(path));
        EXPECT_EQ(sets, setsBefore);

        TPlotData target;
        target.Columns = {TDataArray(), TDataArray()};
        target.Columns[0].setCells({"old", "7"});
        target.Delimiter1 = QStringLiteral(";");
        // Delimiter1 ";" differs from what comma settings would store, so any partial store into
        // the target would show in the comparison.
        const TPlotData targetBefore = target;
        const auto into = ImportFileInto(path, s, target, {});
        ASSERT_FALSE(into.ok());
        EXPECT_TRUE(into.error().text.contains(c.says));
        EXPECT_EQ(target, targetBefore);
        EXPECT_EQ(target.Columns[0].cells(), (QStringList{"old", "7"}));

        // Only texts that can reach ImportText as a QString go this way: bytes without a zero
        // through fromUtf8, and the big-endian UTF-16 case rebuilt as a QString holding a NUL
        // character.
        if (!c.bytes.contains('\0') || c.bytes.startsWith("\xFE\xFF")) {
            const QString text = c.bytes.startsWith("\xFE\xFF")
                                     ? QStringLiteral("1,2\n3,") + QChar(0) + "4\n"
                                     : QString::fromUtf8(c.bytes);
            const ImportSummary pasted = ImportText(text, s, sets, {});
            // ImportText reports a refusal in the summary's optional field rather than as an error
            // result, and adds no set.
            ASSERT_TRUE(pasted.refusal.has_value());
            EXPECT_TRUE(pasted.refusal->text.contains(c.says));
            EXPECT_EQ(pasted.dataSets, 0);
            EXPECT_EQ(sets, setsBefore);
        }
    }
}

TEST(Import, SizeLimits) {
    QTemporaryDir dir;
    // A file larger than the limit is refused before a byte of it is read (the file is
    // sparse: it takes no room on the disk).
    const QString huge = dir.filePath(QStringLiteral("huge.txt"));
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte past kMostImportBytes is enough for the size check to refuse.
    ASSERT_TRUE(f.resize(kMostImportBytes + 1));
    f.close();
    QList<TPlotData> sets;
    const auto r = ImportFile(huge, settingsFor(dcTab), sets, {});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text.contains(QStringLiteral("larger than 1024 MB")))
        << r.error().text.toStdString();
    EXPECT_TRUE(sets.isEmpty());

    // A stream stops at its limit: what comes after is not read, and what came before is
    // undone.
    DelimitedReader reader(settingsFor(dcTab), {}, &sets, nullptr, QStringLiteral("s.txt"));
    // With a limit of 100 bytes the first 51-byte block fits; the second brings the total to 102
    // and sets the refusal. The third feed is ignored, and the three sets from the first block are
    // removed, so dataSets() ends at 0.
    reader.setMostBytes(100);
    const QByteArray block = QByteArray("1\t2\nEND_OF_TABLE\n").repeated(3); // 51 bytes
    reader.feed(block);
    EXPECT_FALSE(reader.refusal().has_value());
    reader.feed(block);
    ASSERT_TRUE(reader.refusal().has_value());
    EXPECT_TRUE(reader.refusal()->text.contains(QStringLiteral("larger than")));
    reader.feed(block);
    reader.finish();
    EXPECT_TRUE(sets.isEmpty());
    EXPECT_EQ(reader.dataSets(), 0);
}

// One line of short fields reserves room in proportion to its length, and the most columns
// a data set holds are still taken.
TEST(Import, AWideLineReservesLittle) {
    // Exactly kMostColumns fields is accepted; one more is refused above. The line is 2 *
    // kMostColumns bytes, so the bound allows at most 24 reserved bytes per column.
    const QByteArray line = wideLine(kMostColumns);
    QList<TPlotData> sets;
    DelimitedReader r(settingsFor(dcComma), {}, &sets, nullptr, QString());
    r.feed(line);
    EXPECT_LE(r.reservedBytes(), 12 * line.size());
    r.finish();
    ASSERT_FALSE(r.refusal().has_value());
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].Columns.size(), kMostColumns);
    EXPECT_EQ(sets[0].Columns.last().value(0), 1.0);
}

// UTF-16 with a byte-order mark, either order, reads as the same text in UTF-8 would, in
// blocks of any size (a block may end inside the mark or inside a character).
TEST(Import, Utf16WithAByteOrderMark) {
    // The text holds a character outside the BMP, CRLF line ends and an end line, so two sets
    // result. With blocks of 3, the first block holds the two-byte mark and only half of "x".
    const QString text = QStringLiteral("x\t\u00B5m \U0001D465\r\n1\t2.5\r\nEND_OF_TABLE\r\n3\t4");
    for (bool le : {true, false}) {
        const QByteArray bytes = utf16(text, le);
        for (int block : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(std::string(le ? "LE" : "BE") + " / block " + std::to_string(block));
            const auto sets = importText(bytes, settingsFor(dcTab), block);
            ASSERT_EQ(sets.size(), 2);
            EXPECT_EQ(
                columnsOf(sets[0]),
                (QList<QStringList>{{"x", "1"}, {QStringLiteral("\u00B5m \U0001D465"), "2.5"}}));
            EXPECT_EQ(sets[0].Columns[1].value(1), 2.5);
            EXPECT_EQ(columnsOf(sets[1]), (QList<QStringList>{{"3"}, {"4"}}));
        }
    }
    // Fewer bytes than a mark are text.
    const auto one = importText("\xFF", settingsFor(dcTab));
    // The single byte is not valid UTF-8, so it decodes as Windows-1252, giving U+00FF as one
    // cell.
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(columnsOf(one[0]), (QList<QStringList>{{QStringLiteral("\u00FF")}}));
}
