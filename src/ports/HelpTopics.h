#pragma once
// The topics of the help file that dialogs and messages open, in one place.

namespace corvix {

// "Error in curve fits:" after a fit, an import or a hand-over.
constexpr int kCurveFitHelpTopic = 601;
// A file that cannot be found: a document's image file, a file-history entry.
constexpr int kFileNotFoundHelpTopic = 603;
// The title window (start-up and Help > About).
constexpr int kTitleHelpTopic = 904;
// The image properties dialog.
constexpr int kImagePropertiesHelpTopic = 910;
// The line properties and line styles dialogs (Format > Line Type, Format > Line Styles).
constexpr int kLinePropertiesHelpTopic = 914;
constexpr int kLineStylesHelpTopic = 915;
// The open and save file dialogs.
constexpr int kOpenDialogHelpTopic = 916;
constexpr int kSaveDialogHelpTopic = 920;
// The snap setup dialog (Edit > Snap Setup...).
constexpr int kSnapSetupHelpTopic = 927;
// The page name dialog (Format > Page Name...).
constexpr int kPageNameHelpTopic = 932;

} // namespace corvix
