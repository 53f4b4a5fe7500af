// The snap setup dialog: it shows the document's grid density and snap switches, and every
// control changes the working settings at once.
#include "ui/dialogs/TSnapSetupForm.h"
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace corvix;

TEST(SnapSetupForm, ShowsTheSettingsAndEveryControlChangesThemAtOnce) {
    TSnapSetupForm form;
    EXPECT_EQ(form.windowTitle(), "Snap Setup");
    ASSERT_NE(form.HelpButton, nullptr);
    EXPECT_TRUE(form.HelpButton->isHidden()) << "no help port";
    EXPECT_EQ(form.PrecisionSpinEdit->minimum(), 1);
    EXPECT_EQ(form.PrecisionSpinEdit->maximum(), 100);
    EXPECT_EQ(form.SnapTextCheckBox->text(), "Snap &Text and Legend to Page Grid");

    form.Snap.Precision = 5;
    form.Snap.SnapPlot = true;
    form.Snap.SnapText = false;
    form.Snap.SnapShape = true;
    form.Snap.SnapPicture = false;
    form.FormShow();
    EXPECT_EQ(form.PrecisionSpinEdit->value(), 5);
    EXPECT_TRUE(form.SnapPlotCheckBox->isChecked());
    EXPECT_FALSE(form.SnapTextCheckBox->isChecked());
    EXPECT_TRUE(form.SnapShapeCheckBox->isChecked());
    EXPECT_FALSE(form.SnapPictureCheckBox->isChecked());

    form.PrecisionSpinEdit->setValue(12);
    EXPECT_EQ(form.Snap.Precision, 12);
    form.SnapPlotCheckBox->click();
    form.SnapTextCheckBox->click();
    form.SnapPictureCheckBox->click();
    EXPECT_FALSE(form.Snap.SnapPlot);
    EXPECT_TRUE(form.Snap.SnapText);
    EXPECT_TRUE(form.Snap.SnapShape);
    EXPECT_TRUE(form.Snap.SnapPicture);
}

// A density from a file need not be whole or in the box's range: the box shows it rounded or
// at the nearest end, and the density is kept unless the box is changed.
TEST(SnapSetupForm, DensityOutsideTheBoxIsShownNearAndKept) {
    const struct {
        double precision;
        int shown;
    } cases[] = {{2.5, 2}, {7.6, 8},   {0.2, 1},
                 {-3, 1},  {250, 100}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        TSnapSetupForm form;
        form.Snap.Precision = c.precision;
        form.FormShow();
        EXPECT_EQ(form.PrecisionSpinEdit->value(), c.shown) << c.precision;
        if (std::isnan(c.precision))
            EXPECT_TRUE(std::isnan(form.Snap.Precision));
        else
            EXPECT_EQ(form.Snap.Precision, c.precision);
    }
}
