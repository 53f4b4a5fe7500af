#pragma once
// The commands of the page grid and the page name: Edit > Snap Setup... and
// Format > Page Name....
#include "app/EditHook.h"
#include "app/Session.h"
#include <QString>

namespace corvix {

// What the snap setup dialog edits: the page grid density and the four snap switches.
struct SnapSettings {
    double Precision = 5.0; // mm
    bool SnapPlot = true;
    bool SnapText = false;
    bool SnapShape = true;
    bool SnapPicture = true;
    bool operator==(const SnapSettings& o) const {
        return Precision == o.Precision && SnapPlot == o.SnapPlot && SnapText == o.SnapText &&
               SnapShape == o.SnapShape && SnapPicture == o.SnapPicture;
    }
};

// The snap settings of `settings`.
SnapSettings snapSettings(const DocumentSettings& settings);

// Edit > Snap Setup...: the dialog on the document's snap settings; on OK they are stored
// and the document is marked modified (a setting: no undo step). Returns whether OK was
// chosen.
bool SnapSetup1Click(Session& session, const EditHook<SnapSettings>& dialog);

// A page name as typed: each line-break character and tab becomes a space, so that the tab, the
// tree and the document file (one value a line) show the same name.
QString pageNameFromEdit(const QString& typed);

// Format > Page Name...: the dialog on the current page's name; on OK the name is replaced as
// one undoable step (Undo brings the old name back). Returns whether OK was chosen.
bool PageName1Click(Session& session, const EditHook<QString>& dialog);

} // namespace corvix
