#pragma once
// The output commands of the File and Edit menus: the metafile export, the export of pages,
// the clipboard copies and the area they take, printing and the printer setup. They reach the
// platform through ports only (files, clipboard, printer, print dialogs); the window wires them
// to its menus and shows the status text they return. Errors go to the prompter.
#include "app/PageOutput.h"
#include "app/Session.h"
#include "ports/Ports.h"
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace corvix {

// The page's clipboard-page properties as the dialog edits them.
struct PageCopyExtents {
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0; // mm
    bool L = false, T = false, R = true, B = true;
    bool Rotate = false;
    bool PageExtents = false;
    static PageCopyExtents of(const TPlotPage& page);
    void storeInto(TPlotPage& page) const;
    friend bool operator==(const PageCopyExtents&, const PageCopyExtents&) = default;
};

// What the clipboard-page-properties dialog's picture shows, all in millimetres from the
// paper's top-left corner.
struct PageCopyPicture {
    QSizeF paper;     // the physical page
    QRectF printable; // the printer's printable area
    QRectF objects;   // the page's objects together (empty when it has none)
};

// What the export dialog asks: the file format, which pages a PDF takes, a PNG's resolution.
struct ExportChoice {
    enum Format { Pdf = 0, Svg = 1, Png = 2, Emf = 3 };
    int format = Pdf;
    bool allPages = false; // PDF only; the other formats hold the current page
    int dpi = 150;         // PNG only
    // The file dialog's filter and the extension of the chosen format.
    QString filter() const;
    QString extension() const;
    friend bool operator==(const ExportChoice&, const ExportChoice&) = default;
};

// The pages a print dialog's choice stands for: all, the current one (also the selection),
// or a range from..to counted from 1 and cut to the document.
enum class PrintChoice { All, Selection, CurrentPage, Range };
struct PrintRequest {
    PrintChoice choice = PrintChoice::All;
    int from = 0, to = 0; // the range, counted from 1; 0..0 is no range chosen
};
QList<int> listPagesToPrint(const PrintRequest& request, int currentPage, int pageCount);

// The print dialog, the printer setup dialog and the print job, on the platform's printer.
class PrintPort {
  public:
    virtual ~PrintPort() = default;
    // The print dialog over pages 1..pageCount, opened on the page shown (the printer turned
    // to `shown`); without a printer the job goes to the PDF file `pdfFile`. Nothing when
    // cancelled.
    virtual std::optional<PrintRequest> choosePages(int pageCount, Orientation shown,
                                                    const QString& pdfFile) = 0;
    // Prints `pages` (indices, in order) of `doc` as one job on the printer the dialog set up,
    // each page in its own orientation. An error when the job or a page cannot start.
    virtual std::optional<Error> print(const Document& doc, const QList<int>& pages) = 0;
    // The printer setup dialog opened on `shown`; the orientation chosen, nothing when
    // cancelled.
    virtual std::optional<Orientation> setUp(Orientation shown) = 0;
};

// Runs long work under the platform's busy sign (the wait cursor).
using BusyRunner = std::function<void(const std::function<void()>&)>;

// What the output commands need besides the session.
struct OutputPorts {
    Session& session;
    Prompter& prompter;
    FileDialogPort& files;
    ClipboardPort& clipboard;
    BusyRunner busy = {}; // empty: the work runs as it is
};

using ExportDialogHook = std::function<std::optional<ExportChoice>(int pageCount)>;
using PageCopyDialogHook = std::function<std::optional<PageCopyExtents>(
    const PageCopyExtents& values, const PageCopyPicture& picture)>;

// Where a print job goes when there is no printer: a PDF named after the document beside it,
// or Corvix.pdf in the home folder for an untitled one.
QString namePrintFile(const Document& doc);
// The dialog's picture of page `page`: its paper, the printable area and its objects.
PageCopyPicture measurePageCopyPicture(const Session& session, int page);

// Writes the current page's metafile (its clipboard-page area) to `path`.
Outcome<void> writePageMetafile(const Session& session, const QString& path);

// The current page as an enhanced metafile file (its clipboard-page area); the file name is
// asked for, ".emf" added when it has no extension. The status text, empty when nothing was
// written.
QString SaveMetafile1Click(OutputPorts& c);
// The export dialog, then the file name (the format's extension added when it has none), then
// the current page or all pages written. The status text, empty when nothing was written.
QString ExportPages1Click(OutputPorts& c, const ExportDialogHook& dialog);
// The current page's pictures on the clipboard.
void CopytoClipboard1Click(OutputPorts& c);
// Every page as one PDF for programs that take documents, beside the first page's pictures
// for those that take one picture.
void CopyAllPagestoClipboardClick(OutputPorts& c);
// The clipboard-page-properties dialog on the current page; changed values are stored (an
// undoable edit), unchanged ones leave the document as it was.
void PageCopyExtents1Click(OutputPorts& c, const PageCopyDialogHook& dialog);
// The print dialog, then the chosen pages printed as one job.
void Print1Click(OutputPorts& c, PrintPort& print);
// The printer setup dialog; the orientation chosen becomes the current page's (not an undoable
// change). True when it was set, so that the window shows the whole page again.
bool PrinterSetup1Click(OutputPorts& c, PrintPort& print);

} // namespace corvix
