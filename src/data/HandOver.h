#pragma once
// Tables handed over by sibling programs as clipboard text:
//
//   MARRICK_DATA
//   T                      number of tables
//   C                      per table: columns,
//   R                      rows,
//   name                   the data set's name,
//   cell<TAB>cell...       and R rows of TAB-separated cells
//
// Lines end in CR LF, LF or CR; empty lines are skipped everywhere. The reader turns the
// text into tables; ApplyHandOver puts them into a list of data sets. Neither asks or shows
// anything: the command (app/HandOverCommands) does that.
#include "data/TPlotData.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

namespace corvix {

// The first line of every hand-over.
inline constexpr std::string_view kHandOverMarker = "MARRICK_DATA";

struct HandOverTable {
    // C and R were counts. When they were not, nothing else of the table was read and its
    // data set keeps its columns and cells.
    bool countsOk = false;
    int columns = 0;    // C
    qsizetype rows = 0; // rows read: R, as far as there were lines
    QString name;
    // One column per table column; only their cells mean anything (every style field is
    // the default).
    QList<TDataArray> cells;
};

struct HandOverText {
    bool hasMarker = false;
    bool tableCountOk = false; // T was a count
    int tableCount = 0;        // T as the text gives it
    // The tables there were lines for: at most T. A count is trusted only as far as the
    // text goes, so a huge T, C or R in a short text makes nothing big.
    QList<HandOverTable> tables;
    // A table's columns, or its rows filled up to its columns with empty cells, came to far
    // more cells than a text of this size holds: that table was refused (as if its counts
    // were not numbers) and reading stopped there; the tables before it stay.
    bool cutShort = false;
    // Why the text was not taken whole, for the user: a table cut short, one of more than
    // kMostColumns columns (refused and reading stopped in the same way), a text of more than
    // kMostImportBytes or one that needed more memory than there is (then nothing is read
    // beyond the marker: tableCountOk is false). Empty when all was read.
    QString problem;
};

// A count line: a decimal integer from 0 to 2^31 - 1, blanks around it allowed. Anything
// else (signs of negative numbers included) is not a count.
std::optional<int> parseHandOverCount(std::string_view line);

HandOverText ReadHandOver(const QString& text);
HandOverText ReadHandOverUtf8(std::string_view utf8);

struct HandOverApplied {
    int tables = 0; // tables put into data sets (read or not)
    // The "Error in curve fits:" message of every target whose fits failed.
    QStringList fitMessages;
};

// Puts the tables into `sets`: with `replace` the first table goes into data set 0, else
// after the last existing set. A target that does not exist yet is appended empty; it
// takes exactly the table's columns (new ones in the default style for their place) and
// its cells. A table beyond the number of sets there were before (when there was at least
// one) takes the column styles, plot references and X column of the last of them, so that
// it shows in the same plots. Every target's fits are computed again.
HandOverApplied ApplyHandOver(QList<TPlotData>& sets, const HandOverText& text, bool replace,
                              const SeriesTemplateList& templates = {});

// After a replacing hand-over: there are more data sets than the text has tables.
bool hasDataSetsBeyondTables(const QList<TPlotData>& sets, const HandOverText& text);
// Removes data sets from the end until the text's table count remain.
void removeDataSetsBeyondTables(QList<TPlotData>& sets, const HandOverText& text);

} // namespace corvix
