/*
 * Wraps a PenEditor in a dialog over the working pen, Pen. The editor's controls are exposed under
 * the form's own names. Each change the editor reports is copied into Pen unless the form is
 * filling. FormShow loads Dash and Pen into the editor before focusing the style box.
 */
#include "ui/dialogs/TPenForm.h"

#include "ports/HelpTopics.h"
#include "ui/Texts.h"
#include <QBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>

namespace corvix {

TPenForm::TPenForm(ColorFontDialogPort& colors, HelpPort* help, QWidget* parent)
    : TransferDialog(parent, help, kLinePropertiesHelpTopic) {
    setObjectName(QStringLiteral("PenForm"));
    setWindowTitle(texts::linePropertiesCaption());
    auto* main = new QVBoxLayout(this);
    Editor = new PenEditor(colors, PenStyleBox::ClearEntry::Last, this);
    Editor->setObjectName(QStringLiteral("PenEditor"));
    main->addWidget(Editor);
    StyleComboBox = Editor->StyleComboBox;
    WidthSpinEdit = Editor->WidthSpinEdit;
    ColourButton = Editor->ColourButton;
    PaintBox = Editor->PaintBox;
    PaintBox->setMinimumWidth(220);
    addButtonRow(main);
    // A change reported while TransferPentoForm's FillGuard holds is ignored, so loading the
    // editor never writes back into Pen.
    connect(Editor, &PenEditor::changed, this, [this](const TPen& pen) {
        if (!filling())
            Pen = pen;
    });
}

std::optional<TPen> TPenForm::run(const TPen& pen) {
    return runOn(Pen, pen);
}

void TPenForm::FormShow() {
    TransferPentoForm();
    StyleComboBox->setFocus();
}

void TPenForm::TransferPentoForm() {
    FillGuard guard(*this);
    Editor->setDash(Dash);
    Editor->setPen(Pen);
    if (StyleComboBox->style() < 0) {
        // Shown as the solid line it draws like; the editor keeps the pen's own style.
        const QSignalBlocker quiet(StyleComboBox);
        StyleComboBox->setStyle(psSolid);
    }
}

void TPenForm::PaintPenPreview(Canvas& canvas, const TPen& pen, QSize size, double dpi,
                               TColor window, const DashLengths& dash) {
    // Drawing is left wholly to PenEditor's preview, called with the same arguments.
    PenEditor::PaintPenPreview(canvas, pen, size, dpi, window, dash);
}

} // namespace corvix
