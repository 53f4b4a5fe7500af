#pragma once
// The commands that bring numbers into the document: import of a delimited text file, paste
// of clipboard text as data, and a formula applied to a column. Each runs its change through
// Session::edit, so one Undo takes it back.
#include "app/EditHook.h"
#include "app/Session.h"
#include "base/Outcome.h"
#include "data/DelimitedReader.h"
#include "data/Formula.h"
#include "data/TPlotData.h"
#include "ports/Ports.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace corvix {

// What an import or a paste added to the document's data sets.
struct DataReadResult {
    int dataSets = 0;     // data sets appended to PlotDatas
    qsizetype rows = 0;   // data rows read into them, over all tables
    int firstNewSet = -1; // index of the first new set, -1 when none was made
    // "Error in curve fits:" messages of the new sets whose fits failed, one per set, for
    // the caller to show (help topic kCurveFitHelpTopic).
    QStringList fitMessages;
    int lastNewSet() const { return dataSets > 0 ? firstNewSet + dataSets - 1 : -1; }
};

// The status bar's text for a result: "3 data sets and 120 rows read."
QString dataReadStatusText(const DataReadResult& result);

// File > Import Data: every table of the file (tables are separated by the settings' plot
// data delimiter line) becomes a new data set at the end of PlotDatas. A file error stops
// the import and is returned; the sets read before it stay in the document. Nothing read,
// nothing changed: no undo step is taken then.
Outcome<DataReadResult> importDataFile(Session& session, const ImportSettings& settings,
                                       const QString& path, const SeriesTemplateList& templates);

// Clipboard text as new data sets, with the same tables, splitter and column selection as
// a file. Lines end in CR LF, LF or CR; text after the last line end (or text with no line
// end at all) is a last line of the table it stands in.
// Text refused as a whole (far too wide, too large, not text) adds nothing; why goes to
// `refusal`.
DataReadResult pasteTextAsData(Session& session, const ImportSettings& settings,
                               const QString& text, const SeriesTemplateList& templates,
                               std::optional<Error>* refusal = nullptr);

// Runs the import format dialog (plot data delimiter fields shown) and returns its settings
// on OK, nothing on Cancel. Not an EditHook: the dialog starts from the settings it kept from
// its last use, not from a value the command gives it.
using ImportDialogHook = std::function<std::optional<ImportSettings>()>;

enum class PasteAction {
    NoText,    // the clipboard holds no text: the internal clipboard's paste applies
    Cancelled, // the question or the dialog was cancelled
    Pasted,
};

struct PasteResult {
    PasteAction action = PasteAction::NoText;
    DataReadResult read;
};

// The text branch of Edit > Paste. With text on the system clipboard: asks whether to paste
// it as data (Yes / Cancel), runs the import dialog, appends the new data sets and selects
// the last of them (every other selection cleared). Text the reader refuses is an error
// shown by the prompter, and nothing is added. The undo step is taken as soon as the
// question is asked, as the paste command always does, so a cancelled paste still leaves
// one (empty) undo step behind.
PasteResult Paste1Click(Session& session, ClipboardPort& clipboard, Prompter& prompter,
                        const ImportDialogHook& importDialog, const SeriesTemplateList& templates);

// Fills `column` of data set `dataSet` with the formula's value for the X of each row:
// "error" where the formula does not evaluate, rows whose X cell is not a number unchanged.
// A floating-point fault ends the command with its message; the rows written before it
// keep their new values (one Undo restores the column). A bad index is an error and
// changes nothing. The set's fits are computed again; their error message, if any, goes to
// `fitMessage`.
Outcome<FormulaColumnSummary> applyFormulaToColumn(Session& session, int dataSet, int column,
                                                   const QString& formula,
                                                   QString* fitMessage = nullptr);

// The data window's "F&ormula..." command: the dialog opens with the remembered formula
// (`formula`, which takes the edited text on OK), the replacement is confirmed (Yes / No),
// then the formula is applied; a fault is shown through the prompter and returned.
// Returns nothing when the user stopped the command.
std::optional<Outcome<FormulaColumnSummary>> Formula1Click(Session& session, Prompter& prompter,
                                                           const EditHook<QString>& formulaDialog,
                                                           int dataSet, int column,
                                                           QString& formula);

} // namespace corvix
