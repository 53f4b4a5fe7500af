#include "app/DataCommands.h"

#include "app/Texts.h"
#include "data/CurveFit.h"
#include "data/Texts.h"

namespace corvix {

namespace {

// The reader names each new set after the number of sets in the list it appends to, so it
// reads into a copy of the document's list (cells are shared, nothing is copied) and only
// the sets it added go into the document, through one edit.
DataReadResult commitNewSets(Session& session, const QList<TPlotData>& sets, int before) {
    DataReadResult result;
    const int added = static_cast<int>(sets.size()) - before;
    if (added <= 0)
        return result;
    session.edit(ChangeContent | ChangeData, [&](Document& d) {
        for (int i = before; i < sets.size(); ++i) {
            d.plotDatas().append(sets.at(i));
            // A series template may ask for fits: the new set's curves are fitted at once.
            const QString fitErrors = ComputeFits(d.plotDatas().last());
            if (!fitErrors.isEmpty())
                result.fitMessages.append(fitErrors);
        }
    });
    result.dataSets = added;
    result.firstNewSet = before;
    return result;
}

// Paste takes its undo snapshot before it knows what it will do; nothing is modified yet.
void takeEmptyUndoStep(Session& session) {
    session.takeSnapshot();
}

} // namespace

QString dataReadStatusText(const DataReadResult& result) {
    return texts::dataReadStatus(result.dataSets, result.rows);
}

Outcome<DataReadResult> importDataFile(Session& session, const ImportSettings& settings,
                                       const QString& path, const SeriesTemplateList& templates) {
    QList<TPlotData> sets = session.doc().plotDatas();
    const int before = static_cast<int>(sets.size());
    const Outcome<ImportSummary> read = ImportFile(path, settings, sets, templates);
    DataReadResult result = commitNewSets(session, sets, before);
    if (!read.ok())
        return read.error();
    result.rows = read.value().rows;
    return result;
}

DataReadResult pasteTextAsData(Session& session, const ImportSettings& settings,
                               const QString& text, const SeriesTemplateList& templates,
                               std::optional<Error>* refusal) {
    QList<TPlotData> sets = session.doc().plotDatas();
    const int before = static_cast<int>(sets.size());
    const ImportSummary read = ImportText(text, settings, sets, templates);
    DataReadResult result = commitNewSets(session, sets, before);
    result.rows = result.dataSets > 0 ? read.rows : 0;
    if (refusal)
        *refusal = read.refusal;
    return result;
}

PasteResult Paste1Click(Session& session, ClipboardPort& clipboard, Prompter& prompter,
                        const ImportDialogHook& importDialog, const SeriesTemplateList& templates) {
    PasteResult result;
    if (!clipboard.hasText())
        return result;
    // The platform offers no Yes / Cancel pair: any answer but Yes cancels.
    if (prompter.confirm(texts::pasteTextAsDataQuestion(), Buttons::YesCancel) != Button::Yes) {
        takeEmptyUndoStep(session);
        result.action = PasteAction::Cancelled;
        return result;
    }
    const std::optional<ImportSettings> settings = importDialog ? importDialog() : std::nullopt;
    if (!settings) {
        takeEmptyUndoStep(session);
        result.action = PasteAction::Cancelled;
        return result;
    }
    result.action = PasteAction::Pasted;
    std::optional<Error> refusal;
    result.read = pasteTextAsData(session, *settings, clipboard.text(), templates, &refusal);
    if (refusal)
        prompter.error(refusal->text);
    if (result.read.dataSets == 0) {
        takeEmptyUndoStep(session);
        return result;
    }
    Selection s;
    s.SelPlotData = result.read.lastNewSet();
    session.setSelection(s);
    return result;
}

Outcome<FormulaColumnSummary> applyFormulaToColumn(Session& session, int dataSet, int column,
                                                   const QString& formula, QString* fitMessage) {
    const QList<TPlotData>& sets = session.doc().plotDatas();
    if (dataSet < 0 || dataSet >= sets.size())
        return makeError(texts::noSuchDataSet(dataSet));
    if (column < 0 || column >= sets.at(dataSet).Columns.size())
        return makeError(texts::noSuchColumn(column));
    std::optional<Outcome<FormulaColumnSummary>> outcome;
    session.edit(ChangeContent | ChangeData, [&](Document& d) {
        TPlotData& set = d.plotDatas()[dataSet];
        outcome = ApplyFormulaToColumn(set, column, formula);
        // New values, new fits: the curves drawn must be those of the data shown.
        const QString fitErrors = ComputeFits(set);
        if (fitMessage)
            *fitMessage = fitErrors;
    });
    return *outcome;
}

std::optional<Outcome<FormulaColumnSummary>> Formula1Click(Session& session, Prompter& prompter,
                                                           const EditHook<QString>& formulaDialog,
                                                           int dataSet, int column,
                                                           QString& formula) {
    const std::optional<QString> edited = formulaDialog ? formulaDialog(formula) : std::nullopt;
    if (!edited)
        return std::nullopt;
    formula = *edited;
    if (prompter.confirm(texts::replaceColumnWithFormulaQuestion(), Buttons::YesNo) != Button::Yes)
        return std::nullopt;
    QString fitErrors;
    Outcome<FormulaColumnSummary> outcome =
        applyFormulaToColumn(session, dataSet, column, formula, &fitErrors);
    if (!outcome.ok())
        prompter.error(outcome.error().text, outcome.error().helpTopic);
    if (!fitErrors.isEmpty())
        prompter.error(fitErrors, kCurveFitHelpTopic);
    return outcome;
}

} // namespace corvix
