#pragma once
#include <QString>
#include <QStringList>

namespace corvix {

// What the words after the program name ask for when the window starts: a document path
// (a path split at its spaces by the shell comes back whole) and the hand-over word.
struct StartArgs {
    bool any = false;      // at least one word was given
    QString documentPath;  // the words other than the hand-over word, joined by one space
    bool handOver = false; // "MARRICK_DATA" was among them
};

StartArgs parseStartArgs(const QStringList& words);

} // namespace corvix
