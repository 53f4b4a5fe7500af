#pragma once
// "Text Properties": the dialog of a text box or axis title. It works on its own copy of the
// box (TextBox); the caller fills that copy, the page's plots, the data sets and the default
// font before showing it, and copies TextBox back after OK.
#include "data/TPlotData.h"
#include "model/TPlotBox.h"
#include "model/TTextBox.h"
#include "ports/DialogPorts.h"
#include "ports/Ports.h"
#include "ui/dialogs/PlotChoices.h"
#include "ui/dialogs/TransferDialog.h"
#include "ui/widgets/ColorButton.h"
#include "ui/widgets/FontButton.h"
#include <QList>
#include <QPointF>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace corvix {

class TInsertTextForm : public TransferDialog {
    Q_OBJECT
  public:
    TInsertTextForm(Prompter& prompter, ColorFontDialogPort& colorFont, SelectListPort& selectList,
                    QWidget* parent = nullptr);

    // The working box.
    TTextBox TextBox;
    // The document's default font, taken by the box while "Set as default font" is checked.
    TFont DefaultTextFont;

    // The plots of the box's page, offered as "Page" followed by their names; their origins
    // re-express the box's origin when the association changes.
    void setPlots(const QList<TPlotBox>& plots);
    // The document's data sets, for "Text From Data...".
    void setPlotDatas(const QList<TPlotData>& datas) { plotDatas_ = datas; }

    // Shows the dialog modally on `box`; the edited box on OK, nothing on Cancel.
    std::optional<TTextBox> run(const TTextBox& box);

    // The controls from the working box, as on show.
    void TransferTextBoxtoForm();
    // The controls into the working box. A field that does not hold a number takes the focus
    // and nothing is copied: returns false.
    bool TransferFormtoTextBox();

    // Handlers, public so that tests can drive the dialog without exec().
    void FormShow() override;
    void FontButtonClick();
    void defaultfontcheckboxClick();
    void TransparentCheckBoxClick();
    void ColorButtonClick();
    void PlotComboBoxChange();
    void TextFromDataButtonClick();
    void OKButtonClick() override;

    QPlainTextEdit* Memo = nullptr;
    corvix::FontButton* FontButton = nullptr;
    QCheckBox* defaultfontcheckbox = nullptr;
    QSpinBox* AngleSpinEdit = nullptr;
    QCheckBox* TransparentCheckBox = nullptr;
    corvix::ColorButton* ColorButton = nullptr;
    QFrame* Shape = nullptr; // swatch of the background colour
    QCheckBox* BorderCheckBox = nullptr;
    QLineEdit* BorderFrameEdit = nullptr;
    QLabel* PlotLabel = nullptr;
    QComboBox* PlotComboBox = nullptr;
    QLineEdit* XOrigEdit = nullptr;
    QLineEdit* YOrigEdit = nullptr;
    QPushButton* TextFromDataButton = nullptr;

  private:
    void showFont();
    void showSwatch();
    void showOrigin(int significantDigits);

    Prompter& prompter_;
    SelectListPort& selectList_;
    PlotChoices plots_;
    QList<TPlotData> plotDatas_;
    int association_ = -1; // the plot the shown origin is relative to
};

} // namespace corvix
