// The clipboard page properties dialog: its controls follow the page's values, the mode and
// the automatic boxes decide what can be edited, and OK checks the set edges.
#include "ui/dialogs/TPageCopyExtentsForm.h"
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Errors keeps every error and warning text so a test can assert exactly which message OK raised;
// information is dropped, and confirm always answers Ok so no prompt can block a test.
struct Errors : Prompter {
    QStringList shown;
    void error(const QString& text, int) override { shown << text; }
    void warning(const QString& text, int) override { shown << text; }
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return Button::Ok; }
};

// setEdges builds extents with the given corners and all four automatic boxes cleared, so every
// edge is editable and OK checks the raw numbers on both axes.
PageCopyExtents setEdges(int x0, int y0, int x1, int y1) {
    PageCopyExtents v;
    v.XMin = x0;
    v.YMin = y0;
    v.XMax = x1;
    v.YMax = y1;
    // Clearing L, T, R and B matters: a set box disables its edge's spin box, and an automatic
    // edge makes OK skip the check on that axis.
    v.L = v.T = v.R = v.B = false;
    return v;
}

} // namespace

TEST(PageCopyExtentsForm, ShowsAndStoresThePagesValues) {
    TPlotPage page;
    page.XMin = 10;
    page.YMin = 20;
    page.XMax = 150;
    page.YMax = 200;
    page.L = true;
    page.T = false;
    page.R = false;
    page.B = true;
    page.Rotate = true;
    // PageExtents 0 selects the set-extents mode, so SetRadioButton is checked and the spin boxes
    // follow the automatic boxes.
    page.PageExtents = 0;
    Errors errors;
    TPageCopyExtentsForm form(errors);
    form.setValues(PageCopyExtents::of(page));
    EXPECT_TRUE(form.SetRadioButton->isChecked());
    EXPECT_EQ(form.XMinSpinEdit->value(), 10);
    EXPECT_EQ(form.YMaxSpinEdit->value(), 200);
    EXPECT_EQ(form.XMinSpinEdit->singleStep(), 5);
    EXPECT_TRUE(form.LCheckBox->isChecked());
    EXPECT_TRUE(form.RotateCheckBox->isChecked());
    // Each edge is editable only while its automatic box is clear.
    EXPECT_FALSE(form.XMinSpinEdit->isEnabled());
    // With L and B set above, XMin and YMax are off while YMin and XMax stay on, so L governs XMin
    // and B governs YMax.
    EXPECT_TRUE(form.YMinSpinEdit->isEnabled());
    EXPECT_TRUE(form.XMaxSpinEdit->isEnabled());
    EXPECT_FALSE(form.YMaxSpinEdit->isEnabled());

    form.XMaxSpinEdit->setValue(160); // the spin boxes update the values at once
    // The click turns Rotate from true to false, which storeInto then writes back to the page.
    form.RotateCheckBox->click();
    // OKButtonClick is called directly, so the dialog need not be shown; x runs 10 to 160 and y 20
    // to 200, so both checks pass and the dialog accepts.
    form.OKButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TPlotPage stored;
    // storeInto writes the edited values onto a fresh page; L keeps the page's true because
    // nothing touched its box.
    form.values().storeInto(stored);
    EXPECT_EQ(stored.XMax, 160);
    EXPECT_FALSE(stored.Rotate);
    EXPECT_TRUE(stored.L);
    EXPECT_EQ(stored.PageExtents, 0);
    EXPECT_TRUE(errors.shown.isEmpty());
}

TEST(PageCopyExtentsForm, PageExtentsDisablesTheEdgesAndAlwaysCloses) {
    Errors errors;
    TPageCopyExtentsForm form(errors);
    form.setValues(setEdges(50, 50, 10, 10)); // inverted, but not checked in this mode
    form.show();
    // Clicking the page radio button sets PageExtents in values() at once, without waiting for OK.
    form.PageRadioButton->click();
    EXPECT_TRUE(form.values().PageExtents);
    for (QWidget* w : std::initializer_list<QWidget*>{
             form.XMinSpinEdit, form.YMinSpinEdit, form.XMaxSpinEdit, form.YMaxSpinEdit,
             form.LCheckBox, form.TCheckBox, form.RCheckBox, form.BCheckBox})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // In page mode OK accepts even though XMax 10 is below XMin 50, and it shows no message.
    form.OKButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(errors.shown.isEmpty());

    // Back to set extents: the boxes come back.
    form.SetRadioButton->click();
    EXPECT_FALSE(form.values().PageExtents);
    EXPECT_TRUE(form.XMinSpinEdit->isEnabled());
    EXPECT_TRUE(form.LCheckBox->isEnabled());
}

TEST(PageCopyExtentsForm, OkChecksTheSetEdges) {
    struct Case {
        PageCopyExtents v;
        QString error; // empty: closes
    };
    // With L set, XMin 100 above XMax 50 still closes.
    PageCopyExtents autoLeft = setEdges(100, 0, 50, 100);
    autoLeft.L = true; // the x check is skipped with an automatic left or right edge
    // YMin and YMax are both 100, which would fail the y check if B did not skip it.
    PageCopyExtents autoBottom = setEdges(0, 100, 100, 100);
    autoBottom.B = true;
    // Equal edges fail as inverted ones do: XMin 100 and XMax 100 give the x message, so XMax must
    // be strictly greater. When both axes fail, as with 10, 10, 5, 5, only the x message appears.
    const Case cases[] = {
        {setEdges(0, 0, 100, 100), {}},
        {setEdges(100, 0, 100, 100), "x max must be greater than x min."},
        {setEdges(0, 0, 100, -5), "y max must be greater than y min."},
        {setEdges(10, 10, 5, 5), "x max must be greater than x min."}, // x first
        {autoLeft, {}},
        {autoBottom, {}},
    };
    for (const Case& c : cases) {
        Errors errors;
        TPageCopyExtentsForm form(errors);
        form.setValues(c.v);
        // The result is set to Rejected first, so Accepted can only come from OK and Rejected
        // afterwards shows the dialog stayed open.
        form.setResult(QDialog::Rejected);
        form.OKButtonClick();
        if (c.error.isEmpty()) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(errors.shown.isEmpty());
        } else {
            EXPECT_EQ(form.result(), QDialog::Rejected) << "the dialog stays open";
            // The list must equal the single expected text, so a second message would fail the
            // case.
            EXPECT_EQ(errors.shown, QStringList{c.error});
        }
    }
}

TEST(PageCopyExtentsForm, PictureHatchesTheCopiedArea) {
    Errors errors;
    TPageCopyExtentsForm form(errors);
    PageCopyPicture picture;
    picture.paper = QSizeF(210, 297);
    picture.printable = QRectF(5, 5, 200, 287);
    picture.objects = QRectF(20, 40, 100, 50);
    PageCopyExtents v = setEdges(10, 10, 100, 100);
    // R and B are automatic, so the right and bottom edges come from the objects plus a margin:
    // right 20 + 100 = 120, plus 10 % of width 100 gives 130; bottom 40 + 50 = 90, plus 10 % of
    // height 50 gives 95; left stays at XMin 10.
    v.R = v.B = true;
    form.setValues(v, picture);
    const QRectF a = form.hatchedArea();
    EXPECT_DOUBLE_EQ(a.left(), 10);
    EXPECT_DOUBLE_EQ(a.right(), 130); // 10 % of the objects' width after them
    EXPECT_DOUBLE_EQ(a.bottom(), 95);
    // In page mode the hatched area is the printable rectangle, whatever the edges say.
    v.PageExtents = true;
    form.setValues(v, picture);
    EXPECT_EQ(form.hatchedArea(), picture.printable);
    // The picture shows the hatching (in its dark blue) on the paper.
    form.PagePicture->resize(160, 200);
    const QImage shot = form.PagePicture->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    int hatch = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            hatch += shot.pixel(x, y) == qRgb(0, 0, 160);
    // Passing 50 pixels of that exact colour shows hatching was drawn without depending on its
    // pattern.
    EXPECT_GT(hatch, 50);
}
