/*
 * Implements the print port with Qt's print and page setup dialogs. choosePages runs a print
 * dialog and turns its range into a PrintRequest. print hands the chosen pages to printPages.
 * setUp runs the page setup dialog and reports the orientation picked. All three reach a printer
 * through target, which returns the system printer behind the window's printer port when there is
 * one. Otherwise it builds a high-resolution PDF job laid out as the virtual printer and keeps it
 * in virtualJob_. Because print reuses virtualJob_ when it is set, the PDF file name chosen in
 * choosePages carries over to the print call.
 */
#include "ui/main/QtPrintPort.h"

#include "platform/Printing.h"
#include "platform/QtPrinterPort.h"
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace corvix {

QtPrintPort::QtPrintPort(const PrinterPort& printer, QWidget* parent)
    : printer_(printer), parent_(parent) {}

QtPrintPort::~QtPrintPort() = default;

QPrinter& QtPrintPort::target() {
    // Only a QtPrinterPort can yield a QPrinter. Any other port type, or a QtPrinterPort whose
    // qprinter() is null, falls through to the virtual job.
    const auto* port = dynamic_cast<const QtPrinterPort*>(&printer_);
    if (QPrinter* system = port ? port->qprinter() : nullptr)
        return *system;
    // Each call without a system printer replaces virtualJob_ with a fresh job, so anything a
    // dialog set on the previous job is dropped.
    virtualJob_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    configureAsVirtualPrinter(*virtualJob_, printer_.geometry(Orientation::Portrait));
    return *virtualJob_;
}

std::optional<PrintRequest> QtPrintPort::choosePages(int pageCount, Orientation shown,
                                                     const QString& pdfFile) {
    QPrinter& printer = target();
    // Only the virtual PDF job gets the output file name; a system printer keeps its own
    // destination.
    if (&printer == virtualJob_.get())
        printer.setOutputFileName(pdfFile);
    // The dialog opens on the page shown; the job turns the printer for each page.
    NewOrientation(printer, int(shown));
    QPrintDialog dialog(&printer, parent_);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, pageCount);
    dialog.setFromTo(1, pageCount);
    dialog.setPrintRange(QAbstractPrintDialog::Selection); // the page shown
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintRequest r;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
        r.choice = PrintChoice::Selection;
        break;
    case QAbstractPrintDialog::CurrentPage:
        r.choice = PrintChoice::CurrentPage;
        break;
    case QAbstractPrintDialog::PageRange:
        r.choice = PrintChoice::Range;
        break;
    // Any other range, such as all pages, leaves r.choice at PrintRequest's default.
    default:
        break;
    }
    // The dialog writes the range back into the printer, within the 1..pageCount bounds set above.
    r.from = printer.fromPage();
    r.to = printer.toPage();
    return r;
}

std::optional<Error> QtPrintPort::print(const Document& doc, const QList<int>& pages) {
    // The printer the dialog set up: the system's, or the PDF job it chose.
    QPrinter& printer = virtualJob_ ? *virtualJob_ : target();
    return printPages(doc, pages, printer);
}

std::optional<Orientation> QtPrintPort::setUp(Orientation shown) {
    // The virtual printer's paper is fixed; its orientation is what can be set.
    QPrinter& printer = target();
    NewOrientation(printer, int(shown));
    QPageSetupDialog dialog(&printer, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Any orientation other than landscape is reported as portrait.
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                        : Orientation::Portrait;
}

} // namespace corvix
