#include "app/CommandLine.h"

namespace corvix {

StartArgs parseStartArgs(const QStringList& words) {
    StartArgs a;
    a.any = !words.isEmpty();
    QStringList pathWords;
    for (const QString& w : words) {
        if (w == QLatin1String("MARRICK_DATA"))
            a.handOver = true;
        else
            pathWords << w;
    }
    // Joined with single spaces and nothing after the last word, wherever the hand-over word
    // stood.
    a.documentPath = pathWords.join(QLatin1Char(' '));
    return a;
}

} // namespace corvix
