#pragma once
// Every message, dialog caption and shared fixed text of the window layer, in one place.
#include <QString>

namespace corvix::texts {

// The caption of the program's message boxes.
inline QString messageBoxTitle() {
    return QStringLiteral("Corvix");
}

// The status bar at start: the printer the pages are laid out for.
inline QString virtualPrinterStatus(int dpi) {
    return QStringLiteral("No printer installed: pages are laid out for the virtual printer "
                          "(A4, %1 dpi).")
        .arg(dpi);
}
inline QString printerStatus(const QString& name) {
    return QStringLiteral("Printer: %1").arg(name);
}
// The status bar after Paste with nothing to paste.
inline QString nothingToPaste() {
    return QStringLiteral("The clipboard holds no text to paste.");
}

// The dialogs' captions.
inline QString textPropertiesCaption() {
    return QStringLiteral("Text Properties");
}
inline QString shapePropertiesCaption() {
    return QStringLiteral("Shape Properties");
}
inline QString imagePropertiesCaption() {
    return QStringLiteral("Image Properties");
}
inline QString pageCopyExtentsCaption() {
    return QStringLiteral("Clipboard Page Properties");
}
inline QString snapSetupCaption() {
    return QStringLiteral("Snap Setup");
}
inline QString pageNameCaption() {
    return QStringLiteral("Page Name");
}
inline QString titleCaption() {
    return QStringLiteral("CORVIX");
}
// The title window's label: the program's version and the document format it writes.
inline QString titleVersion(int fileVersion) {
    return QStringLiteral("Version - 18.07.07 - FV") + QString::number(fileVersion);
}
inline QString selectListCaption() {
    return QStringLiteral("Select");
}
inline QString exportPagesCaption() {
    return QStringLiteral("Export Pages");
}
inline QString importFormatCaption() {
    return QStringLiteral("Import Data Format");
}
inline QString formulaCaption() {
    return QStringLiteral("Formula Y=");
}
inline QString fontCaption() {
    return QStringLiteral("Font");
}

// The first entry of a dialog's "Associate with" list: the page itself.
inline QString associateWithPage() {
    return QStringLiteral("Page");
}

// Text Properties > Text From Data...
inline QString clearTextQuestion() {
    return QStringLiteral("This will clear current text, continue ?");
}
inline QString selectPlotDataCaption() {
    return QStringLiteral("Select Plot Data");
}

// Clipboard Page Properties > OK with set edges that make no area.
inline QString xMaxNotAboveXMin() {
    return QStringLiteral("x max must be greater than x min.");
}
inline QString yMaxNotAboveYMin() {
    return QStringLiteral("y max must be greater than y min.");
}

// Format > Line Type and Format > Line Styles.
inline QString linePropertiesCaption() {
    return QStringLiteral("Line Properties");
}
inline QString lineStylesCaption() {
    return QStringLiteral("Line Styles");
}

} // namespace corvix::texts
