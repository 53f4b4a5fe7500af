/*
 * Builds the import format dialog and converts between its controls and ImportSettings. settings()
 * reads the controls into a struct, and setSettings() writes one back under a FillGuard, so the
 * widgets' signals can tell a fill from user input. The delimiter buttons and the column-mode
 * buttons use button ids that match the stored numbers, so each conversion is a lookup by id. Two
 * flags, one set per run and one set for batch use, decide together whether the plot data
 * delimiter row is shown. run() shows the dialog modally and returns the settings only on OK.
 */
#include "ui/data/TImportForm.h"

#include "ui/Texts.h"
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace corvix {

namespace {

// These are the upper limits of the column spin boxes and the ignored-lines spin box.
constexpr int kMaxColumn = 99999;
constexpr int kMaxIgnoredLines = 999999999;
// The Other delimiter takes at most five characters. setSettings cuts stored text to the same
// length.
constexpr int kOtherLength = 5;

// Creates a named spin box with its range set before its value, so the value is not clamped by the
// default range.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

} // namespace

TImportForm::TImportForm(QWidget* parent) : TransferDialog(parent) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(texts::importFormatCaption());
    auto* main = new QVBoxLayout(this);

    // Column Delimiting Character
    DRadioGroup = new QGroupBox(QStringLiteral("Column Delimiting Character"), this);
    DRadioGroup->setObjectName(QStringLiteral("DRadioGroup"));
    DRadioButtons = new QButtonGroup(DRadioGroup);
    DRadioButtons->setObjectName(QStringLiteral("DRadioButtons"));
    auto* dl = new QGridLayout(DRadioGroup);
    const QString items[] = {QStringLiteral("Space"),
                             QStringLiteral("Tab"),
                             QStringLiteral("Tab and/or Space"),
                             QStringLiteral("Comma"),
                             QStringLiteral("Comma and/or Space"),
                             QStringLiteral("Other")};
    // The button ids run from 0 to dcOther in the same order as items, so each id equals its
    // delimiter choice. The list must stay in step with the enum.
    for (int i = 0; i <= dcOther; ++i) {
        auto* b = new QRadioButton(items[i], DRadioGroup);
        b->setObjectName(QStringLiteral("DRadioGroupItem%1").arg(i));
        DRadioButtons->addButton(b, i);
        dl->addWidget(b, i, 0);
    }
    OtherEdit = new QLineEdit(DRadioGroup);
    OtherEdit->setObjectName(QStringLiteral("OtherEdit"));
    OtherEdit->setMaxLength(kOtherLength);
    // The Other field sits in the same grid row as the Other button, to its right.
    dl->addWidget(OtherEdit, dcOther, 1);
    main->addWidget(DRadioGroup);

    // Ignore First n Lines
    auto* rows = new QHBoxLayout();
    rows->addWidget(new QLabel(QStringLiteral("Ignore First"), this));
    RowsSpinEdit = spinBox(this, "RowsSpinEdit", 0, kMaxIgnoredLines, 0);
    rows->addWidget(RowsSpinEdit);
    rows->addWidget(new QLabel(QStringLiteral("Lines"), this));
    rows->addStretch(1);
    main->addLayout(rows);

    // Which columns
    auto* columns = new QGridLayout();
    // The three column modes are grouped so that only one can be checked at a time. Ids 0, 1 and 2
    // are the ColumnMode values that settings() and setSettings() use.
    auto* modes = new QButtonGroup(this);
    modes->setObjectName(QStringLiteral("ColumnModeButtons"));
    AllRadioButton = new QRadioButton(QStringLiteral("All Columns"), this);
    AllRadioButton->setObjectName(QStringLiteral("AllRadioButton"));
    RangeRadioButton = new QRadioButton(QStringLiteral("Columns from"), this);
    RangeRadioButton->setObjectName(QStringLiteral("RangeRadioButton"));
    TwoRadioButton = new QRadioButton(QStringLiteral("Column"), this);
    TwoRadioButton->setObjectName(QStringLiteral("TwoRadioButton"));
    modes->addButton(AllRadioButton, 0);
    modes->addButton(RangeRadioButton, 1);
    modes->addButton(TwoRadioButton, 2);
    CFromSpinEdit = spinBox(this, "CFromSpinEdit", 1, kMaxColumn, 1);
    CToSpinEdit = spinBox(this, "CToSpinEdit", 1, kMaxColumn, 1);
    FirstSpinEdit = spinBox(this, "FirstSpinEdit", 1, kMaxColumn, 1);
    SecondSpinEdit = spinBox(this, "SecondSpinEdit", 1, kMaxColumn, 1);
    columns->addWidget(AllRadioButton, 0, 0);
    columns->addWidget(RangeRadioButton, 1, 0);
    columns->addWidget(CFromSpinEdit, 1, 1);
    columns->addWidget(new QLabel(QStringLiteral("to"), this), 1, 2);
    columns->addWidget(CToSpinEdit, 1, 3);
    columns->addWidget(TwoRadioButton, 2, 0);
    columns->addWidget(FirstSpinEdit, 2, 1);
    columns->addWidget(new QLabel(QStringLiteral("and"), this), 2, 2);
    columns->addWidget(SecondSpinEdit, 2, 3);
    columns->setColumnStretch(4, 1);
    main->addLayout(columns);

    ConsecCheckBox = new QCheckBox(QStringLiteral("Treat Consecutive Delimiters as One"), this);
    ConsecCheckBox->setObjectName(QStringLiteral("ConsecCheckBox"));
    main->addWidget(ConsecCheckBox);

    auto* plotData = new QHBoxLayout();
    PlotDataLabel = new QLabel(QStringLiteral("Plot Data Delimiter"), this);
    PlotDataLabel->setObjectName(QStringLiteral("PlotDataLabel"));
    PlotDataDelimiterEdit = new QLineEdit(this);
    PlotDataDelimiterEdit->setObjectName(QStringLiteral("PlotDataDelimiterEdit"));
    PlotDataLabel->setBuddy(PlotDataDelimiterEdit);
    plotData->addWidget(PlotDataLabel);
    plotData->addWidget(PlotDataDelimiterEdit, 1);
    main->addLayout(plotData);

    addButtonRow(main);

    // Any change of delimiter enables or disables the Other field. This connection does not check
    // filling(), so it also runs while settings are loaded.
    connect(DRadioButtons, &QButtonGroup::idToggled, this, [this] { updateOtherEdit(); });
    // Touching a column number chooses the mode it belongs to.
    for (QSpinBox* s : {CFromSpinEdit, CToSpinEdit})
        connect(s, &QSpinBox::valueChanged, this, [this] { selectColumnMode(RangeRadioButton); });
    // Only this row's spin boxes select the two-columns mode. Each spin box pair chooses its own
    // radio button.
    for (QSpinBox* s : {FirstSpinEdit, SecondSpinEdit})
        connect(s, &QSpinBox::valueChanged, this, [this] { selectColumnMode(TwoRadioButton); });

    // The controls start from a default-constructed ImportSettings, so the dialog always has a
    // delimiter and a column mode checked.
    setSettings(ImportSettings());
    updatePlotDataFields();
}

// Returns null when no button has that id.
QRadioButton* TImportForm::delimiterButton(int choice) const {
    return qobject_cast<QRadioButton*>(DRadioButtons->button(choice));
}

// This is reached from the spin boxes' valueChanged. It only moves the mode for changes the user
// makes, not for changes made while setSettings is filling.
void TImportForm::selectColumnMode(QRadioButton* button) {
    // Filling the spin boxes from settings does not choose their mode.
    if (!filling())
        button->setChecked(true);
}

void TImportForm::updateOtherEdit() {
    OtherEdit->setEnabled(DRadioButtons->checkedId() == dcOther);
}

void TImportForm::updatePlotDataFields() {
    // The row is shown when either the caller asked for it or batch mode is on, so turning one
    // flag off does not hide a row the other still needs.
    const bool show = plotDataDelimiterVisible_ || batchMode_;
    PlotDataLabel->setVisible(show);
    PlotDataDelimiterEdit->setVisible(show);
    // adjustSize lets the dialog shrink or grow to fit the row as it appears or disappears.
    adjustSize();
}

void TImportForm::setPlotDataDelimiterVisible(bool visible) {
    plotDataDelimiterVisible_ = visible;
    updatePlotDataFields();
}

void TImportForm::setBatchMode(bool on) {
    batchMode_ = on;
    updatePlotDataFields();
}

ImportSettings TImportForm::settings() const {
    ImportSettings s;
    const int d = DRadioButtons->checkedId();
    // When no delimiter button is checked, checkedId is -1 and the choice falls back to dcTab.
    s.Delimiter = d >= 0 ? d : dcTab;
    s.Other = OtherEdit->text();
    s.Rows = RowsSpinEdit->value();
    // Two columns wins over a range, and a range wins over all columns. For example, if only
    // RangeRadioButton is checked, the mode is 1.
    s.ColumnMode = TwoRadioButton->isChecked() ? 2 : RangeRadioButton->isChecked() ? 1 : 0;
    s.RangeFrom = CFromSpinEdit->value();
    s.RangeTo = CToSpinEdit->value();
    s.First = FirstSpinEdit->value();
    s.Second = SecondSpinEdit->value();
    s.Consecutive = ConsecCheckBox->isChecked();
    s.PlotDataDelimiter = PlotDataDelimiterEdit->text();
    return s;
}

void TImportForm::setSettings(const ImportSettings& s) {
    {
        // The guard covers every write in this block, so the spin boxes' valueChanged does not
        // switch the column mode while stored values are loaded.
        const FillGuard filling(*this);
        QAbstractButton* d = DRadioButtons->button(s.Delimiter);
        (d ? d : DRadioButtons->button(dcTab))->setChecked(true);
        OtherEdit->setText(s.Other.left(kOtherLength));
        RowsSpinEdit->setValue(s.Rows);
        CFromSpinEdit->setValue(s.RangeFrom);
        CToSpinEdit->setValue(s.RangeTo);
        FirstSpinEdit->setValue(s.First);
        // The spin boxes are filled before the mode is checked, so the stored mode is the one that
        // ends up checked. QSpinBox clamps out-of-range values to 1..99999.
        SecondSpinEdit->setValue(s.Second);
        (s.ColumnMode == 2   ? TwoRadioButton
         : s.ColumnMode == 1 ? RangeRadioButton
                             : AllRadioButton)
            ->setChecked(true);
        ConsecCheckBox->setChecked(s.Consecutive);
        PlotDataDelimiterEdit->setText(s.PlotDataDelimiter);
    }
    // This runs after the guard's block. If the stored delimiter was already checked, no toggle
    // signal fires, so the Other field's enabled state is set here directly.
    updateOtherEdit();
}

std::optional<ImportSettings> TImportForm::run(bool showPlotDataDelimiter) {
    // The visibility is set again on every run, because one dialog serves callers that want the
    // row and callers that don't.
    setPlotDataDelimiterVisible(showPlotDataDelimiter);
    if (!runModal())
        return std::nullopt;
    return settings();
}

} // namespace corvix
