#pragma once
// One column of a data set: its cell texts and, when the column is a data series, the whole
// style it is drawn with. A value: copying shares the cells until one side writes them.
#include "base/TPlotRef.h"
#include "base/Types.h"
#include "data/CellChunk.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string_view>

namespace corvix {

class ColumnBuilder;

enum ColumnRole : int {
    roleNone = 0,
    roleSeries = 1,
    roleLabels = 2,
    roleXVector = 3,
    roleYVector = 4,
};

constexpr int kSymbolKinds = 18; // "none" .. "anchor"
constexpr int kFitKinds = 9;     // "None" .. "Logarithmic"
constexpr int kLabelPositions = 9;
constexpr int kFitCoefficientCount = 10;

class TDataArray {
  public:
    int Role = roleNone;
    QString Name;
    int Symbol = 0;
    bool FillSymbol = false;
    int Fit = 0;
    bool Extents = false;
    double Size = 1.5; // mm
    TPen LinePen{2, clBlack, psSolid};
    TPen SymbolPen{2, clBlack, psSolid};
    TPen LabelLinePen{1, clBlack, psSolid};
    bool SymbolColor = true;
    TColor FillColor = 0;
    bool InLegend = true;
    bool FirstRow = true;
    bool UseDataSetName = false;
    TColor FillAreaColor = 0xFFFFFF;
    bool FillArea = false;
    int Position = 5;
    double LabelOffset = 3.0; // mm
    double ArrowSize = 1.0;   // mm
    double VectorScale = 1.0;
    TFont Font;
    bool DefaultFont = true;
    // Coefficient k (1..10) of the last least-squares fit is FitCoefficients[k - 1].
    std::array<double, kFitCoefficientCount> FitCoefficients{};
    int Order = 1;
    int FitError = 0;
    bool Ind = true;
    QList<TPlotRef> Plots;
    bool Transparent = true;
    bool RGBVector = false;

    // Style fields from `src`; with `withIdentity` also Role, Name, UseDataSetName, FirstRow
    // and InLegend; with `withPlots` the plot references become copies of src's.
    void CopyStyle(const TDataArray& src, bool withPlots, bool withIdentity);

    bool IsInPlot(int page, int plot) const;
    bool IsOnPage(int page) const;
    // With FirstRow set, Name becomes the text of cell 0.
    void TakeNameFromFirstRow();

    // --- cells; a row beyond the end reads as an empty, non-numeric cell ---
    qsizetype cellCount() const { return count_; }
    QString cell(qsizetype row) const;
    // The UTF-8 text of a cell; valid until this column is next written or destroyed.
    std::string_view cellUtf8(qsizetype row) const;
    // The number the cell reads as, NaN when it is not a number.
    double value(qsizetype row) const;
    bool isNumber(qsizetype row) const { return !std::isnan(value(row)); }

    // Single edits; writing past the end first pads with empty cells.
    void setCell(qsizetype row, const QString& text);
    void setCellUtf8(qsizetype row, std::string_view utf8);
    void appendCell(const QString& text);
    void clearCells();
    void resizeCells(qsizetype n); // truncates or pads with empty cells
    void insertCells(qsizetype row, qsizetype count);
    void removeCells(qsizetype row, qsizetype count);

    QStringList cells() const;
    void setCells(const QStringList& texts);

    // Chunk-wise read access for fast readers (points, fits): chunk c holds the rows
    // [c * 65536, c * 65536 + chunkSize(c)).
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    qsizetype chunkSize(int c) const { return chunks_.at(c)->size(); }
    const double* chunkValues(int c) const { return chunks_.at(c)->values.constData(); }

    // True when both hold the very same cell storage (nothing copied yet).
    bool sharesCellsWith(const TDataArray& other) const;

  private:
    friend class ColumnBuilder;
    QList<CellChunkPtr> chunks_;
    qsizetype count_ = 0;

    CellChunk& writableChunk(int c);
    void appendInPlace(std::string_view utf8, double value);
};

bool operator==(const TDataArray& a, const TDataArray& b);

// The style fields of two columns (everything but cells, identity and plots) are equal.
bool sameStyle(const TDataArray& a, const TDataArray& b);

} // namespace corvix
