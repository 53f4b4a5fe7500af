#pragma once
// The widgets' side of the print port: Qt's print and page setup dialogs over the system's
// printer, or over a PDF job laid out like the virtual printer when there is none.
#include "app/OutputCommands.h"
#include <QPrinter>
#include <memory>

class QWidget;

namespace corvix {

class QtPrintPort : public PrintPort {
  public:
    // `printer` is the window's printer port: its system printer when it has one.
    QtPrintPort(const PrinterPort& printer, QWidget* parent);
    ~QtPrintPort() override;
    std::optional<PrintRequest> choosePages(int pageCount, Orientation shown,
                                            const QString& pdfFile) override;
    std::optional<Error> print(const Document& doc, const QList<int>& pages) override;
    std::optional<Orientation> setUp(Orientation shown) override;

  private:
    // The system's printer, or a new PDF job laid out like the virtual printer (portrait).
    QPrinter& target();

    const PrinterPort& printer_;
    QWidget* parent_;
    std::unique_ptr<QPrinter> virtualJob_;
};

} // namespace corvix
