// The text properties dialog, the select-list dialog and the insert-text command, driven
// without exec() where possible; nested dialogs go through faked ports.
#include "app/TextCommands.h"
#include "base/Units.h"
#include "ports/VirtualPrinter.h"
#include "ui/dialogs/TInsertTextForm.h"
#include "ui/dialogs/TSelectListForm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Records each confirmation text and its buttons and returns the preset answer, so a test can
// check both what was asked and what follows each answer.
struct FakePrompter : Prompter {
    Button answer = Button::Yes;
    QStringList questions;
    QList<Buttons> buttons;
    void error(const QString&, int) override {}
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    Button confirm(const QString& text, Buttons b, int) override {
        questions << text;
        buttons << b;
        return answer;
    }
};

// Counts calls and returns the preset colour or font; an empty optional stands for a cancelled
// dialog.
struct FakeColorFont : ColorFontDialogPort {
    std::optional<TColor> color;
    std::optional<TFont> font;
    int calls = 0;
    std::optional<TColor> chooseColor(TColor) override {
        ++calls;
        return color;
    }
    std::optional<TFont> chooseFont(const TFont&) override {
        ++calls;
        return font;
    }
};

// Records what the list dialog was given; selected starts at -2, so a call that passes -1 for
// "nothing selected" can be told apart from no call at all.
struct FakeSelectList : SelectListPort {
    std::optional<int> answer;
    QString caption;
    QStringList items;
    int selected = -2;
    int calls = 0;
    std::optional<int> selectFromList(const QString& c, const QStringList& i, int s) override {
        ++calls;
        caption = c;
        items = i;
        selected = s;
        return answer;
    }
};

// setOrigin places the plot; the tests use these origins as the offsets between page and plot
// coordinates.
TPlotBox plotAt(const QString& name, double x, double y) {
    TPlotBox p;
    p.Name = name;
    p.setOrigin(x, y);
    return p;
}

// Each inner list becomes the cells of one column, in order, added with an empty argument to
// addColumn.
TPlotData dataSet(const QString& name, const QList<QStringList>& columns) {
    TPlotData d;
    d.Name = name;
    for (const QStringList& cells : columns)
        d.addColumn({}).setCells(cells);
    return d;
}

// The two plots at (30, 150) and (100, 60) give the association list three entries: Page, Plot 1
// and Plot 2.
struct Fixture {
    FakePrompter prompter;
    FakeColorFont colorFont;
    FakeSelectList selectList;
    TInsertTextForm form{prompter, colorFont, selectList};
    Fixture() {
        form.DefaultTextFont = TFont{QStringLiteral("Arial"), 0, 10, clBlack};
        form.setPlots({plotAt("Plot 1", 30, 150), plotAt("Plot 2", 100, 60)});
    }
};

} // namespace

TEST(InsertTextForm, CaptionsAndControls) {
    Fixture f;
    EXPECT_EQ(f.form.windowTitle(), "Text Properties");
    EXPECT_EQ(f.form.FontButton->text(), "&Font");
    EXPECT_EQ(f.form.defaultfontcheckbox->text(), "Set as default font");
    EXPECT_EQ(f.form.TransparentCheckBox->text(), "Transparent Background");
    EXPECT_EQ(f.form.ColorButton->text(), "Background Colour...");
    EXPECT_EQ(f.form.BorderCheckBox->text(), "Show Border");
    EXPECT_EQ(f.form.TextFromDataButton->text(), "Text From Data...");
    EXPECT_EQ(f.form.PlotLabel->text(), "Associate with");
    EXPECT_EQ(f.form.AngleSpinEdit->minimum(), -360);
    EXPECT_EQ(f.form.AngleSpinEdit->maximum(), 360);
    for (const char* name :
         {"Memo", "FontButton", "defaultfontcheckbox", "AngleSpinEdit", "TransparentCheckBox",
          "ColorButton", "Shape", "BorderCheckBox", "BorderFrameEdit", "PlotComboBox", "XOrigEdit",
          "YOrigEdit", "TextFromDataButton", "OKButton", "CancelButton"})
        EXPECT_NE(f.form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Transfer in, edit every control, OK, transfer out.
TEST(InsertTextForm, TransferInEditAndOk) {
    Fixture f;
    TTextBox b;
    // The box stores line ends as \r\n and the memo shows them as \n.
    b.Text = QStringLiteral("first\r\n<s>a<> second");
    b.XOrig = 12.3456789;
    b.YOrig = -0.125;
    b.Angle = 45;
    b.DefaultFont = false;
    b.Font = TFont{QStringLiteral("Times New Roman"), fsItalic, 14, rgb(255, 0, 0)};
    b.Transparent = false;
    b.Colour = rgb(1, 2, 3);
    b.Border = true;
    b.BorderFrame = 1.23456;
    // Plot counts from zero and the list has Page first, so Plot 1 selects index 2 and Plot -1
    // selects index 0.
    b.Plot = 1;
    f.form.TextBox = b;
    f.form.TransferTextBoxtoForm();

    EXPECT_EQ(f.form.Memo->toPlainText(), "first\n<s>a<> second");
    EXPECT_EQ(f.form.Memo->font().family(), "Times New Roman");
    EXPECT_TRUE(f.form.Memo->font().italic());
    EXPECT_FALSE(f.form.defaultfontcheckbox->isChecked());
    EXPECT_TRUE(f.form.FontButton->isEnabled());
    EXPECT_EQ(f.form.AngleSpinEdit->value(), 45);
    EXPECT_FALSE(f.form.TransparentCheckBox->isChecked());
    EXPECT_TRUE(f.form.ColorButton->isEnabled());
    EXPECT_TRUE(f.form.Shape->autoFillBackground());
    EXPECT_TRUE(f.form.BorderCheckBox->isChecked());
    // BorderFrame 1.23456 is shown as 1.235, while the origins below keep every digit when
    // transferred in.
    EXPECT_EQ(f.form.BorderFrameEdit->text(), "1.235");
    ASSERT_EQ(f.form.PlotComboBox->count(), 3);
    EXPECT_EQ(f.form.PlotComboBox->itemText(0), "Page");
    EXPECT_EQ(f.form.PlotComboBox->itemText(2), "Plot 2");
    EXPECT_EQ(f.form.PlotComboBox->currentIndex(), 2);
    EXPECT_FALSE(f.form.PlotComboBox->isHidden());
    EXPECT_EQ(f.form.XOrigEdit->text(), "12.3456789");
    EXPECT_EQ(f.form.YOrigEdit->text(), "-0.125");

    f.form.Memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
    f.form.AngleSpinEdit->setValue(-30);
    f.form.TransparentCheckBox->setChecked(true);
    f.form.BorderCheckBox->setChecked(false);
    // Spaces around the number are accepted, so " 2.5 " is read as 2.5.
    f.form.BorderFrameEdit->setText(QStringLiteral(" 2.5 "));
    f.form.XOrigEdit->setText(QStringLiteral("7"));
    f.form.YOrigEdit->setText(QStringLiteral("8.5"));
    f.form.OKButton->click();
    EXPECT_EQ(f.form.result(), QDialog::Accepted);

    const TTextBox& out = f.form.TextBox;
    EXPECT_EQ(out.Text, "one\r\ntwo\r\nthree");
    EXPECT_EQ(out.Angle, -30);
    EXPECT_TRUE(out.Transparent);
    EXPECT_FALSE(out.Border);
    EXPECT_EQ(out.BorderFrame, 2.5);
    EXPECT_EQ(out.XOrig, 7);
    EXPECT_EQ(out.YOrig, 8.5);
    // The association list was not touched, so Plot stays 1; Colour is kept even though the box is
    // now transparent.
    EXPECT_EQ(out.Plot, 1);
    EXPECT_EQ(out.Colour, rgb(1, 2, 3));
    EXPECT_EQ(out.Font, b.Font);
    EXPECT_FALSE(out.DefaultFont);
}

// Changing the association keeps the text where it is on the page and refills the origin
// with four significant digits, replacing what was typed.
TEST(InsertTextForm, AssociationChangeReExpressesTheOrigin) {
    Fixture f; // plots at (30, 150) and (100, 60)
    TTextBox b;
    b.XOrig = 105.123456;
    b.YOrig = 50;
    f.form.TextBox = b;
    // The default box is on the page, so the list opens on index 0 and the origin is shown with
    // all its digits.
    f.form.TransferTextBoxtoForm();
    EXPECT_EQ(f.form.XOrigEdit->text(), "105.123456");
    EXPECT_EQ(f.form.PlotComboBox->currentIndex(), 0);

    // The typed 999 is overwritten: the switch below works from the box's page position
    // 105.123456, not from the edit.
    f.form.XOrigEdit->setText(QStringLiteral("999"));
    // 105.123456 - 100 = 5.123456, shown to four significant digits as 5.123; 50 - 60 = -10.
    f.form.PlotComboBox->setCurrentIndex(2); // join plot 2
    EXPECT_EQ(f.form.XOrigEdit->text(), "5.123");
    EXPECT_EQ(f.form.YOrigEdit->text(), "-10");
    // The page position is kept: 105.123... - 30 gives 75.12, and 50 - 150 gives -100.
    f.form.PlotComboBox->setCurrentIndex(1); // from plot 2 to plot 1
    EXPECT_EQ(f.form.XOrigEdit->text(), "75.12");
    EXPECT_EQ(f.form.YOrigEdit->text(), "-100");
    // Back on the page no offset applies, so 105.123... is shown as 105.1 and 50 stays 50.
    f.form.PlotComboBox->setCurrentIndex(0); // back on the page
    EXPECT_EQ(f.form.XOrigEdit->text(), "105.1");
    EXPECT_EQ(f.form.YOrigEdit->text(), "50");

    f.form.PlotComboBox->setCurrentIndex(1);
    // OK stores index 1 as Plot 0 and reads the origin from the edits, so the box keeps the
    // rounded 75.12.
    f.form.OKButton->click();
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_EQ(f.form.TextBox.Plot, 0);
    EXPECT_DOUBLE_EQ(f.form.TextBox.XOrig, 75.12);
    EXPECT_DOUBLE_EQ(f.form.TextBox.YOrig, -100);
}

// A box attached to a plot the page no longer has opens on "Page", as it is drawn.
TEST(InsertTextForm, StaleAssociationOpensOnThePage) {
    Fixture f;
    TTextBox b;
    // There is no plot 7, so the box is treated as on the page; joining plot 1 at x 30 turns X 10
    // into 10 - 30 = -20.
    b.Plot = 7;
    b.XOrig = 10;
    f.form.TextBox = b;
    f.form.TransferTextBoxtoForm();
    EXPECT_EQ(f.form.PlotComboBox->currentIndex(), 0);
    f.form.PlotComboBox->setCurrentIndex(1);
    EXPECT_EQ(f.form.XOrigEdit->text(), "-20");
    f.form.OKButton->click();
    EXPECT_EQ(f.form.TextBox.Plot, 0);
}

// An axis title has no association: the list and its label are hidden and Plot is kept.
TEST(InsertTextForm, AxisTitleHidesTheAssociation) {
    Fixture f;
    TTextBox b(QStringLiteral("Y"));
    // TitleKind 2 with Plot -1 has to come back unchanged; OK must not take a Plot from the hidden
    // list.
    b.TitleKind = 2;
    b.Plot = -1;
    f.form.TextBox = b;
    f.form.TransferTextBoxtoForm();
    EXPECT_TRUE(f.form.PlotComboBox->isHidden());
    EXPECT_TRUE(f.form.PlotLabel->isHidden());
    f.form.OKButton->click();
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_EQ(f.form.TextBox.Plot, -1);
    EXPECT_EQ(f.form.TextBox.TitleKind, 2);
}

// A field that is not a number keeps the dialog open and takes the focus: X before Y before
// the frame margin. Nothing is copied.
TEST(InsertTextForm, BadNumbersKeepTheDialogOpen) {
    // Each row holds the three field texts and the object name of the field that has to receive
    // the focus.
    struct Row {
        const char* x;
        const char* y;
        const char* frame;
        const char* focused;
    };
    // "1,5" fails because a comma is not accepted as the decimal point, and "nan" in X is refused
    // as well.
    const Row rows[] = {
        {"abc", "1", "x", "XOrigEdit"},
        {"1", "", "x", "YOrigEdit"},
        {"1", "2", "1,5", "BorderFrameEdit"},
        {"nan", "2", "0", "XOrigEdit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.focused);
        Fixture f;
        TTextBox b(QStringLiteral("keep"));
        f.form.TextBox = b;
        // The form has to be shown for isVisible and focusWidget to mean anything; it is hidden
        // again at the end of each row.
        f.form.show();
        f.form.Memo->setPlainText(QStringLiteral("changed"));
        f.form.XOrigEdit->setText(QString::fromLatin1(row.x));
        f.form.YOrigEdit->setText(QString::fromLatin1(row.y));
        f.form.BorderFrameEdit->setText(QString::fromLatin1(row.frame));
        f.form.OKButton->click();
        EXPECT_TRUE(f.form.isVisible());
        EXPECT_NE(f.form.result(), QDialog::Accepted);
        ASSERT_NE(f.form.focusWidget(), nullptr);
        EXPECT_EQ(f.form.focusWidget()->objectName(), row.focused);
        // The memo now reads "changed", yet TextBox still holds "keep", because nothing is copied
        // when a check fails.
        EXPECT_EQ(f.form.TextBox.Text, "keep");
        f.form.hide();
    }
}

TEST(InsertTextForm, FontDefaultFontAndColour) {
    Fixture f;
    f.form.DefaultTextFont = TFont{QStringLiteral("Courier New"), 0, 12, clBlack};
    TTextBox b(QStringLiteral("t"));
    b.DefaultFont = false;
    f.form.TextBox = b;
    f.form.TransferTextBoxtoForm();

    const TFont chosen{QStringLiteral("Times New Roman"), fsBold, 20, rgb(0, 0, 255)};
    f.colorFont.font = chosen;
    // The font dialog's answer goes straight into TextBox.Font and the memo font, before OK is
    // pressed.
    f.form.FontButton->click();
    EXPECT_EQ(f.form.TextBox.Font, chosen);
    EXPECT_EQ(f.form.Memo->font().family(), "Times New Roman");
    EXPECT_TRUE(f.form.Memo->font().bold());
    // Cancelling the font dialog keeps the font.
    f.colorFont.font.reset();
    f.form.FontButton->click();
    EXPECT_EQ(f.form.TextBox.Font, chosen);

    // Checking the box copies DefaultTextFont (Courier New 12 here) into the box and disables the
    // Font button.
    f.form.defaultfontcheckbox->setChecked(true);
    EXPECT_EQ(f.form.TextBox.Font, f.form.DefaultTextFont);
    EXPECT_FALSE(f.form.FontButton->isEnabled());
    f.form.defaultfontcheckbox->setChecked(false);
    EXPECT_TRUE(f.form.FontButton->isEnabled());

    // Transparent disables the colour button and clears the swatch.
    f.form.TransparentCheckBox->setChecked(true);
    EXPECT_FALSE(f.form.ColorButton->isEnabled());
    EXPECT_FALSE(f.form.Shape->autoFillBackground());
    f.form.TransparentCheckBox->setChecked(false);
    EXPECT_TRUE(f.form.ColorButton->isEnabled());
    EXPECT_TRUE(f.form.Shape->autoFillBackground());
    f.colorFont.color = rgb(10, 20, 30);
    // The chosen colour lands at once in TextBox.Colour and as the swatch's Window palette colour.
    f.form.ColorButton->click();
    EXPECT_EQ(f.form.TextBox.Colour, rgb(10, 20, 30));
    EXPECT_EQ(f.form.Shape->palette().color(QPalette::Window), QColor(10, 20, 30));

    f.form.OKButton->click();
    // The default-font box was cleared again before OK, so DefaultFont is false, and Transparent
    // is false too.
    EXPECT_FALSE(f.form.TextBox.DefaultFont);
    EXPECT_FALSE(f.form.TextBox.Transparent);
}

// "Text From Data...": asks before clearing a memo that holds text, lists the data sets with
// nothing selected, and writes the chosen set as padded columns.
TEST(InsertTextForm, TextFromData) {
    Fixture f;
    // "Second" has columns of three, two and one cells, so its text has three lines, one per cell
    // of the first column.
    f.form.setPlotDatas({dataSet("First", {{"a"}}),
                         dataSet("Second", {{"x", "10", "200"}, {"y", "1.5"}, {"long name"}})});
    f.form.TextBox = TTextBox(QStringLiteral("old"));
    f.form.TransferTextBoxtoForm();

    // Answered Cancel: nothing else happens.
    f.prompter.answer = Button::Cancel;
    f.form.TextFromDataButton->click();
    // The question is asked only because the memo holds "old", and it offers Yes and Cancel.
    EXPECT_EQ(f.prompter.questions, QStringList{"This will clear current text, continue ?"});
    EXPECT_EQ(f.prompter.buttons, QList<Buttons>{Buttons::YesCancel});
    EXPECT_EQ(f.selectList.calls, 0);
    EXPECT_EQ(f.form.Memo->toPlainText(), "old");

    // Yes, then the list is cancelled: the memo is kept.
    f.prompter.answer = Button::Yes;
    f.form.TextFromDataButton->click();
    EXPECT_EQ(f.selectList.calls, 1);
    EXPECT_EQ(f.selectList.caption, "Select Plot Data");
    EXPECT_EQ(f.selectList.items, QStringList({"First", "Second"}));
    // -1 makes the list open with no item selected.
    EXPECT_EQ(f.selectList.selected, -1);
    EXPECT_EQ(f.form.Memo->toPlainText(), "old");

    // Yes and the second set: one line per cell of the first column, each column padded to
    // its longest cell plus two; shorter columns give empty cells.
    f.selectList.answer = 1;
    f.form.TextFromDataButton->click();
    // Column widths: "200" is 3 long plus 2, giving 5; "1.5" also gives 5; "long name" gives 11.
    // Line two has no third cell, so 11 spaces follow, and line three lacks two cells, giving 5 +
    // 11 = 16 spaces.
    const QString want = QStringLiteral("x    y    long name  \n") + QStringLiteral("10   1.5  ") +
                         QString(11, QLatin1Char(' ')) + QStringLiteral("\n200  ") +
                         QString(16, QLatin1Char(' '));
    EXPECT_EQ(f.form.Memo->toPlainText(), want);

    // An empty memo is filled without asking.
    f.form.Memo->clear();
    f.prompter.questions.clear();
    f.selectList.answer = 0;
    f.form.TextFromDataButton->click();
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    // "a" is 1 long, plus 2 gives a width of 3, so the text is "a  ".
    EXPECT_EQ(f.form.Memo->toPlainText(), "a  ");

    f.form.OKButton->click();
    EXPECT_EQ(f.form.TextBox.Text, "a  ");
}

TEST(InsertTextForm, MemoAndBoxLineEnds) {
    // A lone \r also counts as a line end on the way to the memo; on the way back every line end
    // becomes \r\n, so the round trip keeps the empty line.
    EXPECT_EQ(memoTextFromBox(QStringLiteral("a\r\nb\rc")), "a\nb\nc");
    EXPECT_EQ(boxTextFromMemo(QStringLiteral("a\nb\r\nc")), "a\r\nb\r\nc");
    EXPECT_EQ(boxTextFromMemo(memoTextFromBox(QStringLiteral("x\r\n\r\ny"))), "x\r\n\r\ny");
    // A data set with no columns gives no lines.
    EXPECT_TRUE(plotDataAsTextLines(TPlotData{}).isEmpty());
}

TEST(SelectListForm, OkOnlyWhileAnItemIsSelected) {
    TSelectListForm form;
    EXPECT_EQ(form.windowTitle(), "Select");
    EXPECT_EQ(form.OKButton->text(), "&OK");
    EXPECT_FALSE(form.OKButton->isEnabled());
    // Setting the items selects nothing, so OK stays disabled until a row is chosen.
    form.setItems({"one", "two", "three"});
    EXPECT_FALSE(form.OKButton->isEnabled());
    form.show();
    EXPECT_FALSE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ItemIndex(), -1);

    QListWidget* list = form.ListBox;
    const QRect r = list->visualItemRect(list->item(1));
    // A real mouse click on the item's centre goes through the selection change that enables OK.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(form.OKButton->isEnabled());
    EXPECT_EQ(form.ItemIndex(), 1);

    // -1 clears the selection and disables OK again.
    form.setItemIndex(-1);
    EXPECT_FALSE(form.OKButton->isEnabled());
    form.setItemIndex(2);
    EXPECT_TRUE(form.OKButton->isEnabled());
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.ItemIndex(), 2);
}

TEST(SelectListForm, RunDoubleClickAndCancel) {
    TSelectListForm form;
    // Runs inside run()'s modal loop, where the caption has become the title and the third
    // argument has preselected row 1.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.windowTitle(), "Select Plot");
        EXPECT_EQ(form.ItemIndex(), 1);
        QListWidget* list = form.ListBox;
        const QRect r = list->visualItemRect(list->item(0));
        // A double click arrives as press, release, double-click press, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        // If the double click did not accept the dialog, reject() keeps run() from waiting
        // forever.
        if (form.isVisible()) {
            ADD_FAILURE() << "a double click did not close the list";
            form.reject();
        }
    });
    EXPECT_EQ(form.run(QStringLiteral("Select Plot"), {"a", "b"}, 1), std::optional<int>(0));

    // Cancel gives nullopt whatever row was preselected.
    QTimer::singleShot(0, &form, [&] { form.CancelButton->click(); });
    EXPECT_FALSE(form.run(QStringLiteral("Select"), {"a", "b"}, 0).has_value());
}

// Insert > Text...: the new box at the centre of the view window, attached to the selected
// plot (or plot 0), appended as one undo step and selected.
TEST(InsertText, NewBoxPlacementAndAttachment) {
    VirtualPrinter printer;
    Session session(printer);
    const PrinterGeometry g = session.pageGeometry();
    // Whole page: the view window is the paper, A4 at 600 dpi.
    const double cx = g.paper.width() / 2.0 / pxPerMm(g.dpiX);
    const double cy = g.paper.height() / 2.0 / pxPerMm(g.dpiY);
    ASSERT_NEAR(cx, 105, 0.1);
    ASSERT_NEAR(cy, 148.5, 0.1);

    TTextBox b = newInsertTextBox(session);
    EXPECT_EQ(b.Plot, -1);
    EXPECT_EQ(b.XOrig, 105);
    // Without snapping, the origin is rounded to whole millimetres.
    EXPECT_EQ(b.YOrig, std::round(cy));
    EXPECT_EQ(b.Text, "");
    EXPECT_TRUE(b.DefaultFont);
    EXPECT_EQ(b.Font, session.doc().settings.DefaultTextFont);

    // With SnapText on, the centre goes to the nearest multiple of Precision: 105 / 4 = 26.25
    // rounds to 26 steps, which is 104 mm, and 148.5 / 4 = 37.1 rounds to 37 steps, which is 148
    // mm.
    session.edit(ChangeSettings, [](Document& d) {
        d.settings.SnapText = true;
        d.settings.Precision = 4;
    });
    b = newInsertTextBox(session);
    EXPECT_EQ(b.XOrig, 104); // 26.25 grid steps
    EXPECT_EQ(b.YOrig, 148); // 37.1 grid steps

    // With plots on the page and none selected, the box joins plot 0 and its origin is the snapped
    // centre minus the plot origin: 104 - 30 = 74 and 148 - 150 = -2.
    session.edit(ChangeContent, [](Document& d) {
        d.pages()[0].Plots = {plotAt("P1", 30, 150), plotAt("P2", 100, 60)};
    });
    b = newInsertTextBox(session);
    EXPECT_EQ(b.Plot, 0);
    EXPECT_EQ(b.XOrig, 104 - 30);
    EXPECT_EQ(b.YOrig, 148 - 150);
    // Selecting plot 1 makes the origin relative to (100, 60), giving 4 and 88.
    Selection s = session.selection();
    s.SelPlot = 1;
    session.setSelection(s);
    b = newInsertTextBox(session);
    EXPECT_EQ(b.Plot, 1);
    EXPECT_EQ(b.XOrig, 104 - 100);
    EXPECT_EQ(b.YOrig, 148 - 60);
}

TEST(InsertText, OkAddsSelectsAndTakesOneUndoStep) {
    VirtualPrinter printer;
    Session session(printer);
    // These selections are set so the test can see which ones Text1Click clears and which it
    // keeps.
    Selection s;
    s.SelShape = 2;
    s.SelImage = 1;
    s.SelLegend = 0;
    s.SelPlotData = 0;
    session.setSelection(s);
    const int undoBefore = session.undoDepth();

    // Cancel and an empty text add nothing and take no undo step.
    EXPECT_FALSE(Text1Click(session, [](const TTextBox&) { return std::nullopt; }));
    EXPECT_FALSE(Text1Click(session, [](const TTextBox& b) { return b; }));
    EXPECT_EQ(session.undoDepth(), undoBefore);
    EXPECT_TRUE(session.page().Texts.isEmpty());
    EXPECT_FALSE(session.doc().Modified);

    EXPECT_TRUE(Text1Click(session, [](const TTextBox& b) {
        TTextBox out = b;
        out.Text = QStringLiteral("Hello");
        out.Angle = 90;
        return std::optional<TTextBox>(out);
    }));
    ASSERT_EQ(session.page().Texts.size(), 1);
    EXPECT_EQ(session.page().Texts[0].Text, "Hello");
    EXPECT_EQ(session.page().Texts[0].Angle, 90);
    EXPECT_EQ(session.undoDepth(), undoBefore + 1);
    EXPECT_TRUE(session.doc().Modified);
    // The new box is selected as page text 0; shape, image, legend and plot are cleared, while
    // SelPlotData is kept.
    const Selection& sel = session.selection();
    EXPECT_EQ(sel.textKind, SelTextKind::Page);
    EXPECT_EQ(sel.SelText, 0);
    EXPECT_EQ(sel.SelShape, -1);
    EXPECT_EQ(sel.SelImage, -1);
    EXPECT_EQ(sel.SelLegend, -1);
    EXPECT_EQ(sel.SelPlot, -1);
    EXPECT_EQ(sel.SelPlotData, 0);

    // A single undo removes the text, which shows the insert took one step.
    session.undo();
    EXPECT_TRUE(session.page().Texts.isEmpty());
}

// The command through the real dialog: typed text, a turn and a frame, OK.
TEST(InsertText, ThroughTheDialog) {
    VirtualPrinter printer;
    Session session(printer);
    session.edit(ChangeContent,
                 [](Document& d) { d.pages()[0].Plots = {plotAt("Plot 1", 30, 150)}; });
    FakePrompter prompter;
    FakeColorFont colorFont;
    FakeSelectList selectList;
    // The hook builds the real dialog on every call and fills it from the session, as the
    // command's caller would.
    const EditHook<TTextBox> dialog = [&](const TTextBox& box) {
        TInsertTextForm form(prompter, colorFont, selectList);
        form.DefaultTextFont = session.doc().settings.DefaultTextFont;
        form.setPlots(session.page().Plots);
        form.setPlotDatas(session.doc().plotDatas());
        QTimer::singleShot(0, &form, [&] {
            // The new box was attached to plot 0, so the list opens on index 1.
            EXPECT_EQ(form.PlotComboBox->currentIndex(), 1);
            QTest::keyClicks(form.Memo, QStringLiteral("<s>a<>x<u>2"));
            form.AngleSpinEdit->setValue(30);
            form.BorderCheckBox->setChecked(true);
            // Going back to Page re-expresses the origin: 75 relative to plot 1 at x 30 becomes
            // 105 on the page, as checked below.
            form.PlotComboBox->setCurrentIndex(0);
            form.OKButton->click();
        });
        return form.run(box);
    };
    ASSERT_TRUE(Text1Click(session, dialog));
    ASSERT_EQ(session.page().Texts.size(), 1);
    const TTextBox& t = session.page().Texts[0];
    EXPECT_EQ(t.Text, "<s>a<>x<u>2");
    EXPECT_EQ(t.Angle, 30);
    EXPECT_TRUE(t.Border);
    EXPECT_EQ(t.Plot, -1);
    EXPECT_EQ(t.XOrig, 105);
}
