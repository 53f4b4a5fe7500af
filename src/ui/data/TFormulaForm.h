#pragma once
// "Formula Y=": the formula of X that fills a column. The memo holds one line: Enter
// presses OK, and line breaks that come in by pasting become blanks.
#include <QDialog>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace corvix {

class TFormulaForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFormulaForm(QWidget* parent = nullptr);

    QString formula() const;
    void setFormula(const QString& text);

    // Shows the dialog modally on `formula`; the edited text on OK, nothing on Cancel.
    std::optional<QString> run(const QString& formula);

    QPlainTextEdit* Memo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
};

} // namespace corvix
