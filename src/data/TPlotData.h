#pragma once
// A data set: a table of columns, one of them the X column, with the import settings that
// produced it. Series are the columns whose role is data series.
#include "data/TDataArray.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace corvix {

// The most columns a data set takes from outside (an import, a paste, a hand-over, a
// template): as many as the data window shows.
inline constexpr int kMostColumns = 16384;

// The default template: style entries that new columns take by position.
using SeriesTemplateList = QList<TDataArray>;

// The points of one series. XComponents / YComponents hold one value per point when a
// vector column was given (0 where its cell is not a number) and are empty otherwise.
struct SeriesPoints {
    QList<double> X;
    QList<double> Y;
    QList<double> XComponents;
    QList<double> YComponents;
    QStringList Labels; // filled only when labels are wanted
    qsizetype count() const { return X.size(); }
};

class TPlotData {
  public:
    QList<TDataArray> Columns;
    int XColumn = 0;
    QString Name;
    QString FileName;
    QString Delimiter1 = QStringLiteral("\t");
    QString Delimiter2 = QStringLiteral(" ");
    int Rows = 0;
    int From = 0;
    int To = 0;
    int ColumnMode = 0;
    bool Visible = true;

    // Walks the rows of the series column; a row gives a point when its X cell and its
    // series cell are both numbers. Labels come from the column left of the series, the
    // vector components from the given columns (-1 for none).
    SeriesPoints GetPoints(int series, int xVector = -1, int yVector = -1,
                           bool wantLabels = false) const;
    // The same into `out`, reusing the room its lists already have.
    void GetPoints(SeriesPoints& out, int series, int xVector = -1, int yVector = -1,
                   bool wantLabels = false) const;

    // Index of the k-th column (0-based) whose role is data series, or -1.
    int SeriesIndex(int k) const;
    int SeriesCount() const;

    // A series column is drawn when its role is data series and it is not the X column.
    bool isSeries(int column) const;
    // The label column of a series (its left neighbour when that has role Labels and is
    // not the X column), or -1.
    int labelColumnFor(int series) const;
    // The vector columns of a series: among the next two columns to its right, one with
    // role X vector / Y vector (the one at +2 wins over +1); -1 when there is none.
    int xVectorColumnFor(int series) const;
    int yVectorColumnFor(int series) const;

    // Length of the longest column.
    qsizetype rowCount() const;

    // Appends a column in the default style for its position.
    TDataArray& addColumn(const SeriesTemplateList& templates);

    // Pads every column with empty cells up to rowCount().
    void evenColumns();

    friend bool operator==(const TPlotData&, const TPlotData&) = default;
};

// The line colour of the palette for a new column at position i.
TColor paletteColor(int i);

// The default style of a new column at position i: the template entry i when there is one
// (style only), else the standard style with the palette's line colour.
void ApplyDefaultStyle(TDataArray& column, int i, const SeriesTemplateList& templates);
TDataArray defaultColumn(int i, const SeriesTemplateList& templates);

} // namespace corvix
