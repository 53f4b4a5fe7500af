/*
 * Builds the export dialog with four formats, a PNG resolution and a choice between the current
 * page and all pages. updateEnabled keeps the options consistent with the format. Only PNG uses
 * the resolution, and only a PDF of a multi-page document can take all pages. The dialog keeps its
 * state between runs, and run refreshes the page count before it is shown.
 */
#include "ui/dialogs/TExportForm.h"

#include "ui/Texts.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace corvix {

TExportForm::TExportForm(QWidget* parent) : TransferDialog(parent) {
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(texts::exportPagesCaption());
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    FormatComboBox = new QComboBox(this);
    FormatComboBox->setObjectName(QStringLiteral("FormatComboBox"));
    // The item order is the format number. Index 0 to 3 must match the ExportChoice format values
    // used below.
    FormatComboBox->addItems({QStringLiteral("PDF document (vector, all or one page)"),
                              QStringLiteral("SVG picture (vector)"), QStringLiteral("PNG picture"),
                              QStringLiteral("Enhanced metafile")});
    form->addRow(QStringLiteral("&Format:"), FormatComboBox);
    DpiSpinEdit = new QSpinBox(this);
    DpiSpinEdit->setObjectName(QStringLiteral("DpiSpinEdit"));
    // The resolution runs from 10 to 1200 dpi and steps by 50, starting at 150.
    DpiSpinEdit->setRange(10, 1200);
    DpiSpinEdit->setSingleStep(50);
    DpiSpinEdit->setSuffix(QStringLiteral(" dpi"));
    DpiSpinEdit->setValue(150);
    form->addRow(QStringLiteral("&Resolution:"), DpiSpinEdit);
    main->addLayout(form);

    auto* pages = new QGroupBox(QStringLiteral("Pages"), this);
    auto* pagesLayout = new QVBoxLayout(pages);
    CurrentPageRadioButton = new QRadioButton(QStringLiteral("&Current page"), pages);
    CurrentPageRadioButton->setObjectName(QStringLiteral("CurrentPageRadioButton"));
    AllPagesRadioButton = new QRadioButton(QStringLiteral("&All pages"), pages);
    AllPagesRadioButton->setObjectName(QStringLiteral("AllPagesRadioButton"));
    CurrentPageRadioButton->setChecked(true);
    pagesLayout->addWidget(CurrentPageRadioButton);
    pagesLayout->addWidget(AllPagesRadioButton);
    main->addWidget(pages);

    addButtonRow(main, QStringLiteral("&OK"));

    // Changing the format re-checks which options apply, and may move the page choice back to the
    // current page.
    connect(FormatComboBox, &QComboBox::currentIndexChanged, this, [this] { updateEnabled(); });
    updateEnabled();
}

void TExportForm::setChoice(const ExportChoice& c, int pageCount) {
    pageCount_ = pageCount;
    // The stored format is used directly as the combo index, so it relies on the item order above.
    FormatComboBox->setCurrentIndex(c.format);
    DpiSpinEdit->setValue(c.dpi);
    (c.allPages ? AllPagesRadioButton : CurrentPageRadioButton)->setChecked(true);
    updateEnabled();
}

ExportChoice TExportForm::choice() const {
    ExportChoice c;
    c.format = FormatComboBox->currentIndex();
    c.dpi = DpiSpinEdit->value();
    // Even if All pages is still checked, any format other than PDF reports a single page.
    c.allPages = c.format == ExportChoice::Pdf && AllPagesRadioButton->isChecked();
    return c;
}

void TExportForm::updateEnabled() {
    const int f = FormatComboBox->currentIndex();
    // Vector formats and the metafile ignore resolution, so only PNG enables it.
    DpiSpinEdit->setEnabled(f == ExportChoice::Png);
    // Only a PDF holds several pages.
    AllPagesRadioButton->setEnabled(f == ExportChoice::Pdf && pageCount_ > 1);
    // This stops a disabled All pages from staying checked. For example, switching from PDF to SVG
    // moves the choice to Current page.
    if (!AllPagesRadioButton->isEnabled())
        CurrentPageRadioButton->setChecked(true);
}

std::optional<ExportChoice> TExportForm::run(int pageCount) {
    // The page count can change between runs of the kept dialog, so it is set and applied before
    // showing.
    pageCount_ = pageCount;
    updateEnabled();
    if (!runModal())
        return std::nullopt;
    return choice();
}

} // namespace corvix
