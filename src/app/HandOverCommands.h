#pragma once
// Data > Get Marrick Data (Ctrl+F5, the command-line word MARRICK_DATA and every tick of the
// run mode): takes the tables a sibling program left on the clipboard into the document's
// data sets, so that the plots bound to them redraw with the new numbers.
#include "app/Session.h"
#include "data/HandOver.h"
#include "data/TPlotData.h"
#include "ports/Ports.h"
#include <QString>
#include <QStringList>

namespace corvix {

enum class HandOverStatus {
    NoMarker,      // the clipboard held no hand-over (nothing changed, no undo step)
    BadTableCount, // the table count was not a count: one undo step, nothing changed
    Taken,         // the tables went into the data sets
};

struct HandOverResult {
    HandOverStatus status = HandOverStatus::NoMarker;
    bool replaced = false; // tables went into the first data sets (else after the last)
    int tables = 0;        // tables put into data sets
    int dataSetsRemoved = 0;
    bool cutShort = false; // the text's counts asked for more than it held; reading stopped
    // Why the text was not taken whole (shown unless in run mode, and in the status bar).
    QString problem;
    // "Error in curve fits:" messages of the targets (shown unless in run mode).
    QStringList fitMessages;
};

// What the status bar says; empty when there is nothing to say (run mode without data).
QString handOverStatusText(const HandOverResult& result, bool runMode);

// Reads the clipboard and changes the document through one Session::edit (one undo step,
// the plots of the current page re-ranged). Unless the session is in run mode it shows the
// error when there is no hand-over, asks whether to replace (Yes) or append (No), asks
// whether to delete the data sets beyond the tables when replacing, and shows the fit
// errors; in run mode it asks and shows nothing, replaces and deletes. The clipboard is
// emptied at the end every time, so each hand-over is taken once.
HandOverResult GetMarrickData(Session& session, ClipboardPort& clipboard, Prompter& prompter,
                              const SeriesTemplateList& templates = {});

} // namespace corvix
