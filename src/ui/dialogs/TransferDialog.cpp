/*
 * Implements the shared dialog base. The constructor only stores the help port and topic.
 * addButtonRow builds OK, Cancel and the optional Help button: OK goes through the overridable
 * OKButtonClick, Cancel goes to reject and Help goes to HelpButtonClick. Each non-spontaneous show
 * calls FormShow, so the controls are filled as the dialog appears. runModal turns exec's result
 * into true only for Accepted.
 */
#include "ui/dialogs/TransferDialog.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShowEvent>

namespace corvix {

TransferDialog::TransferDialog(QWidget* parent, HelpPort* help, int helpTopic)
    : QDialog(parent), help_(help), helpTopic_(helpTopic) {}

void TransferDialog::addButtonRow(QBoxLayout* layout, const QString& okText) {
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    OKButton = new QPushButton(okText, this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    // With topic 0 no Help button is made and HelpButton stays null. With a topic but no port, the
    // button is created hidden, and HelpButtonClick would still check both.
    if (helpTopic_ != 0) {
        HelpButton = new QPushButton(QStringLiteral("&Help"), this);
        HelpButton->setObjectName(QStringLiteral("HelpButton"));
        HelpButton->setVisible(help_ != nullptr);
        buttons->addWidget(HelpButton);
        connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    }
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // Cancel goes straight to reject. OK goes through the virtual handler so that a dialog can
    // check its fields before accepting.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TransferDialog::HelpButtonClick() {
    if (help_ && helpTopic_ != 0)
        help_->topic(helpTopic_);
}

bool TransferDialog::runModal() {
    return exec() == QDialog::Accepted;
}

void TransferDialog::showEvent(QShowEvent* e) {
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

} // namespace corvix
