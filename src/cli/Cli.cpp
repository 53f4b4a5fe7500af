/*
 * Runs the command-line tools: runCli hands the words to runOption, which picks a tool from the
 * first word and returns the exit status, 0 on success, 1 when a document, file or page fails and
 * 2 for a wrong command line. Each tool that opens a document goes through readForCli, which
 * prints the reader's warnings and errors and returns the document only when there was no error.
 * batch and exportPagesCli load it into a Session bound to a printer port before writing. Messages
 * go to err with a "corvix:" prefix and line feeds instead of carriage returns.
 */
#include "cli/Cli.h"

#include "app/BatchCommands.h"
#include "app/PageOutput.h"
#include "app/Session.h"
#include "app/Texts.h"
#include "data/FitReport.h"
#include "io/DocumentFile.h"
#include "io/SafeSave.h"
#include "platform/QtPrinterPort.h"
#include "ports/VirtualPrinter.h"
#include <QPrinterInfo>
#include <memory>
#include <new>

namespace corvix {

namespace {

// Messages are written for message boxes, with "\r" line breaks. On a terminal a carriage
// return sends the cursor back over what was printed, so the tools print line feeds.
QString forTerminal(QString text) {
    // The pair is replaced first; doing the lone carriage return first would turn each "\r\n" into
    // two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

const char* kUsage =
    "Usage: corvix [DOCUMENT] [MARRICK_DATA]\n"
    "       corvix --save-as OUT DOCUMENT\n"
    "       corvix --fit-report DOCUMENT\n"
    "       corvix --export OUT [--page N] [--dpi D] [--printer] DOCUMENT\n"
    "       corvix --batch TEMPLATE [--emf] [--merge-delimiters] DATAFILE...\n"
    "       corvix --help | --version\n"
    "\n"
    "Corvix composes printable pages of scientific and engineering graphs.\n"
    "\n"
    "  DOCUMENT       a Corvix document (.vtm) to open; a path split at its spaces\n"
    "                 is joined again with single spaces\n"
    "  MARRICK_DATA   take the data handed over on the clipboard into the document\n"
    "  --save-as OUT DOCUMENT\n"
    "                 read a document of any version and write it to OUT in the\n"
    "                 current version (the file OUT replaces becomes backup.~tm)\n"
    "  --fit-report DOCUMENT\n"
    "                 print the curve-fit report of every data set of the document\n"
    "  --export OUT [--page N] [--dpi D] [--printer] DOCUMENT\n"
    "                 write pages of the document as they print, in the format OUT's\n"
    "                 extension names: .pdf (every page, or page N), .svg, .png or .emf\n"
    "                 (one page: N, 1 by default); a PNG is made at D dots per inch\n"
    "                 (10 to 1200, 150 by default); pages are laid out on the virtual\n"
    "                 printer (A4, 600 dpi), or with --printer on the system's default\n"
    "                 printer when there is one\n"
    "  --batch TEMPLATE [--emf] [--merge-delimiters] DATAFILE...\n"
    "                 fill the template's first data set from each data file (read with\n"
    "                 the set's stored import settings; --merge-delimiters takes runs of\n"
    "                 delimiters as one) and write DATAFILE's name with .vtm beside it;\n"
    "                 with --emf also its current page as DATAFILE's name with .emf\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

// Reads a document for a command-line tool; an error (or a refused newer version) is
// reported and nothing is done with what was read.
std::optional<Document> readForCli(const QString& path, QTextStream& err) {
    DocumentRead read = ReadDocument(path);
    if (read.error) {
        err << "corvix: " << path << ": " << forTerminal(read.error->text) << "\n";
        return std::nullopt;
    }
    // Warnings do not stop the tool: the document is still returned.
    for (const Error& w : read.warnings)
        err << "corvix: " << path << ": " << forTerminal(w.text) << "\n";
    return std::move(read.doc);
}

int usageError(const QString& opt, QTextStream& err) {
    err << "corvix: " << opt << ": wrong number of arguments\n"
        << "Try 'corvix --help'.\n";
    // Status 2 marks a wrong command line, as in runOption and exportPagesCli.
    return 2;
}

int saveAs(const QStringList& words, QTextStream& err) {
    // words holds the option, OUT and DOCUMENT, in that order.
    if (words.size() != 3)
        return usageError(words.first(), err);
    const std::optional<Document> doc = readForCli(words.at(2), err);
    if (!doc)
        return 1;
    const Outcome<SavedFile> written = writeFileSafely(words.at(1), WriteDocumentBytes(*doc));
    if (!written.ok()) {
        err << "corvix: " << forTerminal(written.error().text) << "\n";
        return 1;
    }
    // A warning from the save is printed, but the tool still succeeds.
    if (written.value().warning)
        err << "corvix: warning: " << forTerminal(written.value().warning->text) << "\n";
    return 0;
}

int fitReport(const QStringList& words, QTextStream& out, QTextStream& err) {
    if (words.size() != 2)
        return usageError(words.first(), err);
    const std::optional<Document> doc = readForCli(words.at(1), err);
    if (!doc)
        return 1;
    // The coefficients are not stored: the reader fitted every set as it read it.
    bool first = true;
    for (const TPlotData& set : doc->plotDatas()) {
        // Reports are separated by one blank line; a document with no data sets prints nothing and
        // exits with 0.
        if (!first)
            out << "\n";
        first = false;
        out << curveFitReport(set);
    }
    return 0;
}

int batch(const QStringList& words, QTextStream& out, QTextStream& err) {
    bool emf = false, merge = false;
    QStringList files;
    // --emf and --merge-delimiters may stand anywhere after the template; every other word, even
    // one starting with "--", is taken as a data file.
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("--emf"))
            emf = true;
        else if (words.at(i) == QLatin1String("--merge-delimiters"))
            merge = true;
        else
            files << words.at(i);
    }
    // A lone "--batch", or a template with no data files, is a usage error.
    if (words.size() < 2 || files.isEmpty())
        return usageError(words.first(), err);
    std::optional<Document> doc = readForCli(words.at(1), err);
    if (!doc)
        return 1;
    VirtualPrinter printer;
    Session session(printer);
    session.replaceDocument(std::move(*doc));
    BatchMetafileWriter metafile;
    // Without --emf the metafile writer stays empty, so only documents are written.
    if (emf)
        metafile = [&session](const QString& path) -> std::optional<Error> {
            const Outcome<void> r =
                SaveMetafile(session.doc(), session.currentPage(), session.pageGeometry(), path);
            return r.ok() ? std::nullopt : std::optional<Error>(r.error());
        };
    // The import settings come from the template's first data set; QList::value gives a
    // default-constructed set when there is none.
    const BatchResult r =
        runBatch(session, files, importSettingsOf(session.doc().plotDatas().value(0), merge),
                 SeriesTemplateList(), metafile);
    // The written files are listed even when the run ends in an error, since those files stay.
    for (const QString& w : r.written)
        out << w << "\n";
    for (const Error& w : r.warnings)
        err << "corvix: warning: " << forTerminal(w.text) << "\n";
    if (r.error) {
        err << "corvix: " << forTerminal(r.error->text) << "\n";
        return 1;
    }
    return 0;
}

// A whole number for an option, or nothing when the word is not one.
std::optional<int> intArgument(const QString& word) {
    bool ok = false;
    // ok tells a failed conversion apart from a real 0.
    const int v = word.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

int exportPagesCli(const QStringList& words, QTextStream& err) {
    auto bad = [&err](const QString& why) {
        err << "corvix: --export: " << why << "\n"
            << "Try 'corvix --help'.\n";
        return 2;
    };
    if (words.size() < 3)
        return usageError(words.first(), err);
    const QString out = words.at(1);
    std::optional<int> page;
    int dpi = 150;
    bool systemPrinter = false;
    QStringList docs;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const QString& w = words.at(i);
        // --page and --dpi consume the next word as their value; a missing or non-numeric value is
        // a usage error.
        if (w == QLatin1String("--page") || w == QLatin1String("--dpi")) {
            if (i + 1 >= words.size())
                return bad(w + QStringLiteral(" needs a number"));
            const std::optional<int> v = intArgument(words.at(++i));
            if (!v)
                return bad(w + QStringLiteral(" needs a whole number, not '") + words.at(i) +
                           QStringLiteral("'"));
            if (w == QLatin1String("--page")) {
                if (*v < 1)
                    return bad(QStringLiteral("pages are numbered from 1"));
                page = *v;
            } else {
                if (*v < kMinExportDpi || *v > kMaxExportDpi)
                    return bad(texts::badExportDpi(*v));
                dpi = *v;
            }
        } else if (w == QLatin1String("--printer")) {
            systemPrinter = true;
        } else if (w.startsWith(QLatin1String("--"))) {
            return bad(QStringLiteral("unknown option '") + w + QStringLiteral("'"));
        } else {
            docs << w;
        }
    }
    if (docs.size() != 1)
        return bad(QStringLiteral("name one document after the options"));
    const std::optional<ExportFormat> format = exportFormatOf(out);
    if (!format)
        return bad(texts::unknownExportFormat(out));

    // Every usage error is found before the document is read, and the printer is chosen first
    // because the Session below lays the pages out for it.
    std::unique_ptr<PrinterPort> printer;
    if (systemPrinter) {
        // The window's port for the default printer, without its test switch.
        auto port = std::make_unique<QtPrinterPort>(QPrinterInfo::defaultPrinter());
        // A virtual port means there is no default printer; the tool says so and falls back to the
        // virtual printer.
        if (!port->isVirtual())
            printer = std::move(port);
        else
            err << "corvix: there is no system printer; using the virtual printer (A4, "
                   "600 dpi)\n";
    }
    if (!printer)
        printer = std::make_unique<VirtualPrinter>();

    std::optional<Document> doc = readForCli(docs.first(), err);
    if (!doc)
        return 1;
    // Laid out for the printer the pages are drawn for, as the window does before output.
    Session session(*printer);
    session.replaceDocument(std::move(*doc));
    const int pageCount = static_cast<int>(session.doc().pages().size());
    QList<int> pages;
    // With --page 3 on a two-page document the tool reports "the document has 2 pages, no page 3"
    // and exits with 1; a valid page N becomes index N-1.
    if (page) {
        if (*page > pageCount) {
            err << "corvix: " << docs.first() << ": the document has " << pageCount
                << (pageCount == 1 ? " page" : " pages") << ", no page " << *page << "\n";
            return 1;
        }
        pages << *page - 1;
    } else if (*format == ExportFormat::Pdf) {
        for (int i = 0; i < pageCount; ++i)
            pages << i;
    } else {
        pages << 0;
    }
    const Outcome<void> written = exportPages(session.doc(), pages, *printer, out, dpi);
    if (!written.ok()) {
        err << "corvix: " << forTerminal(written.error().text) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

bool isCliInvocation(const QStringList& words) {
    // Any first word starting with "--", known or not, goes to the tools; runOption reports an
    // unknown one with status 2.
    return !words.isEmpty() && words.first().startsWith(QLatin1String("--"));
}

namespace {

int runOption(const QStringList& words, QTextStream& out, QTextStream& err) {
    const QString& opt = words.first();
    if (opt == QLatin1String("--help")) {
        out << kUsage;
        return 0;
    }
    if (opt == QLatin1String("--version")) {
        out << "Corvix " << CORVIX_VERSION << " (document format version 17)\n";
        return 0;
    }
    if (opt == QLatin1String("--save-as"))
        return saveAs(words, err);
    if (opt == QLatin1String("--fit-report"))
        return fitReport(words, out, err);
    if (opt == QLatin1String("--batch"))
        return batch(words, out, err);
    if (opt == QLatin1String("--export"))
        return exportPagesCli(words, err);
    err << "corvix: unknown option '" << opt << "'\n"
        << "Try 'corvix --help' for the options this version knows.\n";
    return 2;
}

} // namespace

int runCli(const QStringList& words, QTextStream& out, QTextStream& err) {
    // Running out of memory ends the command with a message, never an abort. Files are
    // written whole or not at all, so what a batch wrote before (listed above) stays.
    try {
        return runOption(words, out, err);
    } catch (const std::bad_alloc&) {
        // out is flushed first so the files a batch listed appear before the message on err.
        out.flush();
        err << "corvix: " << words.first() << ": there is not enough memory to finish; it was "
            << "stopped and no file is half written.\n";
        return 1;
    }
}

} // namespace corvix
