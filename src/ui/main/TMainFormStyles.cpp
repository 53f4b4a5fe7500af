// The Format menu's document-wide drawing settings: the five line types and their defaults,
// the dash lengths and the default font.
#include "app/StyleCommands.h"
#include "ui/dialogs/QtDialogPorts.h"
#include "ui/dialogs/TLineStylesForm.h"
#include "ui/dialogs/TPenForm.h"
#include "ui/main/TMainForm.h"

namespace corvix {

// Each handler captures `this` and reaches the document through session_ and prompter_ only when
// its command runs, not when it is bound.
void TMainForm::setStyleHandlers() {
    const struct {
        Cmd id;
        DocumentPen pen;
    } pens[] = {{Cmd::BorderLines, DocumentPen::Border},
                {Cmd::AxesLines, DocumentPen::Axes},
                {Cmd::GridLines, DocumentPen::Grid},
                {Cmd::HalfGridLines, DocumentPen::HalfGrid},
                {Cmd::MinorGridLines, DocumentPen::MinorGrid}};
    for (const auto& p : pens) {
        // The pen is copied into `which` because `p` refers into the local `pens` array, which is
        // gone by the time a handler runs.
        const DocumentPen which = p.pen;
        setHandler(p.id, [this, which] {
            QtColorFontDialogPort colors(this);
            // The pen form is given the document's dash lengths, so its preview draws dashed
            // styles with the document's own dashes.
            editDocumentPen(*session_, which, [&](const TPen& pen) {
                TPenForm form(colors, nullptr, this);
                form.Dash = documentDash(session_->doc().settings);
                return form.run(pen);
            });
        });
    }
    setHandler(Cmd::RestoreDefaults, [this] { RestoreDefaults1Click(*session_, *prompter_); });
    setHandler(Cmd::LineStyles, [this] {
        LineStyles1Click(*session_, [this](const DashLengths& lengths) {
            TLineStylesForm form(*prompter_, nullptr, this);
            return form.run(lengths);
        });
    });
    setHandler(Cmd::DefaultFont, [this] {
        // The dialog port lives only for this one run of the command.
        QtColorFontDialogPort fonts(this);
        DefaultFont1Click(*session_, fonts);
    });
}

} // namespace corvix
