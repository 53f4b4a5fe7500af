#include "app/HandOverCommands.h"

#include "app/Texts.h"
#include "data/CurveFit.h"
#include "model/Renumber.h"

namespace corvix {

QString handOverStatusText(const HandOverResult& result, bool runMode) {
    const QString problem = result.problem.isEmpty() ? QString() : u' ' + result.problem;
    switch (result.status) {
    case HandOverStatus::NoMarker:
        return runMode ? QString() : texts::handOverNoMarker();
    case HandOverStatus::BadTableCount:
        return texts::handOverStatus(0) + problem;
    case HandOverStatus::Taken:
        return texts::handOverStatus(result.tables) + problem;
    }
    return {};
}

HandOverResult GetMarrickData(Session& session, ClipboardPort& clipboard, Prompter& prompter,
                              const SeriesTemplateList& templates) {
    HandOverResult result;
    const bool quiet = session.runMode();
    const HandOverText text = ReadHandOver(clipboard.text());
    if (!text.hasMarker) {
        if (!quiet)
            prompter.error(texts::handOverNoMarker());
        clipboard.clear();
        return result;
    }
    result.problem = text.problem;
    if (!quiet && !text.problem.isEmpty() && !text.tableCountOk) {
        // Nothing of it can be taken: no question to ask.
        prompter.error(text.problem);
        session.takeSnapshot();
        result.status = HandOverStatus::BadTableCount;
        clipboard.clear();
        return result;
    }
    result.replaced =
        quiet || prompter.confirm(texts::handOverReplaceQuestion(), Buttons::YesNo) == Button::Yes;
    if (!text.tableCountOk) {
        // The marker was there, so the undo step is taken as for any hand-over; nothing
        // more was read, so nothing changes and the document is not modified.
        session.takeSnapshot();
        result.status = HandOverStatus::BadTableCount;
        clipboard.clear();
        return result;
    }

    // The new list is made on a copy (the cells stay shared with the document) so that the
    // questions come before the document changes, and the change is one edit.
    QList<TPlotData> sets = session.doc().plotDatas();
    const HandOverApplied applied = ApplyHandOver(sets, text, result.replaced, templates);
    if (result.replaced && hasDataSetsBeyondTables(sets, text) &&
        (quiet ||
         prompter.confirm(texts::handOverDeleteExtraQuestion(), Buttons::YesNo) == Button::Yes)) {
        const qsizetype before = sets.size();
        removeDataSetsBeyondTables(sets, text);
        result.dataSetsRemoved = static_cast<int>(before - sets.size());
    }
    const int kept = static_cast<int>(sets.size());
    session.edit(ChangeContent | ChangeData,
                 [&sets](Document& d) { d.plotDatas() = std::move(sets); });
    // A selected data set that was deleted is selected no more.
    Selection s = session.selection();
    renumberSelection(s, session.currentPage(),
                      {RenumberedList::DataSets, -1, ListChange::truncated(kept)});
    session.setSelection(s);

    result.status = HandOverStatus::Taken;
    result.tables = applied.tables;
    result.cutShort = text.cutShort;
    result.fitMessages = applied.fitMessages;
    if (!quiet) {
        if (!result.problem.isEmpty())
            prompter.error(result.problem);
        for (const QString& message : std::as_const(result.fitMessages))
            prompter.error(message, kCurveFitHelpTopic);
    }
    clipboard.clear();
    return result;
}

} // namespace corvix
