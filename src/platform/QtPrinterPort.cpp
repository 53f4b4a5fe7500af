/*
 * Wraps the system's default printer as a QPrinter and measures its device geometry in dots. The
 * port keeps a QPrinter only when one is usable; otherwise the built-in virtual printer answers
 * for name and geometry. The free printerGeometry functions measure the paper and the printable
 * area of a page layout at the printer's resolution. They use either the layout as it stands or a
 * turned copy of it.
 */
#include "platform/QtPrinterPort.h"

#include "base/Rounding.h"

#include <QPrinterInfo>

namespace corvix {

QtPrinterPort::QtPrinterPort()
    : QtPrinterPort(qEnvironmentVariable("CORVIX_VIRTUAL_PRINTER") == QLatin1String("1")
                        ? QPrinterInfo()
                        : QPrinterInfo::defaultPrinter()) {}

QtPrinterPort::QtPrinterPort(const QPrinterInfo& info) {
    if (info.isNull())
        return;
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // An invalid printer is dropped, so isVirtual reports true and the virtual printer answers.
    if (!printer_->isValid())
        printer_.reset();
}

QString QtPrinterPort::name() const {
    return printer_ ? printer_->printerName() : virtual_.name();
}

PrinterGeometry QtPrinterPort::geometry(Orientation o) const {
    return printer_ ? printerGeometry(*printer_, o) : virtual_.geometry(o);
}

QPageLayout::Orientation qtOrientation(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

namespace {

// The geometry of `layout` on a device of `printer`'s resolution.
PrinterGeometry geometryOf(const QPrinter& printer, const QPageLayout& layout) {
    PrinterGeometry g;
    g.dpiX = printer.logicalDpiX();
    g.dpiY = printer.logicalDpiY();
    const QRectF paper = layout.fullRectPixels(printer.resolution());
    const QRectF page = layout.paintRectPixels(printer.resolution());
    g.paper = paper.size().toSize();
    // The offsets are the printable area's distance from the paper corner, rounded to whole dots.
    g.offsetX = roundEven(page.left() - paper.left());
    g.offsetY = roundEven(page.top() - paper.top());
    g.printable = page.size().toSize();
    return g;
}

} // namespace

PrinterGeometry printerGeometry(const QPrinter& printer) {
    return geometryOf(printer, printer.pageLayout());
}

PrinterGeometry printerGeometry(const QPrinter& printer, Orientation o) {
    // Only a copy of the layout is turned, so the printer keeps its own orientation.
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(qtOrientation(o));
    return geometryOf(printer, layout);
}

} // namespace corvix
