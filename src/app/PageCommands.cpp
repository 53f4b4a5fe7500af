/*
 * Carries out the snap setup and page name commands. Each opens its dialog hook on values read
 * from the document, returns false on cancel, and on OK writes the result through Session::edit.
 * The snap settings go in as a settings change with no undo step; the page name goes in as an
 * undoable page change.
 */
#include "app/PageCommands.h"

namespace corvix {

SnapSettings snapSettings(const DocumentSettings& settings) {
    SnapSettings s;
    s.Precision = settings.Precision;
    s.SnapPlot = settings.SnapPlot;
    s.SnapText = settings.SnapText;
    s.SnapShape = settings.SnapShape;
    s.SnapPicture = settings.SnapPicture;
    return s;
}

bool SnapSetup1Click(Session& session, const EditHook<SnapSettings>& dialog) {
    const std::optional<SnapSettings> chosen = dialog(snapSettings(session.doc().settings));
    if (!chosen)
        return false;
    const SnapSettings s = *chosen;
    // The last argument, false, makes no undo step, and ChangeSettings marks only the settings as
    // changed.
    session.edit(
        ChangeSettings,
        [&s](Document& d) {
            d.settings.Precision = s.Precision;
            d.settings.SnapPlot = s.SnapPlot;
            d.settings.SnapText = s.SnapText;
            d.settings.SnapShape = s.SnapShape;
            d.settings.SnapPicture = s.SnapPicture;
        },
        false);
    return true;
}

QString pageNameFromEdit(const QString& typed) {
    // Each character on its own, as the document file writes a break: the name read back
    // from the file is the name shown.
    QString name = typed;
    // Example: "Run 1\r\nDay 2" becomes "Run 1  Day 2" with two spaces, one for each break
    // character.
    for (QChar& c : name) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return name;
}

bool PageName1Click(Session& session, const EditHook<QString>& dialog) {
    // The page index is taken before the dialog, so OK renames the page the dialog was opened on
    // even if the current page changes meanwhile.
    const int page = session.currentPage();
    const std::optional<QString> typed = dialog(session.page().Name);
    if (!typed)
        return false;
    const QString name = pageNameFromEdit(*typed);
    session.edit(ChangePages, [page, &name](Document& d) { d.pages()[page].Name = name; });
    return true;
}

} // namespace corvix
