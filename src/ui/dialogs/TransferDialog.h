#pragma once
// The skeleton of the modal dialogs that edit a copy of one value: the caller fills the
// dialog, runs it and takes the value back on OK. It brings the OK/Cancel/Help row, the
// non-spontaneous show that fills the controls (FormShow), the guard that keeps the change
// handlers quiet while the controls are being filled, and the modal run itself.
#include "ports/Ports.h"
#include <QDialog>
#include <QString>
#include <optional>
#include <utility>

class QBoxLayout;
class QPushButton;
class QShowEvent;

namespace corvix {

class TransferDialog : public QDialog {
    Q_OBJECT
  public:
    // Fills the controls from the working value as the dialog is shown; nothing by default.
    virtual void FormShow() {}
    // OK: closes the dialog with OK; a dialog that checks its fields first overrides it.
    virtual void OKButtonClick() { accept(); }
    // Help: the dialog's help topic, when the dialog has a help port.
    void HelpButtonClick();

    // True while the controls are being filled from the working value.
    bool filling() const { return filling_; }

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    // Only for a dialog with a help topic; hidden while it has no help port.
    QPushButton* HelpButton = nullptr;

  protected:
    // `help` may be null: the Help button is then hidden. `helpTopic` 0: no Help button.
    explicit TransferDialog(QWidget* parent, HelpPort* help = nullptr, int helpTopic = 0);

    // Adds the button row to `layout` (right-aligned OK, Cancel, then Help for a dialog with
    // a help topic). Called where the row belongs in the tab order.
    void addButtonRow(QBoxLayout* layout, const QString& okText = QStringLiteral("OK"));

    // Shows the dialog modally: true on OK.
    bool runModal();
    // Shows the dialog modally on `value`, copied into `working` first; the working value on
    // OK, nothing on Cancel.
    template <class T> std::optional<T> runOn(T& working, const T& value) {
        working = value;
        if (!runModal())
            return std::nullopt;
        return working;
    }

    // Marks the controls as being filled for its lifetime.
    class FillGuard {
      public:
        explicit FillGuard(TransferDialog& dialog)
            : dialog_(dialog), was_(std::exchange(dialog.filling_, true)) {}
        ~FillGuard() { dialog_.filling_ = was_; }
        FillGuard(const FillGuard&) = delete;
        FillGuard& operator=(const FillGuard&) = delete;

      private:
        TransferDialog& dialog_;
        bool was_;
    };

    // `handler` wrapped to do nothing while the controls are being filled.
    template <class D> auto unlessFilling(void (D::*handler)()) {
        return [this, handler] {
            if (!filling_)
                (static_cast<D*>(this)->*handler)();
        };
    }

    void showEvent(QShowEvent* e) override;

  private:
    HelpPort* help_;
    int helpTopic_;
    bool filling_ = false;
};

} // namespace corvix
