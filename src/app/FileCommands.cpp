/*
 * Carries out the File menu's document commands on the session, getting answers through the
 * prompter and the file dialog port. New, Open, Merge and history entries each pass
 * CheckFileContinue first, which may run Save1Click. Saving goes through saveDocumentAs: relayout,
 * a safe write, then the session takes the absolute path and is marked not modified, and the
 * history is updated. Opening installs whatever was read and names the document only when the read
 * neither failed nor was refused as newer; problems are shown after the new document is in place.
 */
#include "app/FileCommands.h"

#include "app/FileHistory.h"
#include "app/Texts.h"
#include "io/DocumentFile.h"
#include "io/SafeSave.h"
#include "ports/HelpTopics.h"
#include <QFileInfo>

namespace corvix {

QString dialogDirectory(const Session& s) {
    const QString& f = s.doc().FileName;
    return f.isEmpty() ? QString() : QFileInfo(f).absolutePath();
}

namespace {

// Only the last path part is shown in the question; an untitled document gives an empty name.
QString shownName(const QString& path) {
    return QFileInfo(path).fileName();
}

// Warnings come first, then the error that stopped the read, each as its own message with its help
// topic.
void showReadProblems(FileContext& c, const DocumentRead& read) {
    for (const Error& w : read.warnings)
        c.prompter.error(w.text, w.helpTopic);
    if (read.error)
        c.prompter.error(read.error->text, read.error->helpTopic);
}

} // namespace

bool CheckFileContinue(FileContext& c) {
    if (!c.session.doc().Modified)
        return true;
    const Button b = c.prompter.confirm(
        texts::saveChangesQuestion(shownName(c.session.doc().FileName)), Buttons::YesNoCancel);
    // When the save fails or its path dialog is cancelled, this returns false and the caller
    // stops.
    if (b == Button::Yes)
        return Save1Click(c);
    // Only No goes on without saving; Cancel or any other answer stops.
    return b == Button::No;
}

bool saveDocumentAs(FileContext& c, const QString& path) {
    c.session.relayout();
    const Outcome<SavedFile> written = writeFileSafely(path, WriteDocumentBytes(c.session.doc()));
    if (!written.ok()) {
        c.prompter.error(written.error().text, written.error().helpTopic);
        return false;
    }
    // A warning still counts as a saved file: it is shown, and the name and history change as
    // usual.
    if (const std::optional<Error>& w = written.value().warning)
        c.prompter.warning(w->text, w->helpTopic);
    c.session.setFileState(QFileInfo(path).absoluteFilePath(), false);
    SetFileHistoryStrings(c.history, c.session.doc().FileName);
    return true;
}

bool Save1Click(FileContext& c) {
    if (c.session.doc().FileName.isEmpty())
        return SaveAs1Click(c);
    return saveDocumentAs(c, c.session.doc().FileName);
}

bool SaveAs1Click(FileContext& c) {
    const std::optional<QString> path = c.files.saveFile(
        QStringLiteral("Save"), texts::documentSaveFilter(), dialogDirectory(c.session));
    if (!path)
        return false;
    QString p = *path;
    // "report" becomes "report.vtm", while "report.txt" keeps its own suffix.
    if (QFileInfo(p).suffix().isEmpty())
        p += QStringLiteral(".vtm");
    return saveDocumentAs(c, p);
}

void New1Click(FileContext& c) {
    if (!CheckFileContinue(c))
        return;
    c.session.replaceDocument(CreateData());
}

namespace {

bool openDocument(FileContext& c, const QString& given) {
    QString path = given;
    if (path.isEmpty()) {
        const std::optional<QString> chosen = c.files.openFile(
            QStringLiteral("Open"), texts::documentOpenFilter(), dialogDirectory(c.session));
        if (!chosen)
            return false;
        path = *chosen;
    }
    DocumentRead read = ReadDocument(path);
    const bool whole = !read.error && !read.refusedNewer;
    read.doc.FileName = whole ? QFileInfo(path).absoluteFilePath() : QString();
    read.doc.Modified = false;
    // The read document replaces the current one even after a failed read, so what was read stays
    // visible.
    c.session.replaceDocument(std::move(read.doc));
    if (whole)
        SetFileHistoryStrings(c.history, c.session.doc().FileName);
    showReadProblems(c, read);
    return whole;
}

} // namespace

bool Open1Click(FileContext& c, const QString& path) {
    return CheckFileContinue(c) && openDocument(c, path);
}

bool Merge1Click(FileContext& c, const QString& given) {
    if (!CheckFileContinue(c))
        return false;
    QString path = given;
    if (path.isEmpty()) {
        const std::optional<QString> chosen = c.files.openFile(
            QStringLiteral("Merge"), texts::documentOpenFilter(), dialogDirectory(c.session));
        if (!chosen)
            return false;
        path = *chosen;
    }
    DocumentRead read;
    // Merge takes no undo snapshot.
    c.session.edit(
        ChangeAll, [&](Document& d) { read = MergeDocument(d, path); }, false);
    // The history gets the session document's name, not the merged file's path.
    SetFileHistoryStrings(c.history, c.session.doc().FileName);
    showReadProblems(c, read);
    // Whatever the merge put into the document stays there even when this returns false.
    return !read.error && !read.refusedNewer;
}

bool FileHistoryClick(FileContext& c, int index) {
    // A bad index returns before the save question, so nothing is asked.
    if (index < 0 || index >= c.history.size())
        return false;
    const QString path = c.history.at(index);
    if (!CheckFileContinue(c))
        return false;
    if (!QFileInfo::exists(path)) {
        // The entry stays; the open dialog follows.
        c.prompter.error(texts::notFound(path), kFileNotFoundHelpTopic);
        return openDocument(c, QString());
    }
    return openDocument(c, path);
}

} // namespace corvix
