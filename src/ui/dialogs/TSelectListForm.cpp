/*
 * Offers a single-selection list and reports the chosen row. Every path that changes the selection
 * (setItems, setItemIndex, keys, clicks, show) ends in ListBoxClick, which enables OK only while
 * ItemIndex finds a selected row. run sets the caption, the items and the selection in that order
 * before the modal run.
 */
#include "ui/dialogs/TSelectListForm.h"

#include "ui/Texts.h"
#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace corvix {

TSelectListForm::TSelectListForm(QWidget* parent) : TransferDialog(parent) {
    setObjectName(QStringLiteral("SelectListForm"));
    setWindowTitle(texts::selectListCaption());
    auto* main = new QVBoxLayout(this);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    main->addWidget(ListBox);

    addButtonRow(main, QStringLiteral("&OK"));
    OKButton->setEnabled(false);

    // Keys move the selection as well as clicks do.
    connect(ListBox, &QListWidget::itemSelectionChanged, this, [this] { ListBoxClick(); });
    // A double click first makes the clicked row the selected one, so ItemIndex returns it after
    // accept.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item) {
            ListBox->setCurrentItem(item);
            item->setSelected(true);
            ListBoxClick();
            accept();
        }
    });
}

void TSelectListForm::setItems(const QStringList& items) {
    ListBox->clear();
    ListBox->addItems(items);
    ListBoxClick();
}

void TSelectListForm::setItemIndex(int index) {
    // Clearing first lets an out-of-range index end with nothing selected: index 5 on three
    // entries leaves OK disabled.
    ListBox->clearSelection();
    if (index >= 0 && index < ListBox->count()) {
        ListBox->setCurrentRow(index);
        ListBox->item(index)->setSelected(true);
    } else {
        ListBox->setCurrentRow(-1);
    }
    ListBoxClick();
}

int TSelectListForm::ItemIndex() const {
    // Reads the selection rather than the current row, since a current row can exist with nothing
    // selected.
    const QList<QListWidgetItem*> sel = ListBox->selectedItems();
    return sel.isEmpty() ? -1 : ListBox->row(sel.first());
}

void TSelectListForm::ListBoxClick() {
    OKButton->setEnabled(ItemIndex() >= 0);
}

void TSelectListForm::FormShow() {
    ListBoxClick();
}

void TSelectListForm::OKButtonClick() {
    if (ItemIndex() >= 0)
        accept();
}

std::optional<int> TSelectListForm::run(const QString& caption, const QStringList& items,
                                        int selected) {
    setWindowTitle(caption);
    setItems(items);
    setItemIndex(selected);
    // The selection is checked again after the dialog closes, so an accept with nothing selected
    // still gives nothing.
    if (!runModal() || ItemIndex() < 0)
        return std::nullopt;
    return ItemIndex();
}

} // namespace corvix
