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
    if (!printer_->isValid())
        printer_.reset();
}

QString QtPrinterPort::name() const {
    return printer_ ? printer_->printerName() : virtual_.name();
}

void QtPrinterPort::setOrientation(Orientation o) {
    if (printer_)
        printer_->setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    else
        virtual_.setOrientation(o);
}

Orientation QtPrinterPort::orientation() const {
    if (printer_)
        return printer_->pageLayout().orientation() == QPageLayout::Landscape
                   ? Orientation::Landscape
                   : Orientation::Portrait;
    return virtual_.orientation();
}

PrinterGeometry QtPrinterPort::geometry() const {
    return printer_ ? printerGeometry(*printer_) : virtual_.geometry();
}

PrinterGeometry printerGeometry(const QPrinter& printer) {
    PrinterGeometry g;
    g.dpiX = printer.logicalDpiX();
    g.dpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    g.paper = paper.size().toSize();
    g.offsetX = roundEven(page.left() - paper.left());
    g.offsetY = roundEven(page.top() - paper.top());
    g.printable = page.size().toSize();
    return g;
}

} // namespace corvix
