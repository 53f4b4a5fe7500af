/*
 * Edits the three dash-pattern lengths as text boxes over the working DashLengths. run hands
 * Lengths and the starting lengths to runOn. FormShow fills the boxes from Lengths. OK copies the
 * boxes back only when checkLineStyles returns lengths, so on any fault the dialog stays open.
 */
#include "ui/dialogs/TLineStylesForm.h"

#include "app/StyleCommands.h"
#include "ports/HelpTopics.h"
#include "ui/Texts.h"
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvix {

TLineStylesForm::TLineStylesForm(Prompter& prompter, HelpPort* help, QWidget* parent)
    : TransferDialog(parent, help, kLineStylesHelpTopic), prompter_(prompter) {
    setObjectName(QStringLiteral("LineStylesForm"));
    setWindowTitle(texts::lineStylesCaption());
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    main->addLayout(grid);
    // Builds one grid row: the caption, the edit and an "mm" unit label. The buddy lets the
    // caption's mnemonic move the focus to the edit.
    auto row = [this, grid](int r, const QString& caption, const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), r, 2);
        return edit;
    };
    DashEdit = row(0, QStringLiteral("Dash Length"), "DashEdit");
    DotEdit = row(1, QStringLiteral("Dot Length"), "DotEdit");
    SpaceEdit = row(2, QStringLiteral("Space Length"), "SpaceEdit");
    DefaultButton = new QPushButton(QStringLiteral("&Restore Defaults"), this);
    DefaultButton->setObjectName(QStringLiteral("DefaultButton"));
    // Kept off auto-default so that pressing Enter in an edit never presses Restore Defaults.
    DefaultButton->setAutoDefault(false);
    grid->addWidget(DefaultButton, 3, 1);
    addButtonRow(main);
    connect(DefaultButton, &QPushButton::clicked, this, [this] { DefaultButtonClick(); });
}

std::optional<DashLengths> TLineStylesForm::run(const DashLengths& lengths) {
    return runOn(Lengths, lengths);
}

void TLineStylesForm::FormShow() {
    TransferLengthstoForm();
    DashEdit->setFocus();
}

void TLineStylesForm::TransferLengthstoForm() {
    FillGuard guard(*this);
    // Remembered so that checkLineStyles is given the lengths the boxes were filled from, along
    // with their texts.
    shown_ = Lengths;
    const LineStyleTexts t = lineStyleTexts(Lengths);
    DashEdit->setText(t.dash);
    DotEdit->setText(t.dot);
    SpaceEdit->setText(t.space);
}

bool TLineStylesForm::TransferFormtoLengths() {
    const LineStylesCheck check =
        checkLineStyles({DashEdit->text(), DotEdit->text(), SpaceEdit->text()}, shown_);
    // Every message is shown, in the check's order, before any focus moves.
    for (const QString& m : check.messages)
        prompter_.error(m);
    switch (check.focus) {
    case LineStyleBox::Dash:
        DashEdit->setFocus();
        break;
    case LineStyleBox::Dot:
        DotEdit->setFocus();
        break;
    case LineStyleBox::Space:
        SpaceEdit->setFocus();
        break;
    case LineStyleBox::None:
        break;
    }
    // When the check gives no lengths, Lengths stays as it was and OK leaves the dialog open.
    if (!check.lengths)
        return false;
    Lengths = *check.lengths;
    return true;
}

void TLineStylesForm::DefaultButtonClick() {
    // Only the texts change here; Lengths takes the defaults only after OK passes the check.
    const LineStyleTexts t = defaultLineStyleTexts();
    DashEdit->setText(t.dash);
    DotEdit->setText(t.dot);
    SpaceEdit->setText(t.space);
}

void TLineStylesForm::OKButtonClick() {
    if (TransferFormtoLengths())
        accept();
}

} // namespace corvix
