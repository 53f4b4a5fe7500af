#pragma once
// Bulk writer of a column's cells (import, paste, fill, formula, sort, document reader):
// appends cells chunk by chunk, parsing each number once, and hands the result to a
// column in one step.
#include "data/CellChunk.h"
#include <QString>
#include <string_view>

namespace corvix {

class TDataArray;

class ColumnBuilder {
  public:
    ColumnBuilder() = default;
    // Continues after the cells the column already holds (they stay shared until the last,
    // partly filled chunk receives a cell).
    explicit ColumnBuilder(const TDataArray& startFrom);

    void append(std::string_view utf8);               // parses the number
    void append(std::string_view utf8, double value); // the number is already known
    void append(const QString& text);
    void appendEmpty(qsizetype n = 1);
    // Copies cells [from, from + n) of src; rows beyond its end are empty.
    void appendFrom(const TDataArray& src, qsizetype from, qsizetype n);

    qsizetype size() const { return count_; }

    // The column's cells become the built ones; the builder is empty afterwards.
    void finishInto(TDataArray& column);

  private:
    QList<CellChunkPtr> chunks_;
    qsizetype count_ = 0;
    CellChunk* current_ = nullptr; // the last chunk, detached and not full

    CellChunk& openChunk();
};

// The number a cell text reads as, NaN when it is not one.
double cellValue(std::string_view utf8);

} // namespace corvix
