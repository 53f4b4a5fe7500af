/*
 * Holds a column's cells in a list of chunks. Each chunk stores up to CellChunk::kCapacity cells
 * as UTF-8 text alongside a number. Row r lives in chunk r >> kShift at slot r & (kCapacity - 1),
 * and every chunk but the last is full, so the shift and the mask together locate any row. Reads
 * go through const chunk pointers and writes through writableChunk. Inserts, removals and whole
 * replacements rebuild the column through ColumnBuilder. The style helpers copy and compare every
 * field except the cells.
 */
#include "data/TDataArray.h"

#include "data/ColumnBuilder.h"
#include <utility>

namespace corvix {

// Copies the fit results (FitCoefficients, Order, FitError) along with the drawing style; the
// cells are never copied.
void TDataArray::CopyStyle(const TDataArray& src, bool withPlots, bool withIdentity) {
    Symbol = src.Symbol;
    FillSymbol = src.FillSymbol;
    Fit = src.Fit;
    Extents = src.Extents;
    Size = src.Size;
    LinePen = src.LinePen;
    SymbolPen = src.SymbolPen;
    LabelLinePen = src.LabelLinePen;
    FillColor = src.FillColor;
    FillAreaColor = src.FillAreaColor;
    FillArea = src.FillArea;
    SymbolColor = src.SymbolColor;
    Position = src.Position;
    LabelOffset = src.LabelOffset;
    ArrowSize = src.ArrowSize;
    VectorScale = src.VectorScale;
    RGBVector = src.RGBVector;
    FitCoefficients = src.FitCoefficients;
    Order = src.Order;
    FitError = src.FitError;
    Ind = src.Ind;
    Transparent = src.Transparent;
    DefaultFont = src.DefaultFont;
    Font = src.Font;
    if (withIdentity) {
        Role = src.Role;
        Name = src.Name;
        UseDataSetName = src.UseDataSetName;
        FirstRow = src.FirstRow;
        InLegend = src.InLegend;
    }
    if (withPlots)
        Plots = src.Plots;
}

bool TDataArray::IsInPlot(int page, int plot) const {
    for (const TPlotRef& r : Plots)
        if (r.Page == page && r.Plot == plot)
            return true;
    return false;
}

bool TDataArray::IsOnPage(int page) const {
    for (const TPlotRef& r : Plots)
        if (r.Page == page)
            return true;
    return false;
}

void TDataArray::TakeNameFromFirstRow() {
    // On an empty column, cell(0) is an empty string, so Name becomes empty.
    if (FirstRow)
        Name = cell(0);
}

// With 65536 rows per chunk, row 70000 is in chunk 1 at slot 4464; a row out of range gives an
// empty view.
std::string_view TDataArray::cellUtf8(qsizetype row) const {
    if (row < 0 || row >= count_)
        return {};
    return chunks_.at(static_cast<int>(row >> CellChunk::kShift))
        ->cellText(row & (CellChunk::kCapacity - 1));
}

QString TDataArray::cell(qsizetype row) const {
    const std::string_view t = cellUtf8(row);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

double TDataArray::value(qsizetype row) const {
    if (row < 0 || row >= count_)
        return kNotANumber;
    return chunks_.at(static_cast<int>(row >> CellChunk::kShift))
        ->values.at(row & (CellChunk::kCapacity - 1));
}

CellChunk& TDataArray::writableChunk(int c) {
    // Goes through the pointer's non-const data(), the path every write in this class takes.
    return *chunks_[c].data();
}

void TDataArray::appendInPlace(std::string_view utf8, double value) {
    // A new chunk is started only when there is none or the last one is full. This keeps earlier
    // chunks full, which the row arithmetic relies on.
    if (chunks_.isEmpty() || chunks_.constLast()->size() == CellChunk::kCapacity)
        chunks_.append(CellChunkPtr(new CellChunk));
    writableChunk(static_cast<int>(chunks_.size() - 1)).append(utf8, value);
    ++count_;
}

void TDataArray::setCell(qsizetype row, const QString& text) {
    // The UTF-8 buffer is held in a local so that the view stays valid through the call.
    const QByteArray utf8 = text.toUtf8();
    setCellUtf8(row, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void TDataArray::setCellUtf8(qsizetype row, std::string_view utf8) {
    // Negative rows are ignored.
    if (row < 0)
        return;
    // Pads with empty, non-numeric cells. For example, with 3 cells and row 5, rows 3 and 4 are
    // added empty and then row 5 gets the text. The cell's number comes from cellValue.
    if (row >= count_) {
        while (count_ < row)
            appendInPlace({}, kNotANumber);
        appendInPlace(utf8, cellValue(utf8));
        return;
    }
    writableChunk(static_cast<int>(row >> CellChunk::kShift))
        .replace(row & (CellChunk::kCapacity - 1), utf8, cellValue(utf8));
}

void TDataArray::appendCell(const QString& text) {
    setCell(count_, text);
}

void TDataArray::clearCells() {
    chunks_.clear();
    count_ = 0;
}

void TDataArray::resizeCells(qsizetype n) {
    if (n < 0)
        n = 0;
    if (n == count_)
        return;
    if (n > count_) {
        while (count_ < n)
            appendInPlace({}, kNotANumber);
        return;
    }
    // A ceiling division. For n = 70000, keepChunks is 2 and inLast is 70000 - 65536 = 4464; for n
    // = 65536, keepChunks is 1 and inLast is 65536, so no truncation happens.
    const qsizetype keepChunks = (n + CellChunk::kCapacity - 1) >> CellChunk::kShift;
    chunks_.resize(keepChunks);
    if (keepChunks > 0) {
        const qsizetype inLast = n - ((keepChunks - 1) << CellChunk::kShift);
        if (chunks_.constLast()->size() > inLast)
            writableChunk(static_cast<int>(keepChunks - 1)).truncate(inLast);
    }
    count_ = n;
}

void TDataArray::insertCells(qsizetype row, qsizetype count) {
    if (row < 0 || count <= 0)
        return;
    // Rebuilds the column as prefix, empty cells, then the old rest; the rest is added only when
    // `row` lies inside the column.
    ColumnBuilder b;
    b.appendFrom(*this, 0, row);
    b.appendEmpty(count);
    if (row < count_)
        b.appendFrom(*this, row, count_ - row);
    b.finishInto(*this);
}

void TDataArray::removeCells(qsizetype row, qsizetype count) {
    if (row < 0 || count <= 0 || row >= count_)
        return;
    // The count is clamped to the rows that exist from `row` onward.
    if (count > count_ - row)
        count = count_ - row;
    ColumnBuilder b;
    b.appendFrom(*this, 0, row);
    b.appendFrom(*this, row + count, count_ - row - count);
    b.finishInto(*this);
}

QStringList TDataArray::cells() const {
    QStringList out;
    out.reserve(count_);
    for (qsizetype r = 0; r < count_; ++r)
        out.append(cell(r));
    return out;
}

void TDataArray::setCells(const QStringList& texts) {
    // The whole column is replaced by the given texts.
    ColumnBuilder b;
    for (const QString& t : texts)
        b.append(t);
    b.finishInto(*this);
}

bool TDataArray::sharesCellsWith(const TDataArray& other) const {
    // Compares storage identity, not content: two columns with equal cells built separately give
    // false.
    if (count_ != other.count_ || chunks_.size() != other.chunks_.size())
        return false;
    for (qsizetype c = 0; c < chunks_.size(); ++c)
        if (chunks_.at(c).constData() != other.chunks_.at(c).constData())
            return false;
    return true;
}

// Includes the fit results but leaves out Role, Name, UseDataSetName, FirstRow, InLegend, Plots
// and the cells.
bool sameStyle(const TDataArray& a, const TDataArray& b) {
    return a.Symbol == b.Symbol && a.FillSymbol == b.FillSymbol && a.Fit == b.Fit &&
           a.Extents == b.Extents && a.Size == b.Size && a.LinePen == b.LinePen &&
           a.SymbolPen == b.SymbolPen && a.LabelLinePen == b.LabelLinePen &&
           a.FillColor == b.FillColor && a.FillAreaColor == b.FillAreaColor &&
           a.FillArea == b.FillArea && a.SymbolColor == b.SymbolColor && a.Position == b.Position &&
           a.LabelOffset == b.LabelOffset && a.ArrowSize == b.ArrowSize &&
           a.VectorScale == b.VectorScale && a.RGBVector == b.RGBVector &&
           a.FitCoefficients == b.FitCoefficients && a.Order == b.Order &&
           a.FitError == b.FitError && a.Ind == b.Ind && a.Transparent == b.Transparent &&
           a.DefaultFont == b.DefaultFont && a.Font == b.Font;
}

bool operator==(const TDataArray& a, const TDataArray& b) {
    if (!sameStyle(a, b) || a.Role != b.Role || a.Name != b.Name ||
        a.UseDataSetName != b.UseDataSetName || a.FirstRow != b.FirstRow ||
        a.InLegend != b.InLegend || a.Plots != b.Plots || a.cellCount() != b.cellCount())
        return false;
    // Shared storage lets equality skip the cell-by-cell comparison.
    if (a.sharesCellsWith(b))
        return true;
    // Cells are compared as UTF-8 bytes.
    for (qsizetype r = 0; r < a.cellCount(); ++r)
        if (a.cellUtf8(r) != b.cellUtf8(r))
            return false;
    return true;
}

} // namespace corvix
