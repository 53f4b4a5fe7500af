#pragma once
// The batch: the current document as a template, one document written per data file, each
// with the template's first data set filled from that file.
#include "app/Session.h"
#include "base/Outcome.h"
#include "data/DelimitedReader.h"
#include "data/SeriesTemplate.h"
#include <QStringList>

namespace corvix {

namespace texts {
inline QString batchNeedsDataSet() {
    return QStringLiteral("The batch fills the document's first plot data set, and this "
                          "document has none: insert or import a data set first.");
}
} // namespace texts

// The import settings a data set keeps from its last import (delimiters, ignored rows,
// columns); the consecutive-delimiters choice is not kept and is given.
ImportSettings importSettingsOf(const TPlotData& set, bool consecutive);

struct BatchResult {
    QStringList written;        // the documents written, in order
    std::optional<Error> error; // the error that ended the run, if one did
};

// For each file in order: its text replaces the first data set's data (fits computed, plots
// re-laid out), and the document is written beside it with the extension ".vtm" (safely:
// temporary file, then backup and rename) and named after it. An error ends the run at that
// file; the files before it stay written. A document without a data set is refused before
// any file is touched.
BatchResult runBatch(Session& session, const QStringList& files, const ImportSettings& settings,
                     const SeriesTemplateList& templates);

// The path a data file's document is written to: its extension replaced by ".vtm" (added
// when it has none).
QString batchDocumentPath(const QString& dataFile);

} // namespace corvix
