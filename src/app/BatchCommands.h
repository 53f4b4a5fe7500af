#pragma once
// The batch: the current document as a template, one document written per data file, each
// with the template's first data set filled from that file.
#include "app/FileCommands.h"
#include "app/Session.h"
#include "base/Outcome.h"
#include "data/DelimitedReader.h"
#include "data/SeriesTemplate.h"
#include <QStringList>
#include <functional>

namespace corvix {

// The import settings a data set keeps from its last import (delimiters, ignored rows,
// columns); the consecutive-delimiters choice is not kept and is given.
ImportSettings importSettingsOf(const TPlotData& set, bool consecutive);

struct BatchResult {
    QStringList written;        // the documents written, in order
    std::optional<Error> error; // the error that ended the run, if one did
    QList<Error> warnings;      // what went wrong without ending the run (a backup not kept)
};

// For each file in order: its text replaces the first data set's data (fits computed, plots
// re-laid out), and the document is written beside it with the extension ".vtm" (safely:
// temporary file, then backup and rename) and named after it. An error ends the run at that
// file; the files before it stay written. A document without a data set is refused before
// any file is touched.
// With `saveMetafile`, the current page of each document is also written as a metafile
// beside the data file (extension ".emf"); its error ends the run like any other.
using BatchMetafileWriter = std::function<std::optional<Error>(const QString& emfPath)>;
BatchResult runBatch(Session& session, const QStringList& files, const ImportSettings& settings,
                     const SeriesTemplateList& templates,
                     const BatchMetafileWriter& saveMetafile = {});

// The path a data file's metafile is written to: its extension replaced by ".emf".
QString batchMetafilePath(const QString& dataFile);

// What the window lends the batch command.
struct BatchUi {
    // The import format dialog in batch mode: the settings on OK, nothing on Cancel.
    std::function<std::optional<ImportSettings>()> importFormat;
    // Writes the current page as a metafile; the question is asked only when there is one.
    BatchMetafileWriter saveMetafile;
};

// File > Create Files from Batch: after the unsaved-work question, the data files are chosen
// (several at once), the metafile question is asked, the import format is chosen, and the
// batch runs. The last document written stays loaded and named; an error is shown. True when
// the run wrote every file.
bool CreateFilesfromBatch1Click(FileContext& c, const BatchUi& ui,
                                const SeriesTemplateList& templates);

// The path a data file's document is written to: its extension replaced by ".vtm" (added
// when it has none).
QString batchDocumentPath(const QString& dataFile);

} // namespace corvix
