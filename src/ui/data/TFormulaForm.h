#pragma once
// "Formula Y=": the formula of X that fills a column. The memo holds one line: Enter
// presses OK, and line breaks that come in by pasting become blanks.
#include "ui/dialogs/TransferDialog.h"
#include <optional>

class QPlainTextEdit;

namespace corvix {

class TFormulaForm : public TransferDialog {
    Q_OBJECT
  public:
    explicit TFormulaForm(QWidget* parent = nullptr);

    QString formula() const;
    void setFormula(const QString& text);

    // Shows the dialog modally on `formula`; the edited text on OK, nothing on Cancel.
    std::optional<QString> run(const QString& formula);

    QPlainTextEdit* Memo = nullptr;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

} // namespace corvix
