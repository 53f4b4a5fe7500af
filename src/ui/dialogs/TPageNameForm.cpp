/*
 * Edits one page name. run hands PageName and the starting name to runOn, and FormShow puts
 * PageName into the edit. OK copies the edit's text back exactly as typed, with no trimming and no
 * check for an empty name.
 */
#include "ui/dialogs/TPageNameForm.h"

#include "ports/HelpTopics.h"
#include "ui/Texts.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvix {

TPageNameForm::TPageNameForm(HelpPort* help, QWidget* parent)
    : TransferDialog(parent, help, kPageNameHelpTopic) {
    setObjectName(QStringLiteral("PageNameForm"));
    setWindowTitle(texts::pageNameCaption());
    auto* main = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Name"), this);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMinimumWidth(260);
    label->setBuddy(Edit);
    main->addWidget(label);
    main->addWidget(Edit);
    addButtonRow(main);
}

std::optional<QString> TPageNameForm::run(const QString& name) {
    return runOn(PageName, name);
}

void TPageNameForm::FormShow() {
    Edit->setText(PageName);
    // Selected so that typing replaces the old name.
    Edit->selectAll();
    Edit->setFocus();
}

void TPageNameForm::OKButtonClick() {
    PageName = Edit->text();
    accept();
}

} // namespace corvix
