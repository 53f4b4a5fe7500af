// Columns: defaults, style copies, plot references and the compact cell storage.
#include "data/ColumnBuilder.h"
#include "data/TDataArray.h"
#include <QString>
#include <gtest/gtest.h>
#include <string>

using namespace corvix;

// A fresh column has no cells and fixed style defaults. Template loading and CopyStyle are checked
// against these values.
TEST(TDataArray, Defaults) {
    const TDataArray c;
    EXPECT_EQ(c.Role, roleNone);
    EXPECT_EQ(c.Size, 1.5);
    EXPECT_EQ(c.LinePen, (TPen{2, clBlack, psSolid}));
    EXPECT_EQ(c.SymbolPen, (TPen{2, clBlack, psSolid}));
    EXPECT_EQ(c.LabelLinePen, (TPen{1, clBlack, psSolid}));
    EXPECT_TRUE(c.SymbolColor);
    EXPECT_EQ(c.FillAreaColor, 0xFFFFFFu);
    EXPECT_TRUE(c.InLegend);
    EXPECT_TRUE(c.FirstRow);
    EXPECT_EQ(c.Position, 5);
    EXPECT_EQ(c.LabelOffset, 3.0);
    EXPECT_EQ(c.ArrowSize, 1.0);
    EXPECT_EQ(c.VectorScale, 1.0);
    EXPECT_TRUE(c.DefaultFont);
    EXPECT_EQ(c.Order, 1);
    EXPECT_TRUE(c.Ind);
    EXPECT_TRUE(c.Transparent);
    EXPECT_FALSE(c.RGBVector);
    EXPECT_EQ(c.cellCount(), 0);
}

namespace {

// Style, identity, fit results, plots and cells are all set away from their defaults. The
// CopyStyle checks can then see which fields move and which stay.
TDataArray styled() {
    TDataArray s;
    s.Role = roleSeries;
    s.Name = QStringLiteral("pressure");
    s.Symbol = 7;
    s.FillSymbol = true;
    s.Fit = 4;
    s.Extents = true;
    s.Size = 2.25;
    s.LinePen = {5, 0x0000FF, psDash};
    s.SymbolPen = {3, 0x00FF00, psDot};
    s.LabelLinePen = {0, 0xFF0000, psClear};
    s.SymbolColor = false;
    s.FillColor = 0x123456;
    s.InLegend = false;
    s.FirstRow = false;
    s.UseDataSetName = true;
    s.FillAreaColor = 0x654321;
    s.FillArea = true;
    s.Position = 2;
    s.LabelOffset = 4.5;
    s.ArrowSize = 2.0;
    s.VectorScale = 0.5;
    s.Font = TFont{QStringLiteral("Times New Roman"), fsBold | fsItalic, 14, 0x808080};
    s.DefaultFont = false;
    s.FitCoefficients[0] = 1.25;
    s.FitCoefficients[9] = -3.0;
    s.Order = 3;
    s.FitError = 2;
    s.Ind = false;
    s.Plots = {TPlotRef(0, 1), TPlotRef(2, 0)};
    s.Transparent = false;
    s.RGBVector = true;
    s.setCells({QStringLiteral("a"), QStringLiteral("1")});
    return s;
}

} // namespace

TEST(TDataArray, CopyStyleTakesStyleAndOptionallyIdentityAndPlots) {
    const TDataArray src = styled();

    TDataArray plain;
    plain.setCells({QStringLiteral("kept")});
    // With both flags false, only style is copied. Role, name, UseDataSetName, FirstRow, InLegend,
    // plots and the existing cell all stay.
    plain.CopyStyle(src, false, false);
    EXPECT_TRUE(sameStyle(plain, src));
    EXPECT_EQ(plain.Role, roleNone);
    EXPECT_TRUE(plain.Name.isEmpty());
    EXPECT_FALSE(plain.UseDataSetName);
    EXPECT_TRUE(plain.FirstRow);
    EXPECT_TRUE(plain.InLegend);
    EXPECT_TRUE(plain.Plots.isEmpty());
    EXPECT_EQ(plain.cells(), QStringList{QStringLiteral("kept")});

    TDataArray full;
    // With both flags true, role, name, the legend and first-row flags and the plot references
    // come across too. Cells never do, so the count stays 0.
    full.CopyStyle(src, true, true);
    EXPECT_EQ(full.Role, roleSeries);
    EXPECT_EQ(full.Name, src.Name);
    EXPECT_TRUE(full.UseDataSetName);
    EXPECT_FALSE(full.FirstRow);
    EXPECT_FALSE(full.InLegend);
    EXPECT_EQ(full.Plots, src.Plots);
    EXPECT_EQ(full.cellCount(), 0);

    // Assign is a plain copy: everything, cells included.
    TDataArray copy = src;
    EXPECT_EQ(copy, src);
}

TEST(TDataArray, PlotReferences) {
    TDataArray c;
    // IsOnPage checks the first number of each reference. IsInPlot needs both numbers to match.
    c.Plots = {TPlotRef(0, 0), TPlotRef(1, 2), TPlotRef(2, 0), TPlotRef(3, 1)};
    EXPECT_TRUE(c.IsInPlot(1, 2));
    EXPECT_FALSE(c.IsInPlot(1, 0));
    EXPECT_TRUE(c.IsOnPage(3));
    EXPECT_FALSE(c.IsOnPage(4));
}

TEST(TDataArray, NameFromFirstRow) {
    TDataArray c;
    c.setCells({QStringLiteral("Temperature"), QStringLiteral("1")});
    // The name is taken from cell 0 while FirstRow is set. Once FirstRow is cleared, the call
    // leaves the name as it was.
    c.TakeNameFromFirstRow();
    EXPECT_EQ(c.Name, QStringLiteral("Temperature"));
    EXPECT_FALSE(c.isNumber(0)); // the name row never becomes a point
    c.FirstRow = false;
    c.setCell(0, QStringLiteral("Other"));
    c.TakeNameFromFirstRow();
    EXPECT_EQ(c.Name, QStringLiteral("Temperature"));
}

// Reading past the end, or at a negative index, gives empty text and no number. Writing at index 3
// pads indices 0 to 2 with empty cells.
TEST(TDataArray, CellsBeyondTheEndReadEmpty) {
    TDataArray c;
    EXPECT_EQ(c.cell(5), QString());
    EXPECT_FALSE(c.isNumber(5));
    EXPECT_FALSE(c.isNumber(-1));
    c.setCell(3, QStringLiteral("2.5"));
    EXPECT_EQ(c.cellCount(), 4);
    EXPECT_EQ(c.cells(), (QStringList{QString(), QString(), QString(), QStringLiteral("2.5")}));
    EXPECT_EQ(c.value(3), 2.5);
}

TEST(TDataArray, SingleEditsKeepNumbersInStep) {
    TDataArray c;
    c.setCells({QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("3")});
    c.setCell(1, QStringLiteral("20.5"));
    c.setCell(0, QStringLiteral("abc"));
    c.setCell(2, QString());
    EXPECT_EQ(c.cells(), (QStringList{"abc", "20.5", ""}));
    EXPECT_FALSE(c.isNumber(0));
    EXPECT_EQ(c.value(1), 20.5);
    EXPECT_FALSE(c.isNumber(2));
    // Two empty cells go in at index 1, and everything after them shifts up by two.
    c.insertCells(1, 2);
    EXPECT_EQ(c.cells(), (QStringList{"abc", "", "", "20.5", ""}));
    // Three cells are removed from index 0, leaving "20.5" at index 0 with its number still
    // readable.
    c.removeCells(0, 3);
    EXPECT_EQ(c.cells(), (QStringList{"20.5", ""}));
    EXPECT_EQ(c.value(0), 20.5);
    c.resizeCells(1);
    EXPECT_EQ(c.cellCount(), 1);
    c.clearCells();
    EXPECT_EQ(c.cellCount(), 0);
}

TEST(TDataArray, NonAsciiTextsRoundTrip) {
    TDataArray c;
    const QString texts[] = {QStringLiteral("Größe µm"), QStringLiteral("αβγ"),
                             QStringLiteral("€ 5"), QStringLiteral("日本")};
    for (const QString& t : texts)
        c.appendCell(t);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.cell(i), texts[i]);
}

TEST(TDataArray, ManyChunksLongCellsAndEditsAcrossBoundaries) {
    // n is three full chunks plus 17 cells, so the builder fills four chunks.
    const qsizetype n = 3 * CellChunk::kCapacity + 17;
    ColumnBuilder b;
    for (qsizetype i = 0; i < n; ++i)
        b.append(std::string_view(std::to_string(i)));
    TDataArray c;
    b.finishInto(c);
    ASSERT_EQ(c.cellCount(), n);
    EXPECT_EQ(c.chunkCount(), 4);
    // The checked indices are the first and last cell of chunk 0, the first of chunk 1, one inside
    // chunk 2 and the last cell.
    for (qsizetype i : {qsizetype(0), CellChunk::kCapacity - 1, CellChunk::kCapacity,
                        2 * CellChunk::kCapacity + 5, n - 1})
        EXPECT_EQ(c.value(i), static_cast<double>(i)) << i;

    // A cell longer than a chunk's in-line limit.
    const std::string longText(CellChunk::kInlineLimit + 10, '7');
    c.setCellUtf8(CellChunk::kCapacity + 1, longText);
    EXPECT_EQ(c.cellUtf8(CellChunk::kCapacity + 1), longText);
    // The neighbouring cell is checked after the long text is stored and again after it is
    // replaced. This shows that storing out of line or back in line does not shift other cells.
    EXPECT_TRUE(c.isNumber(CellChunk::kCapacity + 1)); // digits only: a (huge) number
    EXPECT_EQ(c.value(CellChunk::kCapacity + 2), static_cast<double>(CellChunk::kCapacity + 2));
    c.setCell(CellChunk::kCapacity + 1, QStringLiteral("short"));
    EXPECT_EQ(c.cell(CellChunk::kCapacity + 1), QStringLiteral("short"));
    EXPECT_EQ(c.value(CellChunk::kCapacity + 2), static_cast<double>(CellChunk::kCapacity + 2));

    // Removing across a chunk boundary keeps every later cell in place.
    c.removeCells(CellChunk::kCapacity - 2, 4);
    EXPECT_EQ(c.cellCount(), n - 4);
    EXPECT_EQ(c.value(CellChunk::kCapacity - 3), static_cast<double>(CellChunk::kCapacity - 3));
    EXPECT_EQ(c.value(CellChunk::kCapacity - 2), static_cast<double>(CellChunk::kCapacity + 2));
    EXPECT_EQ(c.value(n - 5), static_cast<double>(n - 1));
    // Resizing to kCapacity+1 cells leaves a full first chunk and a second chunk holding one cell.
    c.resizeCells(CellChunk::kCapacity + 1);
    EXPECT_EQ(c.chunkCount(), 2);
    EXPECT_EQ(c.chunkSize(1), 1);
}

// A copied column shares its chunks with the source until one of them is written.
TEST(TDataArray, CopiesShareCellsUntilWritten) {
    ColumnBuilder b;
    for (int i = 0; i < 200000; ++i)
        b.append(std::string_view(std::to_string(i)));
    TDataArray a;
    b.finishInto(a);
    TDataArray copy = a;
    EXPECT_TRUE(copy.sharesCellsWith(a));
    EXPECT_EQ(copy.chunkValues(1), a.chunkValues(1)); // no copy yet

    // Writing cell 70000, which the checks below place in chunk 1, splits the copy from the source
    // and copies only that chunk.
    copy.setCell(70000, QStringLiteral("changed"));
    EXPECT_FALSE(copy.sharesCellsWith(a));
    EXPECT_EQ(a.cell(70000), QStringLiteral("70000"));
    EXPECT_EQ(copy.cell(70000), QStringLiteral("changed"));
    // Only the written chunk was copied.
    EXPECT_EQ(copy.chunkValues(0), a.chunkValues(0));
    EXPECT_NE(copy.chunkValues(1), a.chunkValues(1));
    EXPECT_EQ(copy.chunkValues(2), a.chunkValues(2));

    // A builder continuing a column leaves the original alone.
    ColumnBuilder more(a);
    more.append(std::string_view("extra"));
    TDataArray grown;
    more.finishInto(grown);
    EXPECT_EQ(a.cellCount(), 200000);
    EXPECT_EQ(grown.cellCount(), 200001);
    EXPECT_EQ(grown.cell(200000), QStringLiteral("extra"));
    EXPECT_EQ(grown.chunkValues(0), a.chunkValues(0));
}
