#pragma once
// "Snap Setup": the page grid density and whether plots, texts and legends, shapes and images
// snap to that grid. It works on its own copy of the settings (Snap); the caller fills it and
// takes it back after OK.
#include "app/PageCommands.h"
#include "ports/Ports.h"
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QCheckBox;
class QSpinBox;

namespace corvix {

class TSnapSetupForm : public TransferDialog {
    Q_OBJECT
  public:
    // `help` may be null: the Help button is then hidden.
    explicit TSnapSetupForm(HelpPort* help = nullptr, QWidget* parent = nullptr);

    // The working settings; every control changes them at once.
    SnapSettings Snap;

    // Shows the dialog modally on `snap`; the edited settings on OK, nothing on Cancel.
    std::optional<SnapSettings> run(const SnapSettings& snap);

    // Handlers, public so that tests can drive the dialog without exec().
    void FormShow() override;
    void PrecisionSpinEditChange();
    void SnapCheckBoxClick();

    QSpinBox* PrecisionSpinEdit = nullptr;
    QCheckBox* SnapPlotCheckBox = nullptr;
    QCheckBox* SnapTextCheckBox = nullptr;
    QCheckBox* SnapShapeCheckBox = nullptr;
    QCheckBox* SnapPictureCheckBox = nullptr;
};

} // namespace corvix
