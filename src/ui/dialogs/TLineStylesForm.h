#pragma once
// "Line Styles": the lengths of the document's dash pattern (dash, dot and the space between
// them) in millimetres. It works on its own copy (Lengths); the caller fills it before
// showing the dialog and stores it after OK.
#include "plot/Primitives.h"
#include "ports/Ports.h"
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QLineEdit;
class QPushButton;

namespace corvix {

class TLineStylesForm : public TransferDialog {
    Q_OBJECT
  public:
    // `help` may be null: the Help button is then hidden.
    explicit TLineStylesForm(Prompter& prompter, HelpPort* help = nullptr,
                             QWidget* parent = nullptr);

    // The working lengths.
    DashLengths Lengths;

    // Shows the dialog modally on `lengths`; the edited lengths on OK, nothing on Cancel.
    std::optional<DashLengths> run(const DashLengths& lengths);

    // The boxes from the working lengths, as on show (four significant digits).
    void TransferLengthstoForm();
    // The boxes into the working lengths. Each fault is said in turn and the last box at
    // fault takes the focus; nothing is copied then: returns false.
    bool TransferFormtoLengths();

    // Handlers, public so that tests can drive the dialog without exec().
    void FormShow() override;
    void DefaultButtonClick();
    void OKButtonClick() override;

    QLineEdit* DashEdit = nullptr;
    QLineEdit* DotEdit = nullptr;
    QLineEdit* SpaceEdit = nullptr;
    QPushButton* DefaultButton = nullptr;

  private:
    Prompter& prompter_;
    DashLengths shown_; // what the boxes were filled from
};

} // namespace corvix
