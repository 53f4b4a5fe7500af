#pragma once
// "Image Properties": the dialog of a picture on a page. It works on its own copy of the
// image (PlotImage); the caller fills that copy before showing it and copies it back after
// OK.
#include "model/TPlotImage.h"
#include "ports/Ports.h"
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvix {

class TPictureForm : public TransferDialog {
    Q_OBJECT
  public:
    // `help` may be null: the Help button is then hidden.
    TPictureForm(FileDialogPort& files, Prompter& prompter, HelpPort* help = nullptr,
                 QWidget* parent = nullptr);

    // The working image.
    TPlotImage PlotImage;

    // Shows the dialog modally on `image`; the edited image on OK, nothing on Cancel.
    std::optional<TPlotImage> run(const TPlotImage& image);

    // The controls from the working image, as on show.
    void TransferImagetoForm();
    // The controls into the working image. A field that does not hold a number takes the
    // focus and nothing is copied: returns false.
    bool TransferFormtoImage();

    // Handlers, public so that tests can drive the dialog without exec().
    void FormShow() override;
    void WidthEditExit();
    void HeightEditExit();
    void LoadButtonClick();
    void OKButtonClick() override;

    QLineEdit* WidthEdit = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QLineEdit* XOrigEdit = nullptr;
    QLineEdit* YOrigEdit = nullptr;
    QCheckBox* ARCheckBox = nullptr;
    QCheckBox* BorderCheckBox = nullptr;
    QLineEdit* PNameEdit = nullptr;
    QPushButton* LoadButton = nullptr;
    QLabel* Preview = nullptr;

  private:
    void showPreview();

    FileDialogPort& files_;
    Prompter& prompter_;
};

} // namespace corvix
