#pragma once
// "Export Pages": the format of the file (PDF, SVG, PNG, enhanced metafile), which pages a
// PDF takes, and the resolution of a PNG. The file name is asked for afterwards.
#include "app/OutputCommands.h" // ExportChoice
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace corvix {

class TExportForm : public TransferDialog {
    Q_OBJECT
  public:
    explicit TExportForm(QWidget* parent = nullptr);

    void setChoice(const ExportChoice& c, int pageCount);
    ExportChoice choice() const;
    // Shows the dialog modally; the choice on OK, nothing on Cancel. The dialog keeps its
    // states from one use to the next.
    std::optional<ExportChoice> run(int pageCount);

    QComboBox* FormatComboBox = nullptr;
    QRadioButton* CurrentPageRadioButton = nullptr;
    QRadioButton* AllPagesRadioButton = nullptr;
    QSpinBox* DpiSpinEdit = nullptr;

  private:
    void updateEnabled();
    int pageCount_ = 1;
};

} // namespace corvix
