#include "cli/Cli.h"

#include "app/BatchCommands.h"
#include "app/Session.h"
#include "data/FitReport.h"
#include "io/DocumentFile.h"
#include "io/SafeSave.h"

namespace corvix {

namespace {

const char* kUsage =
    "Usage: corvix [DOCUMENT] [MARRICK_DATA]\n"
    "       corvix --save-as OUT DOCUMENT\n"
    "       corvix --fit-report DOCUMENT\n"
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
    "  --batch TEMPLATE [--emf] [--merge-delimiters] DATAFILE...\n"
    "                 fill the template's first data set from each data file (read with\n"
    "                 the set's stored import settings; --merge-delimiters takes runs of\n"
    "                 delimiters as one) and write DATAFILE's name with .vtm beside it\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

// Reads a document for a command-line tool; an error (or a refused newer version) is
// reported and nothing is done with what was read.
std::optional<Document> readForCli(const QString& path, QTextStream& err) {
    DocumentRead read = ReadDocument(path);
    if (read.error) {
        err << "corvix: " << path << ": " << read.error->text << "\n";
        return std::nullopt;
    }
    for (const Error& w : read.warnings)
        err << "corvix: " << path << ": " << w.text << "\n";
    return std::move(read.doc);
}

int usageError(const QString& opt, QTextStream& err) {
    err << "corvix: " << opt << ": wrong number of arguments\n"
        << "Try 'corvix --help'.\n";
    return 2;
}

int saveAs(const QStringList& words, QTextStream& err) {
    if (words.size() != 3)
        return usageError(words.first(), err);
    const std::optional<Document> doc = readForCli(words.at(2), err);
    if (!doc)
        return 1;
    const Outcome<void> written = writeFileSafely(words.at(1), WriteDocumentBytes(*doc));
    if (!written.ok()) {
        err << "corvix: " << written.error().text << "\n";
        return 1;
    }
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
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("--emf"))
            emf = true;
        else if (words.at(i) == QLatin1String("--merge-delimiters"))
            merge = true;
        else
            files << words.at(i);
    }
    if (words.size() < 2 || files.isEmpty())
        return usageError(words.first(), err);
    std::optional<Document> doc = readForCli(words.at(1), err);
    if (!doc)
        return 1;
    if (emf)
        err << "corvix: metafiles are not written by this version yet; writing documents "
               "only\n";
    VirtualPrinter printer;
    Session session(printer);
    session.replaceDocument(std::move(*doc));
    const BatchResult r =
        runBatch(session, files, importSettingsOf(session.doc().plotDatas().value(0), merge),
                 SeriesTemplateList());
    for (const QString& w : r.written)
        out << w << "\n";
    if (r.error) {
        err << "corvix: " << r.error->text << "\n";
        return 1;
    }
    return 0;
}

} // namespace

bool isCliInvocation(const QStringList& words) {
    return !words.isEmpty() && words.first().startsWith(QLatin1String("--"));
}

int runCli(const QStringList& words, QTextStream& out, QTextStream& err) {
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
    err << "corvix: unknown option '" << opt << "'\n"
        << "Try 'corvix --help' for the options this version knows.\n";
    return 2;
}

} // namespace corvix
