/*
 * Turns and lays out the printer and prints chosen document pages as one Qt print job.
 * NewOrientation turns the printer before a device page begins. configureAsVirtualPrinter turns a
 * device geometry given in dots into a PDF page size and margins in millimetres. printPages opens
 * one painter on the printer, then for each document page turns it if needed, starts a device
 * page, reads the geometry again and lets paintPage draw into the printable area.
 */
#include "platform/Printing.h"

#include "app/PageOutput.h"
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace corvix {

namespace texts {
inline QString printJobFailed() {
    return QStringLiteral("The print job could not start.");
}
inline QString printPageFailed() {
    return QStringLiteral("error");
}
} // namespace texts

void NewOrientation(QPrinter& printer, int orientation) {
    printer.setPageOrientation(qtOrientation(pageOrientation(orientation)));
}

void configureAsVirtualPrinter(QPrinter& printer, const PrinterGeometry& portrait) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(portrait.dpiX);
    printer.setFullPage(false);
    // Dots become millimetres at the horizontal resolution: at 600 dpi a paper width of 4960 dots
    // gives 4960 × 25.4 / 600 ≈ 210 mm.
    const double mmPerDot = 25.4 / portrait.dpiX;
    // ExactMatch keeps the computed size instead of letting Qt snap it to a nearby standard paper
    // size.
    const QPageSize size(
        QSizeF(portrait.paper.width() * mmPerDot, portrait.paper.height() * mmPerDot),
        QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const double left = portrait.offsetX * mmPerDot;
    const double top = portrait.offsetY * mmPerDot;
    // The right and bottom margins are what is left of the paper beyond the offset and the
    // printable area, e.g. 4960 − 100 − 4760 = 100 dots.
    const double right =
        (portrait.paper.width() - portrait.offsetX - portrait.printable.width()) * mmPerDot;
    const double bottom =
        (portrait.paper.height() - portrait.offsetY - portrait.printable.height()) * mmPerDot;
    printer.setPageLayout(QPageLayout(
        size, QPageLayout::Portrait, QMarginsF(left, top, right, bottom), QPageLayout::Millimeter));
}

std::optional<Error> printPages(const Document& doc, const QList<int>& pages, QPrinter& printer) {
    // An empty list prints nothing and starts no job.
    if (pages.isEmpty())
        return std::nullopt;
    const auto orientationOf = [&](int page) { return int(doc.pages().at(page).Orientation); };
    // The first page's orientation is set before painter.begin, because begin starts the first
    // device page.
    NewOrientation(printer, orientationOf(pages.first()));
    QPainter painter;
    if (!painter.begin(&printer))
        return makeError(texts::printJobFailed());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int page = pages.at(i);
        if (i > 0) {
            // The orientation of the next device page is set before it is begun.
            if (orientationOf(page) != orientationOf(pages.at(i - 1)))
                NewOrientation(printer, orientationOf(page));
            if (!printer.newPage()) {
                // The painter is ended before returning, so the job is closed even when a page
                // fails.
                painter.end();
                return makeError(texts::printPageFailed());
            }
        }
        // The geometry is read for each page after any turn, so a landscape page gets landscape
        // sizes and offsets.
        const PrinterGeometry g = printerGeometry(printer);
        // The painter's origin is the printable area's corner, as the printer path expects.
        painter.save();
        // save and restore keep one page's painter state, such as transforms, from carrying over
        // into the next page.
        paintPage(doc, page, g, g.offsetX, g.offsetY, painter, QRect(QPoint(0, 0), g.printable));
        painter.restore();
    }
    if (!painter.end())
        return makeError(texts::printJobFailed());
    return std::nullopt;
}

} // namespace corvix
