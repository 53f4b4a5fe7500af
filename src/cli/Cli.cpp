#include "cli/Cli.h"

namespace corvix {

namespace {

const char* kUsage =
    "Usage: corvix [DOCUMENT] [MARRICK_DATA]\n"
    "       corvix --help | --version\n"
    "\n"
    "Corvix composes printable pages of scientific and engineering graphs.\n"
    "\n"
    "  DOCUMENT       a Corvix document (.vtm) to open; a path split at its spaces\n"
    "                 is joined again with single spaces\n"
    "  MARRICK_DATA   take the data handed over on the clipboard into the document\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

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
    err << "corvix: unknown option '" << opt << "'\n"
        << "Try 'corvix --help' for the options this version knows.\n";
    return 2;
}

} // namespace corvix
