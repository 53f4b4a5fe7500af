#pragma once
// Every message and fixed text of the application layer (commands over the session), in one
// place.
#include <QString>

namespace corvix::texts {

// A command that ran out of memory: said at the command's boundary, the document as it was.
inline QString outOfMemory() {
    return QStringLiteral(
        "There is not enough memory to finish this command. It was stopped, and the document "
        "is as it was before it.");
}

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

// File > Open, Save, Merge and the file history.
inline QString documentOpenFilter() {
    return QStringLiteral("Corvix File (*.vtm);;Corvix Backup (*.~tm);;All files (*)");
}
inline QString documentSaveFilter() {
    return QStringLiteral("Corvix File (*.vtm);;All files (*)");
}
inline QString saveChangesQuestion(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Save the changes to the untitled document?")
                          : QStringLiteral("Save the changes to %1?").arg(name);
}
inline QString notFound(const QString& path) {
    return path + QStringLiteral(" not found.");
}

// File > Batch.
inline QString batchFilesTitle() {
    return QStringLiteral("Select Files");
}
inline QString batchFilesFilter() {
    return QStringLiteral("All Files (*)");
}
inline QString batchMetafileQuestion() {
    return QStringLiteral("Do you want to save Metafile for each plot");
}
inline QString batchNeedsDataSet() {
    return QStringLiteral("The batch fills the document's first plot data set, and this "
                          "document has none: insert or import a data set first.");
}

// Data > Get Marrick Data.
inline QString handOverNoMarker() {
    return QStringLiteral("The clipboard does not have Corvix data in it.");
}
inline QString handOverReplaceQuestion() {
    return QStringLiteral("Do you want to replace the current data set.");
}
inline QString handOverDeleteExtraQuestion() {
    return QStringLiteral("There are more data tables in Corvix than in the Marrick data, do "
                          "you want to delete the additional ones.");
}
// The status bar after a hand-over: "2 data sets taken from the hand-over."
inline QString handOverStatus(int tables) {
    return (tables == 1 ? QStringLiteral("1 data set")
                        : QStringLiteral("%1 data sets").arg(tables)) +
           QStringLiteral(" taken from the hand-over.");
}

// Page output: export, the clipboard picture and the command line's export.
inline QString noAreaToCopy() {
    return QStringLiteral("No area to copy.");
}
inline QString noAreaToExport() {
    return QStringLiteral("The page has no area to export: its clipboard page properties "
                          "leave an empty area.");
}
inline QString noSuchPage(int page) {
    return QStringLiteral("The document has no page %1.").arg(page + 1);
}
inline QString noPagesToExport() {
    return QStringLiteral("No pages to export.");
}
inline QString pictureTooLarge(int width, int height) {
    return QStringLiteral("The picture would be %1 × %2 pixels, too large to make.")
        .arg(width)
        .arg(height);
}
inline QString unknownExportFormat(const QString& path) {
    return QStringLiteral("%1: the file name must end in .pdf, .svg, .png or .emf.").arg(path);
}
inline QString onePageFormat(const QString& path) {
    return QStringLiteral("%1: an SVG, PNG or EMF file holds one page; choose one page, or "
                          "write a PDF file for several.")
        .arg(path);
}
inline QString badExportDpi(int dpi) {
    return QStringLiteral("%1 dots per inch is out of range: a PNG is made at 10 to 1200 dots "
                          "per inch.")
        .arg(dpi);
}
inline QString pdfWriterFailed() {
    return QStringLiteral("The PDF writer could not start.");
}
inline QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("Cannot write %1: %2").arg(path, why);
}

// File > Export Enhanced Metafile and Export Pages.
inline QString exportMetafileTitle() {
    return QStringLiteral("Export Enhanced Metafile");
}
inline QString metafileFilter() {
    return QStringLiteral("Enhanced Metafile (*.emf);;All files (*)");
}
inline QString exportPagesTitle() {
    return QStringLiteral("Export Pages");
}
inline QString fileWritten(const QString& nativePath) {
    return QStringLiteral("Written %1").arg(nativePath);
}

// Format > Line Type > Restore Defaults... and Format > Line Styles...
inline QString restoreLineTypesQuestion() {
    return QStringLiteral("This will restore all defaults for the set line types (e.g. border "
                          "lines, axes lines, grid lines etc.)\rDo you want to continue ?");
}
inline QString dotNotBelowDash() {
    return QStringLiteral("Dot length must be less than dash length.");
}
inline QString spaceAboveDash() {
    return QStringLiteral("Space length must be less than or equal to dash length.");
}
inline QString negativeLineStyleLength() {
    return QStringLiteral("Lengths must not be negative.");
}

} // namespace corvix::texts
