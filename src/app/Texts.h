#pragma once
// Every message and fixed text of the application layer (commands over the session), in one
// place.
#include <QString>

namespace corvix::texts {

// File > Import Data: the file dialog.
inline QString importDialogTitle() {
    return QStringLiteral("Import");
}
inline QString importDataFilter() {
    return QStringLiteral("Data Files (*.txt *.dat *.csv);;All Files (*)");
}

// Edit > Paste with text on the system clipboard.
inline QString pasteTextAsDataQuestion() {
    return QStringLiteral("There is text in the clipboard, do you wish to paste as data ?");
}

// The data window's formula command.
inline QString replaceColumnWithFormulaQuestion() {
    return QStringLiteral(
        "Are you sure you want to replace the selected column series with the formula result ?");
}

inline QString noSuchDataSet(int index) {
    return QStringLiteral("The document has no data set %1.").arg(index + 1);
}

// The status bar after an import or a paste: "2 data sets and 1200 rows read."
inline QString dataReadStatus(int dataSets, qsizetype rows) {
    const QString sets =
        dataSets == 1 ? QStringLiteral("1 data set") : QStringLiteral("%1 data sets").arg(dataSets);
    const QString lines = rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
    return sets + QStringLiteral(" and ") + lines + QStringLiteral(" read.");
}

} // namespace corvix::texts
