/*
 * Gives new columns their default style, either a template entry by position or a palette colour.
 * It also reads a data set for drawing. GetPoints pairs a series column with the X column row by
 * row and drops rows where either value is not a number; optionally it also collects vector
 * components and labels. The series lookups find columns by role and the label or vector columns
 * by their position next to a series. rowCount and evenColumns bring every column to the same
 * length.
 */
#include "data/TPlotData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvix {

namespace {

constexpr std::array<TColor, 17> kPalette{
    0x570097, 0x000000, 0x800000, 0x000080, 0x800080, 0x808000, 0x808080, 0xFF0000, 0x0000FF,
    0xFF00FF, 0x008000, 0x808080, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x008080, 0xC0C0C0,
};

} // namespace

// Negative i counts as 0. Indices 0 to 15 map to entries 1 to 16. For i = 16, k = 17 is reduced to
// 1. For i = 31, k = 32 is reduced to 0.
TColor paletteColor(int i) {
    if (i < 0)
        i = 0;
    int k = i + 1;
    if (k >= 17)
        k -= 16 * (k / 16);
    return kPalette[static_cast<size_t>(k)];
}

void ApplyDefaultStyle(TDataArray& column, int i, const SeriesTemplateList& templates) {
    // A template entry supplies the style only, without plots or identity; otherwise only the line
    // colour differs from the defaults.
    if (i >= 0 && i < templates.size())
        column.CopyStyle(templates.at(i), false, false);
    else
        column.LinePen.Color = paletteColor(i);
}

TDataArray defaultColumn(int i, const SeriesTemplateList& templates) {
    TDataArray c;
    ApplyDefaultStyle(c, i, templates);
    return c;
}

SeriesPoints TPlotData::GetPoints(int series, int xVector, int yVector, bool wantLabels) const {
    SeriesPoints p;
    GetPoints(p, series, xVector, yVector, wantLabels);
    // Shrinks the buffers when most of the room is unused. For example, 1000 rows with 10 kept
    // points leaves capacity 1000, which is above 2 * 10 + 64 = 84. Labels are not shrunk.
    if (p.X.capacity() > 2 * p.X.size() + 64) {
        p.X.squeeze();
        p.Y.squeeze();
        p.XComponents.squeeze();
        p.YComponents.squeeze();
    }
    return p;
}

void TPlotData::GetPoints(SeriesPoints& p, int series, int xVector, int yVector,
                          bool wantLabels) const {
    // Resizing keeps the buffers' room, so a caller that reads the same series again
    // writes into memory it already has.
    p.XComponents.resize(0);
    p.YComponents.resize(0);
    p.Labels.clear();
    // An invalid series or X column gives no rows.
    const qsizetype rows =
        series < 0 || series >= Columns.size() || XColumn < 0 || XColumn >= Columns.size()
            ? 0
            // Rows past the end of the X column have no number there: they give no point.
            : std::min(Columns.at(series).cellCount(), Columns.at(XColumn).cellCount());
    if (rows == 0) {
        p.X.resize(0);
        p.Y.resize(0);
        return;
    }
    const TDataArray& ys = Columns.at(series);
    const TDataArray& xs = Columns.at(XColumn);

    const TDataArray* xv =
        xVector >= 0 && xVector < Columns.size() ? &Columns.at(xVector) : nullptr;
    const TDataArray* yv =
        yVector >= 0 && yVector < Columns.size() ? &Columns.at(yVector) : nullptr;
    // Labels come from the column directly left of the series, whatever its role; series 0 gets
    // empty labels.
    const TDataArray* labels = wantLabels && series > 0 ? &Columns.at(series - 1) : nullptr;

    p.X.resize(rows);
    p.Y.resize(rows);
    double* outX = p.X.data();
    double* outY = p.Y.data();
    qsizetype n = 0;

    // Used only when no vectors and no labels are asked for.
    if (!xv && !yv && !wantLabels) {
        // The common case, chunk by chunk over the cached numbers, without branches.
        const int chunks = ys.chunkCount();
        for (int c = 0; c < chunks; ++c) {
            const qsizetype base = static_cast<qsizetype>(c) << CellChunk::kShift;
            if (base >= rows)
                break;
            // A chunk contributes only the rows that both columns and `rows` cover.
            const qsizetype len = std::min({ys.chunkSize(c), xs.chunkSize(c), rows - base});
            const double* xc = xs.chunkValues(c);
            const double* yc = ys.chunkValues(c);
            for (qsizetype k = 0; k < len; ++k) {
                const double x = xc[k];
                const double y = yc[k];
                outX[n] = x;
                outY[n] = y;
                // Every pair is written, but n advances only when both values are numbers, so a
                // rejected pair is overwritten by the next one. For example, rows (1,2), (NaN,3),
                // (4,5) leave n = 2 with X = [1,4].
                n += static_cast<qsizetype>(!std::isnan(x) & !std::isnan(y));
            }
        }
    } else {
        if (xv)
            p.XComponents.resize(rows);
        if (yv)
            p.YComponents.resize(rows);
        for (qsizetype r = 0; r < rows; ++r) {
            const double x = xs.value(r);
            const double y = ys.value(r);
            if (std::isnan(x) || std::isnan(y))
                continue;
            outX[n] = x;
            outY[n] = y;
            if (xv) {
                const double u = xv->value(r);
                // A component that is not a number becomes 0 rather than dropping the point.
                p.XComponents[n] = std::isnan(u) ? 0.0 : u;
            }
            if (yv) {
                const double v = yv->value(r);
                p.YComponents[n] = std::isnan(v) ? 0.0 : v;
            }
            // A label is added only for kept rows, so Labels stays parallel to X and Y.
            if (wantLabels)
                p.Labels.append(labels ? labels->cell(r) : QString());
            ++n;
        }
        // The component buffers were sized to all rows; here they are cut down to the kept points.
        if (xv)
            p.XComponents.resize(n);
        if (yv)
            p.YComponents.resize(n);
    }
    p.X.resize(n);
    p.Y.resize(n);
}

// Returns the column of the k-th series counting from 0; k is decremented only on series columns,
// and the count goes by role alone.
int TPlotData::SeriesIndex(int k) const {
    if (k < 0)
        return -1;
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns.at(i).Role == roleSeries && k-- == 0)
            return i;
    return -1;
}

int TPlotData::SeriesCount() const {
    int n = 0;
    for (const TDataArray& c : Columns)
        n += c.Role == roleSeries ? 1 : 0;
    return n;
}

bool TPlotData::isSeries(int column) const {
    return column >= 0 && column < Columns.size() && column != XColumn &&
           Columns.at(column).Role == roleSeries;
}

// Only the column immediately to the left counts, and never the X column.
int TPlotData::labelColumnFor(int series) const {
    const int left = series - 1;
    if (left < 0 || left >= Columns.size() || left == XColumn)
        return -1;
    return Columns.at(left).Role == roleLabels ? left : -1;
}

int TPlotData::xVectorColumnFor(int series) const {
    int found = -1;
    // Checks the next two columns; when both have the role, the farther one wins.
    for (int d = 1; d <= 2; ++d) {
        const int j = series + d;
        if (series >= 0 && j < Columns.size() && Columns.at(j).Role == roleXVector)
            found = j;
    }
    return found;
}

int TPlotData::yVectorColumnFor(int series) const {
    int found = -1;
    for (int d = 1; d <= 2; ++d) {
        const int j = series + d;
        if (series >= 0 && j < Columns.size() && Columns.at(j).Role == roleYVector)
            found = j;
    }
    return found;
}

// The length of the longest column, 0 when there are none.
qsizetype TPlotData::rowCount() const {
    qsizetype n = 0;
    for (const TDataArray& c : Columns)
        n = std::max(n, c.cellCount());
    return n;
}

TDataArray& TPlotData::addColumn(const SeriesTemplateList& templates) {
    // The new column's position is its index for both the template and the palette.
    Columns.append(defaultColumn(static_cast<int>(Columns.size()), templates));
    return Columns.last();
}

// Pads every shorter column with empty cells up to the longest length.
void TPlotData::evenColumns() {
    const qsizetype n = rowCount();
    for (qsizetype i = 0; i < Columns.size(); ++i)
        if (Columns.at(i).cellCount() < n)
            Columns[i].resizeCells(n);
}

} // namespace corvix
