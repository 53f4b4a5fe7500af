/*
 * Runs the snap setup dialog over a working SnapSettings. FormShow fills the density box and the
 * four snap check boxes from Snap, and each handler writes its change straight back into Snap, so
 * nothing is transferred on OK. FormShow fills under a FillGuard, and all handlers are connected
 * through unlessFilling.
 */
#include "ui/dialogs/TSnapSetupForm.h"

#include "base/Rounding.h"
#include "ports/HelpTopics.h"
#include "ui/Texts.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

// Bounds of the density box in whole millimetres; FormShow clamps the stored density into them.
constexpr int kMinDensity = 1;
constexpr int kMaxDensity = 100;

QCheckBox* namedCheckBox(const QString& caption, const char* name, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

TSnapSetupForm::TSnapSetupForm(HelpPort* help, QWidget* parent)
    : TransferDialog(parent, help, kSnapSetupHelpTopic) {
    setObjectName(QStringLiteral("SnapSetupForm"));
    setWindowTitle(texts::snapSetupCaption());
    auto* main = new QVBoxLayout(this);

    auto* gridBox = new QGroupBox(QStringLiteral("Page Grid"), this);
    auto* row = new QHBoxLayout(gridBox);
    auto* densityLabel = new QLabel(QStringLiteral("Page Grid &Density"), gridBox);
    PrecisionSpinEdit = new QSpinBox(gridBox);
    PrecisionSpinEdit->setObjectName(QStringLiteral("PrecisionSpinEdit"));
    PrecisionSpinEdit->setRange(kMinDensity, kMaxDensity);
    // The buddy makes the label's Alt+D mnemonic move the focus to the box.
    densityLabel->setBuddy(PrecisionSpinEdit);
    row->addWidget(densityLabel);
    row->addStretch(1);
    row->addWidget(PrecisionSpinEdit);
    row->addWidget(new QLabel(QStringLiteral("mm"), gridBox));
    main->addWidget(gridBox);

    auto* snapBox = new QGroupBox(QStringLiteral("Snap"), this);
    auto* checks = new QVBoxLayout(snapBox);
    SnapPlotCheckBox =
        namedCheckBox(QStringLiteral("Snap &Plots to Page Grid"), "SnapPlotCheckBox", snapBox);
    SnapTextCheckBox = namedCheckBox(QStringLiteral("Snap &Text and Legend to Page Grid"),
                                     "SnapTextCheckBox", snapBox);
    SnapShapeCheckBox =
        namedCheckBox(QStringLiteral("Snap &Shapes to Page Grid"), "SnapShapeCheckBox", snapBox);
    SnapPictureCheckBox =
        namedCheckBox(QStringLiteral("Snap &Images to Page Grid"), "SnapPictureCheckBox", snapBox);
    for (QCheckBox* c :
         {SnapPlotCheckBox, SnapTextCheckBox, SnapShapeCheckBox, SnapPictureCheckBox}) {
        checks->addWidget(c);
        // All four boxes share one handler that copies every box, so any toggle writes all four
        // flags.
        connect(c, &QCheckBox::toggled, this, unlessFilling(&TSnapSetupForm::SnapCheckBoxClick));
    }
    main->addWidget(snapBox);

    addButtonRow(main);

    connect(PrecisionSpinEdit, &QSpinBox::valueChanged, this,
            unlessFilling(&TSnapSetupForm::PrecisionSpinEditChange));
}

std::optional<SnapSettings> TSnapSetupForm::run(const SnapSettings& snap) {
    return runOn(Snap, snap);
}

void TSnapSetupForm::FormShow() {
    const FillGuard guard(*this);
    // The box holds whole millimetres; a density read from a file is shown rounded and kept
    // unless the box is changed.
    const double p = Snap.Precision;
    // 7.6 shows as 8, 250 as 100, and 0, NaN or an infinity as 1.
    PrecisionSpinEdit->setValue(
        std::clamp(std::isfinite(p) ? roundEven(p) : kMinDensity, kMinDensity, kMaxDensity));
    SnapPlotCheckBox->setChecked(Snap.SnapPlot);
    SnapTextCheckBox->setChecked(Snap.SnapText);
    SnapShapeCheckBox->setChecked(Snap.SnapShape);
    SnapPictureCheckBox->setChecked(Snap.SnapPicture);
    PrecisionSpinEdit->setFocus();
}

void TSnapSetupForm::PrecisionSpinEditChange() {
    // The box's whole number replaces the density, so once the box is changed Snap.Precision holds
    // whole millimetres from 1 to 100.
    Snap.Precision = PrecisionSpinEdit->value();
}

void TSnapSetupForm::SnapCheckBoxClick() {
    Snap.SnapPlot = SnapPlotCheckBox->isChecked();
    Snap.SnapText = SnapTextCheckBox->isChecked();
    Snap.SnapShape = SnapShapeCheckBox->isChecked();
    Snap.SnapPicture = SnapPictureCheckBox->isChecked();
}

} // namespace corvix
