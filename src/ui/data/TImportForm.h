#pragma once
// "Import Data Format": how delimited text is split into columns. One dialog serves the
// main window's import and paste, the batch command and the data window; it is created once
// and kept for the whole run, so its controls keep their states from one use to the next
// (the consecutive-delimiter choice is stored nowhere else).
#include "data/DelimitedReader.h"
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace corvix {

class TImportForm : public TransferDialog {
    Q_OBJECT
  public:
    explicit TImportForm(QWidget* parent = nullptr);

    // The controls' states as settings, and back.
    ImportSettings settings() const;
    void setSettings(const ImportSettings& s);

    // The plot data delimiter fields are shown for the main window's import and paste and
    // for the batch command, hidden for the data window.
    void setPlotDataDelimiterVisible(bool visible);
    bool plotDataDelimiterVisible() const { return plotDataDelimiterVisible_; }

    // The batch command shows the dialog once for all its files; the plot data delimiter
    // fields are shown while in batch mode.
    void setBatchMode(bool on);
    bool batchMode() const { return batchMode_; }

    // Shows the dialog modally; the settings on OK, nothing on Cancel.
    std::optional<ImportSettings> run(bool showPlotDataDelimiter);

    // The controls, named as the dialog names them.
    QGroupBox* DRadioGroup = nullptr;      // "Column Delimiting Character"
    QButtonGroup* DRadioButtons = nullptr; // its items, id = DelimiterChoice
    QLineEdit* OtherEdit = nullptr;
    QSpinBox* RowsSpinEdit = nullptr;
    QRadioButton* AllRadioButton = nullptr;
    QRadioButton* RangeRadioButton = nullptr;
    QSpinBox* CFromSpinEdit = nullptr;
    QSpinBox* CToSpinEdit = nullptr;
    QRadioButton* TwoRadioButton = nullptr;
    QSpinBox* FirstSpinEdit = nullptr;
    QSpinBox* SecondSpinEdit = nullptr;
    QCheckBox* ConsecCheckBox = nullptr;
    QLabel* PlotDataLabel = nullptr;
    QLineEdit* PlotDataDelimiterEdit = nullptr;

    QRadioButton* delimiterButton(int choice) const;

  private:
    void selectColumnMode(QRadioButton* button);
    void updateOtherEdit();
    void updatePlotDataFields();

    bool plotDataDelimiterVisible_ = false;
    bool batchMode_ = false;
};

} // namespace corvix
