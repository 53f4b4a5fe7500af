#pragma once
// The system's printer behind the printer port.
#include "ports/VirtualPrinter.h"
#include <QPrinter>
#include <memory>

class QPrinterInfo;

namespace corvix {

// The system's default printer, or the built-in virtual printer when there is none (or when
// the tests ask for it with CORVIX_VIRTUAL_PRINTER=1), so that the program always starts.
class QtPrinterPort : public PrinterPort {
  public:
    QtPrinterPort();
    // That printer, or the virtual printer when it is null or not usable.
    explicit QtPrinterPort(const QPrinterInfo& info);
    QString name() const override;
    bool isVirtual() const override { return !printer_; }
    PrinterGeometry geometry(Orientation o) const override;
    QPrinter* qprinter() const { return printer_.get(); }

  private:
    std::unique_ptr<QPrinter> printer_;
    VirtualPrinter virtual_;
};

// Qt's name for an orientation.
QPageLayout::Orientation qtOrientation(Orientation o);

// The device geometry of `printer` at its present orientation.
PrinterGeometry printerGeometry(const QPrinter& printer);
// The same with its paper turned to `o`, the printer left as it is.
PrinterGeometry printerGeometry(const QPrinter& printer, Orientation o);

} // namespace corvix
