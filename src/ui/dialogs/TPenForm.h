#pragma once
// "Line Properties": the dialog of one of the document's line types. It works on its own copy
// of the pen (Pen); the caller fills that copy and the document's dash lengths before
// showing it, and copies Pen back after OK.
#include "base/Types.h"
#include "plot/Canvas.h"
#include "plot/Primitives.h"
#include "ports/DialogPorts.h"
#include "ports/Ports.h"
#include "ui/dialogs/TransferDialog.h"
#include "ui/widgets/PenEditor.h"
#include <QSize>
#include <optional>

class QSpinBox;

namespace corvix {

class ColorButton;

class TPenForm : public TransferDialog {
    Q_OBJECT
  public:
    // `help` may be null: the Help button is then hidden.
    explicit TPenForm(ColorFontDialogPort& colors, HelpPort* help = nullptr,
                      QWidget* parent = nullptr);

    // The working pen: style, width and colour change it at once (the preview draws it).
    TPen Pen;
    // The document's dash lengths, for the preview of dashed styles.
    DashLengths Dash;

    // Shows the dialog modally on `pen`; the edited pen on OK, nothing on Cancel.
    std::optional<TPen> run(const TPen& pen);

    // The controls from the working pen, as on show. A style the list does not offer (a
    // pen read from a file) shows as "Solid" and is kept until another style is picked.
    void TransferPentoForm();

    void FormShow() override;

    // The preview of `pen` on a paint box of `size` pixels at `dpi` dots per inch: the
    // window colour, then a line through the middle from edge to edge with the pen, its
    // width round(dpi × width / 254) pixels, dashed as printed.
    static void PaintPenPreview(Canvas& canvas, const TPen& pen, QSize size, double dpi,
                                TColor window, const DashLengths& dash);

    PenEditor* Editor = nullptr;
    PenStyleBox* StyleComboBox = nullptr;
    QSpinBox* WidthSpinEdit = nullptr;
    ColorButton* ColourButton = nullptr;
    QWidget* PaintBox = nullptr;
};

} // namespace corvix
