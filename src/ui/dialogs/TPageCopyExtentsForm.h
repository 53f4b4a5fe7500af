#pragma once
// "Clipboard Page Properties": which area of a page a clipboard copy (and the metafile
// export) takes: the whole printable area, or set edges in millimetres, each of which may
// come from the page's objects instead; and whether the copy is turned 90 degrees left.
#include "app/OutputCommands.h" // PageCopyExtents, PageCopyPicture
#include "ports/Ports.h"
#include "ui/dialogs/TransferDialog.h"
#include <QRectF>
#include <QSizeF>
#include <optional>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace corvix {

class TPageCopyExtentsForm : public TransferDialog {
    Q_OBJECT
  public:
    TPageCopyExtentsForm(Prompter& prompter, QWidget* parent = nullptr);

    void setValues(const PageCopyExtents& v, const PageCopyPicture& picture = {});
    const PageCopyExtents& values() const { return values_; }

    // Shows the dialog modally; the values on OK, nothing on Cancel.
    std::optional<PageCopyExtents> run(const PageCopyExtents& v,
                                       const PageCopyPicture& picture = {});

    // The area the picture hatches, in millimetres (for the current values).
    QRectF hatchedArea() const;

    QRadioButton* PageRadioButton = nullptr; // tag 1
    QRadioButton* SetRadioButton = nullptr;  // tag 0
    QSpinBox* XMinSpinEdit = nullptr;
    QSpinBox* YMinSpinEdit = nullptr;
    QSpinBox* XMaxSpinEdit = nullptr;
    QSpinBox* YMaxSpinEdit = nullptr;
    QCheckBox* LCheckBox = nullptr;
    QCheckBox* TCheckBox = nullptr;
    QCheckBox* RCheckBox = nullptr;
    QCheckBox* BCheckBox = nullptr;
    QCheckBox* RotateCheckBox = nullptr;
    QWidget* PagePicture = nullptr;

    // A click on a mode button or an automatic box: the mode from the control's tag
    // (1 = page extents), then which controls can be used.
    void RadioButtonClick(int tag);
    // Checks the set edges; closes with OK when they make an area.
    void OKButtonClick() override;

  private:
    void updateEnabled();
    void readControls();

    Prompter& prompter_;
    PageCopyExtents values_;
    PageCopyPicture picture_;
};

} // namespace corvix
