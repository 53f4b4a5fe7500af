#pragma once
// Printing pages of the document through Qt's print support, with every page drawn by the
// page renderer's printer path and each page in its own orientation within one job.
#include "base/Outcome.h"
#include "model/Document.h"
#include "platform/QtPrinterPort.h" // printerGeometry
#include "ports/Ports.h"
#include <QList>
#include <optional>

class QPrinter;

namespace corvix {

// Turns an open print job to portrait (0) or landscape (1) for the pages that follow; the
// caller starts the next device page afterwards.
void NewOrientation(QPrinter& printer, int orientation);

// Makes `printer` the virtual printer as a PDF file: its paper, margins and resolution, so
// that a job printed to the file looks as the page view shows it.
void configureAsVirtualPrinter(QPrinter& printer, const PrinterGeometry& portrait);

// Prints `pages` (indices into the document's pages, in order) as one job on `printer`,
// each on a device page of its own orientation. The printer is left at the orientation of
// the last page. An error when the job cannot start or a page cannot be begun.
std::optional<Error> printPages(const Document& doc, const QList<int>& pages, QPrinter& printer);

} // namespace corvix
