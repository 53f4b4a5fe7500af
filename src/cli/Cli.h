#pragma once
// The scripting side of the command line: options that do their work without a window.
#include <QStringList>
#include <QTextStream>

namespace corvix {

// True when the words (without the program name) are for the command line rather than for
// the window: the first word is an option.
bool isCliInvocation(const QStringList& words);
// Runs an option; returns the exit status: 0 done, 1 failed, 2 bad usage.
int runCli(const QStringList& words, QTextStream& out, QTextStream& err);

} // namespace corvix
