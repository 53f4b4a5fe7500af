// The line properties and line styles dialogs without exec(), their preview, and the Format
// menu's line type, line style and default font commands through the real dialogs.
#include "plot/RecordingCanvas.h"
#include "ports/VirtualPrinter.h"
#include "ui/MainFormFixture.h"
#include "ui/WhenModal.h"
#include "ui/dialogs/TLineStylesForm.h"
#include "ui/dialogs/TPenForm.h"
#include "ui/main/TMainForm.h"
#include "ui/widgets/ColorButton.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvix;
using corvix::testing::whenModal;

namespace {

// Stands in for the colour and font dialogs. chooseColor returns whatever `color` holds when the
// colour button is clicked, so a test sets it first, and an empty optional acts as a cancelled
// dialog. chooseFont always returns nothing.
struct FakeColor : ColorFontDialogPort {
    std::optional<TColor> color;
    std::optional<TColor> chooseColor(TColor) override { return color; }
    std::optional<TFont> chooseFont(const TFont&) override { return std::nullopt; }
};

// Keeps each error text in order so a test can compare the exact messages shown. Warnings and
// information are dropped, and every confirmation is answered No.
struct KeepingPrompter : Prompter {
    QStringList errors;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return Button::No; }
};

// Records every help topic number asked for, in call order; contents and search do nothing.
struct CountingHelp : HelpPort {
    QList<int> topics;
    void contents() override {}
    void search(const QString&) override {}
    void topic(int t) override { topics << t; }
};

// Collects the item texts in index order so the whole list can be checked in one expectation.
QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

TEST(PenForm, ControlsFollowThePenAndChangeItAtOnce) {
    FakeColor colors;
    TPenForm form(colors);
    EXPECT_EQ(form.windowTitle(), "Line Properties");
    EXPECT_EQ(items(form.StyleComboBox),
              QStringList({"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "Clear"}));
    EXPECT_EQ(form.WidthSpinEdit->minimum(), 1);
    EXPECT_EQ(form.WidthSpinEdit->maximum(), 100);
    EXPECT_EQ(form.ColourButton->text(), "Colour");
    EXPECT_FALSE(form.HelpButton->isVisible()) << "no help port: no Help button";

    form.Pen = TPen{4, 0x808000, psDashDot};
    form.TransferPentoForm();
    EXPECT_EQ(form.StyleComboBox->currentText(), "Dash Dot");
    EXPECT_EQ(form.WidthSpinEdit->value(), 4);
    EXPECT_EQ(form.ColourButton->color(), 0x808000u);
    // Filling the controls raises their change signals; this checks that those signals write back
    // the same pen rather than a changed one.
    EXPECT_EQ(form.Pen, (TPen{4, 0x808000, psDashDot})) << "filling changes nothing";

    // Index 5 is the sixth item, "Clear".
    form.StyleComboBox->setCurrentIndex(5);
    EXPECT_EQ(form.Pen.Style, psClear);
    form.WidthSpinEdit->setValue(12);
    EXPECT_EQ(form.Pen.Width, 12);
    colors.color = 0x0000FF;
    form.ColourButton->click();
    EXPECT_EQ(form.Pen, (TPen{12, 0x0000FF, psClear}));
    colors.color.reset(); // a cancelled colour dialog keeps the colour
    form.ColourButton->click();
    EXPECT_EQ(form.Pen.Color, 0x0000FFu);
}

TEST(PenForm, StyleOutsideTheListShowsSolidAndIsKept) {
    FakeColor colors;
    TPenForm form(colors);
    form.Pen = TPen{3, clBlack, 6}; // inside frame, as a file may hold it
    form.TransferPentoForm();
    // A style with no item in the list falls back to index 0, "Solid", without overwriting the
    // pen's style.
    EXPECT_EQ(form.StyleComboBox->currentText(), "Solid");
    form.WidthSpinEdit->setValue(5);
    EXPECT_EQ(form.Pen, (TPen{5, clBlack, 6})) << "kept while no other style is picked";
    // Once another item is picked, the odd style is replaced, and going back to index 0 stores a
    // plain psSolid.
    form.StyleComboBox->setCurrentIndex(1);
    EXPECT_EQ(form.Pen.Style, psDash);
    form.StyleComboBox->setCurrentIndex(0);
    EXPECT_EQ(form.Pen.Style, psSolid);
}

TEST(PenForm, PreviewIsTheLineAsPrintedWithTheDocumentsDashes) {
    // A dash pen at 254 dpi: 10 pixels a millimetre, the pen 4 pixels wide; dash 3 mm and
    // space 1 mm make dashes of 30 pixels 10 apart.
    RecordingCanvas c;
    // DashLengths are given as dash, dot, space in millimetres; a dash pen uses only the dash and
    // space lengths.
    TPenForm::PaintPenPreview(c, TPen{4, 0x0000FF, psDash}, QSize(100, 40), 254.0, 0xF0F0F0,
                              DashLengths{3, 1, 1});
    const QStringList lines = c.lines();
    ASSERT_GE(lines.size(), 3);
    // The first recorded call fills the whole 100 by 40 box with the background; on failure, every
    // recorded call is printed.
    EXPECT_EQ(lines[0], QStringLiteral("FillRect 0 0 100 40 %1").arg(0xF0F0F0))
        << lines.join('\n').toStdString();
    // The second recorded call carries the pen that the line segments are drawn with.
    EXPECT_EQ(c.calls()[1].pen.width, 4);
    EXPECT_EQ(c.calls()[1].pen.color, 0x0000FFu);
    QStringList segments;
    for (const auto& call : c.calls())
        if (call.op == "MoveTo" || call.op == "LineTo")
            segments << call.toString();
    // The line runs at y 20, half the 40-pixel height. Dashes cover 0 to 30 and 40 to 70, and the
    // third dash, starting at 80, is cut at the right edge, 100.
    EXPECT_EQ(segments.mid(0, 6), QStringList({"MoveTo 0 20", "LineTo 30 20", "MoveTo 40 20",
                                               "LineTo 70 20", "MoveTo 80 20", "LineTo 100 20"}));

    // The dialog's own box draws the working pen with the dashes it was given.
    FakeColor colors;
    TPenForm form(colors);
    form.Pen = TPen{10, 0x0000FF, psSolid};
    form.TransferPentoForm();
    form.resize(form.sizeHint());
    // Grabbing the box paints it. The test expects TColor 0x0000FF to come out as qRgb(255, 0, 0),
    // and the 10-wide solid line to cover the centre but not row 1.
    const QImage shot = form.PaintBox->grab().toImage();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2), red);
    EXPECT_NE(shot.pixel(shot.width() / 2, 1), red);
}

// Each dialog asks its own topic when its Help button is clicked: the pen form's first, then the
// line styles form's.
TEST(PenForm, HelpButtonOpensItsTopic) {
    FakeColor colors;
    CountingHelp help;
    TPenForm form(colors, &help);
    form.HelpButton->click();
    KeepingPrompter prompter;
    TLineStylesForm styles(prompter, &help);
    styles.HelpButton->click();
    EXPECT_EQ(help.topics, QList<int>({914, 915}));
}

// The form is shown and exposed because hasFocus only holds for a visible window.
TEST(LineStylesForm, OkRefusesUntilTheLengthsFit) {
    KeepingPrompter prompter;
    TLineStylesForm form(prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Line Styles");
    EXPECT_EQ(form.DefaultButton->text(), "&Restore Defaults");
    form.Lengths = DashLengths{6.25, 1.5, 0.75};
    form.TransferLengthstoForm();
    EXPECT_EQ(form.DashEdit->text(), "6.25");
    EXPECT_EQ(form.DotEdit->text(), "1.5");
    EXPECT_EQ(form.SpaceEdit->text(), "0.75");

    // Dash 2 and dot 2: refused, the dot box focused, the dialog stays.
    form.DashEdit->setText("2");
    form.DotEdit->setText("2");
    form.OKButtonClick();
    EXPECT_EQ(prompter.errors, QStringList({"Dot length must be less than dash length."}));
    EXPECT_TRUE(form.DotEdit->hasFocus());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Lengths.Dash, 6.25) << "nothing copied";

    // Not a number: focused without a message.
    prompter.errors.clear();
    // With dot 1 now below dash 2, the only bad field left is the space text.
    form.DotEdit->setText("1");
    form.SpaceEdit->setText("wide");
    form.OKButtonClick();
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(form.SpaceEdit->hasFocus());

    // A negative length gets its own message, separate from the dot-against-dash check.
    form.SpaceEdit->setText("-1");
    form.OKButtonClick();
    EXPECT_EQ(prompter.errors, QStringList({"Lengths must not be negative."}));

    // Restore Defaults writes 5, 2 and 2; space equal to dash would be accepted too.
    prompter.errors.clear();
    form.DefaultButton->click();
    EXPECT_EQ(form.DashEdit->text(), "5");
    EXPECT_EQ(form.DotEdit->text(), "2");
    EXPECT_EQ(form.SpaceEdit->text(), "2");
    form.SpaceEdit->setText("5");
    form.OKButtonClick();
    EXPECT_TRUE(prompter.errors.isEmpty());
    // An accepted OK hides the dialog and copies the three parsed boxes into Lengths.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Lengths.Dash, 5);
    EXPECT_EQ(form.Lengths.Dot, 2);
    EXPECT_EQ(form.Lengths.Space, 5);
}

// Each test gets a freshly shown main form, and the assertion stops the test if there is none.
// settings() reads through the session on every call, so it sees what each command stored.
struct StyleCommandsFixture : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        form = corvix::testing::shownMainForm();
        ASSERT_TRUE(form);
    }
    const DocumentSettings& settings() { return form->session().doc().settings; }
};

TEST_F(StyleCommandsFixture, LineTypeMenuOpensThePenOfEachCommand) {
    const struct {
        Cmd id;
        // A pointer to member lets one loop check all five pens.
        TPen DocumentSettings::*pen;
    } rows[] = {{Cmd::BorderLines, &DocumentSettings::BorderPen},
                {Cmd::AxesLines, &DocumentSettings::AxesPen},
                {Cmd::GridLines, &DocumentSettings::GridPen},
                {Cmd::HalfGridLines, &DocumentSettings::HalfGridPen},
                {Cmd::MinorGridLines, &DocumentSettings::MinorGridPen}};
    // Each row gets a different width (10 to 14), so a write landing on the wrong pen would show
    // up.
    int width = 10;
    for (const auto& row : rows) {
        QAction* a = form->action(row.id);
        ASSERT_TRUE(a->isEnabled());
        const TPen before = settings().*row.pen;
        TPen shown;
        // The step is queued before the trigger, because trigger blocks in the dialog's exec()
        // until the step clicks a button.
        whenModal<TPenForm>([&](TPenForm* dlg) {
            shown = dlg->Pen;
            dlg->WidthSpinEdit->setValue(width);
            // Index 2 is "Dot". The colour is left alone, so the expected pen keeps before.Color.
            dlg->StyleComboBox->setCurrentIndex(2);
            dlg->OKButton->click();
        });
        a->trigger();
        EXPECT_EQ(shown, before);
        EXPECT_EQ(settings().*row.pen, (TPen{width, before.Color, psDot}));
        ++width;
    }
    EXPECT_TRUE(form->session().doc().Modified);
    // Cancel leaves the pen.
    const TPen border = settings().BorderPen;
    whenModal<TPenForm>([](TPenForm* dlg) {
        dlg->WidthSpinEdit->setValue(99);
        dlg->CancelButton->click();
    });
    form->action(Cmd::BorderLines)->trigger();
    EXPECT_EQ(settings().BorderPen, border);

    // Restore Defaults: No changes nothing, Yes restores the five pens.
    const DocumentSettings changed = settings();
    QString asked;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    form->action(Cmd::RestoreDefaults)->trigger();
    EXPECT_EQ(asked, "This will restore all defaults for the set line types (e.g. border lines, "
                     "axes lines, grid lines etc.)\nDo you want to continue ?");
    EXPECT_EQ(settings(), changed);
    whenModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    form->action(Cmd::RestoreDefaults)->trigger();
    // After Yes, the settings equal a default-constructed set, so the pen edits above were the
    // only difference from the defaults.
    EXPECT_EQ(settings(), DocumentSettings());
}

TEST_F(StyleCommandsFixture, LineStylesStoreWithAnUndoStepAndDefaultFontIsChosen) {
    QAction* undo = form->action(Cmd::Undo);
    // A fresh document has no undo step yet.
    EXPECT_FALSE(undo->isEnabled());
    whenModal<TLineStylesForm>([](TLineStylesForm* dlg) {
        // The dialog opens on the document's current lengths, where the dash starts at 5.
        EXPECT_EQ(dlg->DashEdit->text(), "5");
        dlg->DashEdit->setText("7.5");
        dlg->SpaceEdit->setText("3");
        dlg->OKButton->click();
    });
    form->action(Cmd::LineStyles)->trigger();
    EXPECT_EQ(settings().Dash, 7.5);
    // The dot box was not edited, so the dot keeps its value of 2.
    EXPECT_EQ(settings().Dot, 2);
    EXPECT_EQ(settings().Space, 3);
    EXPECT_TRUE(undo->isEnabled());
    // The step holds pages and data: undoing it shows nothing new and keeps the lengths.
    undo->trigger();
    EXPECT_EQ(settings().Dash, 7.5);
    EXPECT_FALSE(undo->isEnabled());

    // Default Font...: the font dialog on the default font; OK takes the chosen size.
    whenModal<QDialog>([](QDialog* dlg) {
        // findChild searches only the modal dialog's children, so the font chooser sits inside the
        // modal dialog rather than being it.
        auto* chooser = dlg->findChild<QFontDialog*>();
        ASSERT_NE(chooser, nullptr);
        QFont f = chooser->currentFont();
        EXPECT_EQ(f.pointSizeF(), 10.0);
        f.setPointSize(16);
        chooser->setCurrentFont(f);
        // The first button box found supplies the Ok button that accepts the chosen font.
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    form->action(Cmd::DefaultFont)->trigger();
    // The chosen point size is stored as the default text font's Size.
    EXPECT_EQ(settings().DefaultTextFont.Size, 16.0);
}
