#pragma once
// "Page Name": one edit box holding the name of the current page. The caller fills it and
// reads the typed text back after OK.
#include "ports/Ports.h"
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QLineEdit;

namespace corvix {

class TPageNameForm : public TransferDialog {
    Q_OBJECT
  public:
    // `help` may be null: the Help button is then hidden.
    explicit TPageNameForm(HelpPort* help = nullptr, QWidget* parent = nullptr);

    // The working name: the edit's text after OK.
    QString PageName;

    // Shows the dialog modally on `name`; the typed text on OK, nothing on Cancel.
    std::optional<QString> run(const QString& name);

    // Handlers, public so that tests can drive the dialog without exec().
    void FormShow() override;
    void OKButtonClick() override;

    QLineEdit* Edit = nullptr;
};

} // namespace corvix
