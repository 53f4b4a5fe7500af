#pragma once
// "Select": a list to choose one entry from. The caller sets the caption, fills the list and
// may select an entry; OK is enabled only while an entry is selected, and a double click on
// an entry chooses it.
#include "ui/dialogs/TransferDialog.h"
#include <QStringList>
#include <optional>

class QListWidget;

namespace corvix {

class TSelectListForm : public TransferDialog {
    Q_OBJECT
  public:
    explicit TSelectListForm(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    // Selects entry `index`; -1 (or any index the list does not have) selects none.
    void setItemIndex(int index);
    // The selected entry, -1 when none is.
    int ItemIndex() const;

    // Shows the dialog modally; the chosen index on OK, nothing on Cancel.
    std::optional<int> run(const QString& caption, const QStringList& items, int selected);

    QListWidget* ListBox = nullptr;

    // Enables OK while an entry is selected.
    void ListBoxClick();
    // On show: OK follows the selection.
    void FormShow() override;
    // Closes with OK only while an entry is selected.
    void OKButtonClick() override;
};

} // namespace corvix
