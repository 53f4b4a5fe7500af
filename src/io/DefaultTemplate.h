#pragma once
// The default series template named by the settings: read at start-up (and again when the
// data window chooses a new one) into the list that gives new columns their style.
#include "base/Outcome.h"
#include "data/TPlotData.h"
#include "ports/Ports.h"

namespace corvix {

enum class DefaultTemplateLoad {
    NoName,     // the settings name no file: the standard styles apply
    Loaded,     // `templates` holds one entry per record of the file
    Missing,    // warned; the name was cleared and the standard styles apply
    Unreadable, // error shown; `templates` and the name were left as they were
};

// Loads the file that the settings' "DefaultSeriesTemplateFile" names into `templates`.
// A missing file gives the warning "Default template file: <name> not found. Using standard
// settings.", empties `templates` and clears the name in the settings. A file that does
// not read in full gives an error message and changes nothing. Messages go through
// `prompter`; the result says which case it was.
DefaultTemplateLoad loadDefaultTemplate(SettingsStore& settings, Prompter& prompter,
                                        SeriesTemplateList& templates);

} // namespace corvix
