/*
 * Runs the batch. The open document is the template: each chosen data file in turn is imported
 * into its first data set, fitted, re-laid out and saved beside the data file, optionally followed
 * by a metafile. importSettingsOf turns the delimiters and ranges a data set keeps into import
 * settings. Both output paths come from one shared extension swap. The menu command gathers the
 * files, the metafile choice and the import format before calling runBatch, which edits the
 * session in place, so afterwards the session holds the last document written.
 */
#include "app/BatchCommands.h"

#include "app/FileHistory.h"
#include "app/Texts.h"
#include "data/CurveFit.h"
#include "io/DocumentFile.h"
#include "io/SafeSave.h"
#include <QDir>
#include <QFileInfo>

namespace corvix {

// Only the five listed delimiter pairs map to a named choice. Any other pair, such as ";" with
// nothing second, becomes dcOther with at most the first five characters of Delimiter1, and
// Delimiter2 is dropped.
ImportSettings importSettingsOf(const TPlotData& set, bool consecutive) {
    ImportSettings s;
    const QString& d1 = set.Delimiter1;
    const QString& d2 = set.Delimiter2;
    if (d1 == QLatin1String("\t") && d2.isEmpty())
        s.Delimiter = dcTab;
    else if (d1 == QLatin1String(" ") && d2 == QLatin1String("\t"))
        s.Delimiter = dcTabOrSpace;
    else if (d1 == QLatin1String(" ") && d2.isEmpty())
        s.Delimiter = dcSpace;
    else if (d1 == QLatin1String(",") && d2 == QLatin1String(" "))
        s.Delimiter = dcCommaOrSpace;
    else if (d1 == QLatin1String(",") && d2.isEmpty())
        s.Delimiter = dcComma;
    else {
        s.Delimiter = dcOther;
        s.Other = d1.left(5);
    }
    s.Rows = set.Rows;
    s.ColumnMode = set.ColumnMode;
    // With ColumnMode 2, From and To fill First and Second; in every other mode they fill the
    // range instead.
    if (set.ColumnMode == 2) {
        s.First = set.From;
        s.Second = set.To;
    } else {
        s.RangeFrom = set.From;
        s.RangeTo = set.To;
    }
    s.Consecutive = consecutive;
    return s;
}

namespace {

QString withExtension(const QString& dataFile, const QString& extension) {
    const QFileInfo fi(dataFile);
    // Only the last suffix is stripped: "run.v2.csv" becomes "run.v2" plus the extension, a bare
    // "run" becomes "run.vtm", and the folder is the data file's absolute folder.
    const QString base = fi.suffix().isEmpty()
                             ? fi.fileName()
                             : fi.fileName().left(fi.fileName().size() - fi.suffix().size() - 1);
    return fi.absoluteDir().filePath(base + extension);
}

} // namespace

QString batchDocumentPath(const QString& dataFile) {
    return withExtension(dataFile, QStringLiteral(".vtm"));
}

QString batchMetafilePath(const QString& dataFile) {
    return withExtension(dataFile, QStringLiteral(".emf"));
}

BatchResult runBatch(Session& session, const QStringList& files, const ImportSettings& settings,
                     const SeriesTemplateList& templates, const BatchMetafileWriter& saveMetafile) {
    BatchResult result;
    if (session.doc().plotDatas().isEmpty()) {
        result.error = makeError(texts::batchNeedsDataSet());
        return result;
    }
    for (const QString& file : files) {
        std::optional<Error> failed;
        session.edit(
            ChangeContent | ChangeData,
            [&](Document& d) {
                // The import runs inside the edit, and the lambda cannot return an error, so a
                // failure is stored in `failed` and acted on only after the edit returns.
                // ComputeFits runs even when the read failed.
                TPlotData& set = d.plotDatas()[0];
                const Outcome<ImportSummary> read = ImportFileInto(file, settings, set, templates);
                if (!read.ok())
                    failed = read.error();
                ComputeFits(set);
            },
            false);
        if (failed) {
            result.error = failed;
            return result;
        }
        const QString out = batchDocumentPath(file);
        session.relayout();
        const Outcome<SavedFile> written = writeFileSafely(out, WriteDocumentBytes(session.doc()));
        if (!written.ok()) {
            result.error = written.error();
            return result;
        }
        if (written.value().warning)
            result.warnings.append(*written.value().warning);
        // Naming the session after the file just written is what leaves the last document loaded
        // and named. The metafile is written only after this, from the same session.
        session.setFileState(out, false);
        result.written.append(out);
        if (saveMetafile) {
            if (std::optional<Error> e = saveMetafile(batchMetafilePath(file))) {
                result.error = e;
                return result;
            }
        }
    }
    return result;
}

bool CreateFilesfromBatch1Click(FileContext& c, const BatchUi& ui,
                                const SeriesTemplateList& templates) {
    if (!CheckFileContinue(c))
        return false;
    const std::optional<QStringList> files = c.files.openFiles(
        texts::batchFilesTitle(), texts::batchFilesFilter(), dialogDirectory(c.session));
    if (!files || files->isEmpty())
        return false;
    // The question is asked only when the window supplied a metafile writer, because && stops at
    // an empty function. Declining passes an empty writer to runBatch.
    const bool metafiles = ui.saveMetafile && c.prompter.confirm(texts::batchMetafileQuestion(),
                                                                 Buttons::YesNo) == Button::Yes;
    const std::optional<ImportSettings> settings = ui.importFormat();
    if (!settings)
        return false;
    // Refused before any file is touched, so the question comes before the metafile check.
    if (c.session.doc().plotDatas().isEmpty()) {
        c.prompter.error(texts::batchNeedsDataSet());
        return false;
    }
    const BatchResult r = runBatch(c.session, *files, *settings, templates,
                                   metafiles ? ui.saveMetafile : BatchMetafileWriter{});
    // The history takes the session's file name, which by now is the last document written.
    if (!r.written.isEmpty())
        SetFileHistoryStrings(c.history, c.session.doc().FileName);
    // Warnings are shown even when an error ended the run, and always before that error.
    for (const Error& w : r.warnings)
        c.prompter.warning(w.text, w.helpTopic);
    if (r.error) {
        c.prompter.error(r.error->text, r.error->helpTopic);
        return false;
    }
    return true;
}

} // namespace corvix
