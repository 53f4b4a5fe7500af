#pragma once
// The File menu's document commands: New, Open, Merge, Save, Save As, the history entries, and
// the question that guards unsaved work. Documents are written safely (temporary file, flush,
// then backup and rename), so a failed save loses nothing.
#include "app/Session.h"
#include "ports/Ports.h"
#include <QString>
#include <QStringList>

namespace corvix {

// What the document commands need besides the session.
struct FileContext {
    Session& session;
    Prompter& prompter;
    FileDialogPort& files;
    QStringList& history; // most recent first, at most four
};

// Before New, Open, Merge, a history entry, the batch and closing: when the document is
// modified, asks whether to save it (Yes / No / Cancel). Yes saves (Save As when untitled);
// false when the command should stop (Cancel, or a save that failed or was cancelled).
bool CheckFileContinue(FileContext& c);

// Where the file dialogs start: the document's directory, or the dialog's own choice when
// the document is untitled.
QString dialogDirectory(const Session& s);

// Writes the document to `path`: laid out first, written safely, then named after `path`,
// not modified, and first in the history. An error is shown and leaves everything as it was.
bool saveDocumentAs(FileContext& c, const QString& path);
bool Save1Click(FileContext& c);   // Save As when untitled
bool SaveAs1Click(FileContext& c); // asks for the path

void New1Click(FileContext& c);
// Opens `path` (the open dialog when empty). A file refused as a newer version, or whose
// reading failed part-way, leaves what was read in the window but untitled, so that a later
// Save asks for a name instead of overwriting it.
bool Open1Click(FileContext& c, const QString& path = {});
bool Merge1Click(FileContext& c, const QString& path = {});
// History entry `index` (0..3): opens it, or says it is not found and runs Open.
bool FileHistoryClick(FileContext& c, int index);

} // namespace corvix
