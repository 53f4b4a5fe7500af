#include "ui/main/QtPorts.h"

#include "base/Rounding.h"

#include <QMessageBox>
#include <QPrinterInfo>

namespace corvix {

namespace {

const QString kTitle = QStringLiteral("Corvix");

} // namespace

void QtPrompter::error(const QString& text, int) {
    QMessageBox::critical(parent_, kTitle, messageText(text));
}

void QtPrompter::warning(const QString& text, int) {
    QMessageBox::warning(parent_, kTitle, messageText(text));
}

void QtPrompter::information(const QString& text, int) {
    QMessageBox::information(parent_, kTitle, messageText(text));
}

Button QtPrompter::confirm(const QString& text, Buttons buttons, int) {
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesCancel:
        set = QMessageBox::Yes | QMessageBox::Cancel;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::AbortRetryIgnore:
        set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    }
    switch (QMessageBox::question(parent_, kTitle, messageText(text), set)) {
    case QMessageBox::Ok:
        return Button::Ok;
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    case QMessageBox::Abort:
        return Button::Abort;
    case QMessageBox::Retry:
        return Button::Retry;
    case QMessageBox::Ignore:
        return Button::Ignore;
    default:
        return Button::Cancel;
    }
}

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
