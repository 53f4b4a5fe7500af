#include "platform/Printing.h"

#include "app/PageOutput.h"
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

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
    const double mmPerDot = 25.4 / portrait.dpiX;
    const QPageSize size(
        QSizeF(portrait.paper.width() * mmPerDot, portrait.paper.height() * mmPerDot),
        QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const double left = portrait.offsetX * mmPerDot;
    const double top = portrait.offsetY * mmPerDot;
    const double right =
        (portrait.paper.width() - portrait.offsetX - portrait.printable.width()) * mmPerDot;
    const double bottom =
        (portrait.paper.height() - portrait.offsetY - portrait.printable.height()) * mmPerDot;
    printer.setPageLayout(QPageLayout(
        size, QPageLayout::Portrait, QMarginsF(left, top, right, bottom), QPageLayout::Millimeter));
}

std::optional<Error> printPages(const Document& doc, const QList<int>& pages, QPrinter& printer) {
    if (pages.isEmpty())
        return std::nullopt;
    const auto orientationOf = [&](int page) { return int(doc.pages().at(page).Orientation); };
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
                painter.end();
                return makeError(texts::printPageFailed());
            }
        }
        const PrinterGeometry g = printerGeometry(printer);
        // The painter's origin is the printable area's corner, as the printer path expects.
        painter.save();
        paintPage(doc, page, g, g.offsetX, g.offsetY, painter, QRect(QPoint(0, 0), g.printable));
        painter.restore();
    }
    if (!painter.end())
        return makeError(texts::printJobFailed());
    return std::nullopt;
}

QList<int> pagesToPrint(PrintChoice choice, int from, int to, int currentPage, int pageCount) {
    QList<int> out;
    if (pageCount <= 0)
        return out;
    switch (choice) {
    case PrintChoice::All:
        for (int i = 0; i < pageCount; ++i)
            out << i;
        break;
    case PrintChoice::Selection:
    case PrintChoice::CurrentPage:
        out << std::clamp(currentPage, 0, pageCount - 1);
        break;
    case PrintChoice::Range: {
        // A range of 0..0 is Qt's "no range chosen": all pages.
        const int first = from <= 0 ? 1 : from;
        const int last = to <= 0 ? pageCount : std::min(to, pageCount);
        for (int i = first; i <= last; ++i)
            out << i - 1;
        break;
    }
    }
    return out;
}

} // namespace corvix
