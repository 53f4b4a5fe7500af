#pragma once
// The platform side of the ports: message boxes and the system's printer.
#include "app/Ports.h"
#include <QPrinter>
#include <memory>

class QPrinterInfo;
class QWidget;

namespace corvix {

class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}
    void error(const QString& text, int helpTopic = 0) override;
    void warning(const QString& text, int helpTopic = 0) override;
    void information(const QString& text, int helpTopic = 0) override;
    Button confirm(const QString& text, Buttons buttons, int helpTopic = 0) override;

  private:
    QWidget* parent_;
};

// The system's default printer, or the built-in virtual printer when there is none (or when
// the tests ask for it with CORVIX_VIRTUAL_PRINTER=1), so that the program always starts.
class QtPrinterPort : public PrinterPort {
  public:
    QtPrinterPort();
    // That printer, or the virtual printer when it is null or not usable.
    explicit QtPrinterPort(const QPrinterInfo& info);
    QString name() const override;
    bool isVirtual() const override { return !printer_; }
    void setOrientation(Orientation o) override;
    Orientation orientation() const override;
    PrinterGeometry geometry() const override;
    QPrinter* qprinter() const { return printer_.get(); }

  private:
    std::unique_ptr<QPrinter> printer_;
    VirtualPrinter virtual_;
};

// The device geometry of `printer` at its present orientation.
PrinterGeometry printerGeometry(const QPrinter& printer);

} // namespace corvix
