// The "Import Data Format" dialog, used without exec(): settings in, widgets set, OK, out.
#include "app/DataCommands.h"
#include "ports/VirtualPrinter.h"
#include "ui/data/TImportForm.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Answers Yes to every confirmation and drops all messages, so a paste never stops on a question.
struct YesPrompter : Prompter {
    void error(const QString&, int) override {}
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return Button::Yes; }
};

// Holds the clipboard as one string; hasText is false for an empty string, and pictures are
// ignored.
struct TextClipboard : ClipboardPort {
    QString clip;
    QString text() const override { return clip; }
    bool hasText() const override { return !clip.isEmpty(); }
    void setText(const QString& t) override { clip = t; }
    void clear() override { clip.clear(); }
    void setPicture(const QByteArray&, const QByteArray&, const QByteArray&) override {}
};

// Presses OK and gives back what the dialog holds, as the main window's hook does after exec.
std::optional<ImportSettings> pressOk(TImportForm& form) {
    // Clicking OK sets the result to Accepted without exec(), so result() can be read at once; any
    // other result gives nullopt, as Cancel would.
    form.OKButton->click();
    if (form.result() != QDialog::Accepted)
        return std::nullopt;
    return form.settings();
}

} // namespace

TEST(ImportForm, ControlsAndDefaults) {
    TImportForm form;
    EXPECT_EQ(form.windowTitle(), "Import Data Format");
    // The widgets are looked up by object name with findChild, so renaming a widget fails this
    // check even if its member pointer still works.
    for (const char* name :
         {"DRadioGroup", "OtherEdit", "RowsSpinEdit", "AllRadioButton", "RangeRadioButton",
          "CFromSpinEdit", "CToSpinEdit", "TwoRadioButton", "FirstSpinEdit", "SecondSpinEdit",
          "ConsecCheckBox", "PlotDataDelimiterEdit", "PlotDataLabel"})
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form.DRadioGroup->title(), "Column Delimiting Character");
    const QStringList items = {"Space", "Tab", "Tab and/or Space", "Comma", "Comma and/or Space",
                               "Other"};
    // The index passed to delimiterButton is the delimiter code, so the button order has to follow
    // dcSpace through dcOther; the default check below uses dcTab the same way.
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(form.delimiterButton(i)->text(), items[i]);
    EXPECT_EQ(form.AllRadioButton->text(), "All Columns");
    EXPECT_EQ(form.RangeRadioButton->text(), "Columns from");
    EXPECT_EQ(form.TwoRadioButton->text(), "Column");
    EXPECT_EQ(form.ConsecCheckBox->text(), "Treat Consecutive Delimiters as One");
    EXPECT_EQ(form.PlotDataLabel->text(), "Plot Data Delimiter");

    // A default ImportSettings has to equal what fresh controls give: Tab, all columns,
    // END_OF_TABLE, delimiters not merged.
    EXPECT_EQ(form.settings(), ImportSettings());
    EXPECT_TRUE(form.delimiterButton(dcTab)->isChecked());
    EXPECT_TRUE(form.AllRadioButton->isChecked());
    EXPECT_EQ(form.PlotDataDelimiterEdit->text(), "END_OF_TABLE");
    EXPECT_EQ(form.CFromSpinEdit->value(), 1);
    EXPECT_EQ(form.SecondSpinEdit->minimum(), 1); // column numbers count from 1
    EXPECT_FALSE(form.ConsecCheckBox->isChecked());
    // The plot data delimiter shows only when asked for (the data window leaves it out).
    EXPECT_TRUE(form.PlotDataDelimiterEdit->isHidden());
    EXPECT_TRUE(form.PlotDataLabel->isHidden());
    form.setPlotDataDelimiterVisible(true);
    EXPECT_FALSE(form.PlotDataDelimiterEdit->isHidden());
    EXPECT_FALSE(form.PlotDataLabel->isHidden());
    form.setPlotDataDelimiterVisible(false);
    // Batch mode shows the plot data delimiter even after setPlotDataDelimiterVisible(false), and
    // turning batch mode off hides it again.
    form.setBatchMode(true);
    EXPECT_TRUE(form.batchMode());
    EXPECT_FALSE(form.PlotDataDelimiterEdit->isHidden());
    form.setBatchMode(false);
    EXPECT_TRUE(form.PlotDataDelimiterEdit->isHidden());
}

TEST(ImportForm, OtherEditOnlyWithOther) {
    TImportForm form;
    EXPECT_FALSE(form.OtherEdit->isEnabled());
    // The Other edit follows the checked button and is enabled only for dcOther.
    form.delimiterButton(dcOther)->click();
    EXPECT_TRUE(form.OtherEdit->isEnabled());
    form.OtherEdit->clear();
    QTest::keyClicks(form.OtherEdit, QStringLiteral("abcdefg"));
    EXPECT_EQ(form.OtherEdit->text(), "abcde"); // at most five characters
    form.delimiterButton(dcComma)->click();
    EXPECT_FALSE(form.OtherEdit->isEnabled());
    EXPECT_EQ(form.OtherEdit->text(), "abcde"); // kept for the next time "Other" is chosen

    // setSettings applies the same five-character limit as typing, so "toolong" comes back as
    // "toolo", and the Other mode enables the edit.
    ImportSettings other;
    other.Delimiter = dcOther;
    other.Other = QStringLiteral("toolong");
    form.setSettings(other);
    EXPECT_TRUE(form.OtherEdit->isEnabled());
    EXPECT_EQ(form.settings().Other, "toolo");
}

TEST(ImportForm, ColumnNumbersChooseTheirMode) {
    TImportForm form;
    // Each row sets one spin box and names the radio button that must be checked afterwards; the
    // rows alternate, so each change has to move the mode away from the one the row before set.
    const struct {
        QSpinBox* spin;
        int value;
        QRadioButton* chosen;
    } steps[] = {
        {form.CToSpinEdit, 3, form.RangeRadioButton},
        {form.FirstSpinEdit, 2, form.TwoRadioButton},
        {form.CFromSpinEdit, 2, form.RangeRadioButton},
        {form.SecondSpinEdit, 5, form.TwoRadioButton},
    };
    for (const auto& s : steps) {
        s.spin->setValue(s.value);
        EXPECT_TRUE(s.chosen->isChecked()) << s.spin->objectName().toStdString();
    }
    // The last step touched SecondSpinEdit, so the two-column mode is in force; ColumnMode 2 is
    // that mode, as the data set cases below also show.
    EXPECT_EQ(form.settings().ColumnMode, 2);

    // Typing into a spin box counts as a change too.
    form.AllRadioButton->click();
    // selectAll first, so the typed 7 replaces the value instead of being appended to it.
    form.CToSpinEdit->selectAll();
    QTest::keyClicks(form.CToSpinEdit, QStringLiteral("7"));
    EXPECT_TRUE(form.RangeRadioButton->isChecked());

    // Settings put into the dialog keep their own mode.
    ImportSettings all;
    all.RangeFrom = 4;
    all.RangeTo = 9;
    all.First = 3;
    all.Second = 8;
    // all keeps the default all-columns mode while its four spin values change; loading them must
    // not switch the mode the way the user's edits above do.
    form.setSettings(all);
    EXPECT_TRUE(form.AllRadioButton->isChecked());
    EXPECT_EQ(form.settings(), all);
}

TEST(ImportForm, FieldsReachTheReceivingDataSet) {
    // Each case sets the dialog through its controls and names the fields the pasted data set must
    // carry: both delimiter strings, the ignored rows, the column range and the column mode.
    struct Case {
        const char* what;
        std::function<void(TImportForm&)> set;
        QString delimiter1, delimiter2;
        int rows, from, to, columnMode;
    };
    // The "and/or" choices give two delimiter strings, Other puts its text in both, and the rest
    // leave the second one empty; the two-column mode stores its columns in From and To (1 and 4),
    // and all columns give 1 and 1.
    const Case cases[] = {
        {"Space", [](TImportForm& f) { f.delimiterButton(dcSpace)->click(); }, " ", "", 0, 1, 1, 0},
        {"Tab", [](TImportForm& f) { f.delimiterButton(dcTab)->click(); }, "\t", "", 0, 1, 1, 0},
        {"Tab and/or Space", [](TImportForm& f) { f.delimiterButton(dcTabOrSpace)->click(); }, " ",
         "\t", 0, 1, 1, 0},
        {"Comma, two lines ignored",
         [](TImportForm& f) {
             f.delimiterButton(dcComma)->click();
             f.RowsSpinEdit->setValue(2);
         },
         ",", "", 2, 1, 1, 0},
        {"Comma and/or Space, columns 2 to 3",
         [](TImportForm& f) {
             f.delimiterButton(dcCommaOrSpace)->click();
             f.CFromSpinEdit->setValue(2);
             f.CToSpinEdit->setValue(3);
         },
         ",", " ", 0, 2, 3, 1},
        {"Other, columns 1 and 4",
         [](TImportForm& f) {
             f.delimiterButton(dcOther)->click();
             f.OtherEdit->setText(QStringLiteral(";;"));
             f.FirstSpinEdit->setValue(1);
             f.SecondSpinEdit->setValue(4);
         },
         ";;", ";;", 0, 1, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImportForm form; // a fresh dialog per case: the states would carry over otherwise
        VirtualPrinter printer;
        Session session(printer);
        TextClipboard clipboard;
        clipboard.clip = QStringLiteral("1 2 3 4\r\n");
        YesPrompter yes;
        // The hook plays the main window's part: Paste1Click calls it to ask for the format and
        // pastes only when it returns settings.
        const ImportDialogHook dialog = [&] {
            form.setPlotDataDelimiterVisible(true);
            c.set(form);
            return pressOk(form);
        };
        // The clipboard holds one line of four numbers, so each case has to produce exactly one
        // data set.
        const PasteResult r = Paste1Click(session, clipboard, yes, dialog, {});
        ASSERT_EQ(r.action, PasteAction::Pasted);
        ASSERT_EQ(session.doc().plotDatas().size(), 1);
        const TPlotData& set = session.doc().plotDatas()[0];
        EXPECT_EQ(set.Delimiter1, c.delimiter1);
        EXPECT_EQ(set.Delimiter2, c.delimiter2);
        EXPECT_EQ(set.Rows, c.rows);
        EXPECT_EQ(set.From, c.from);
        EXPECT_EQ(set.To, c.to);
        EXPECT_EQ(set.ColumnMode, c.columnMode);
    }
}

TEST(ImportForm, StatesCarryOverFromOneUseToTheNext) {
    TImportForm form; // the main window keeps one for the whole run
    VirtualPrinter printer;
    Session session(printer);
    TextClipboard clipboard;
    YesPrompter yes;

    // First paste: comma, consecutive delimiters as one, own table delimiter.
    clipboard.clip = QStringLiteral("1,,2\r\nNEXT\r\n3,,,4\r\n");
    // The table delimiter NEXT splits the clipboard into two data sets, and with the repeated
    // commas merged each of them has two columns.
    const ImportDialogHook first = [&] {
        form.setPlotDataDelimiterVisible(true);
        form.delimiterButton(dcComma)->click();
        form.ConsecCheckBox->click();
        form.PlotDataDelimiterEdit->setText(QStringLiteral("NEXT"));
        return pressOk(form);
    };
    ASSERT_EQ(Paste1Click(session, clipboard, yes, first, {}).read.dataSets, 2);

    // Second paste: the dialog is only confirmed and keeps every choice.
    clipboard.clip = QStringLiteral("5,,6\r\n");
    // No control is touched here, so the checks pass only if the same form still holds comma,
    // merging and NEXT from the first paste.
    const ImportDialogHook second = [&] {
        form.setPlotDataDelimiterVisible(true);
        EXPECT_TRUE(form.ConsecCheckBox->isChecked());
        EXPECT_TRUE(form.delimiterButton(dcComma)->isChecked());
        EXPECT_EQ(form.PlotDataDelimiterEdit->text(), "NEXT");
        return pressOk(form);
    };
    ASSERT_EQ(Paste1Click(session, clipboard, yes, second, {}).action, PasteAction::Pasted);
    const QList<TPlotData>& sets = session.doc().plotDatas();
    ASSERT_EQ(sets.size(), 3);
    // "1,,2", "3,,,4" and "5,,6" would each give more than two columns if consecutive commas were
    // not merged.
    for (const TPlotData& s : sets)
        EXPECT_EQ(s.Columns.size(), 2) << s.Name.toStdString(); // empty fields merged

    // Cancel keeps the states too, as the controls are left as they are.
    form.RowsSpinEdit->setValue(4);
    form.CancelButton->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.settings().Rows, 4);
    EXPECT_TRUE(form.settings().Consecutive);
}

TEST(ImportForm, RunShowsTheDialogModally) {
    TImportForm form;
    // A zero-delay single shot runs once run() has entered its modal loop, so the dialog is
    // visible by then; without the click, run() would not return.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.PlotDataDelimiterEdit->isVisible());
        form.RowsSpinEdit->setValue(3);
        form.OKButton->click();
    });
    // run(true) shows the plot data delimiter row and run(false) hides it; Cancel makes run return
    // nullopt.
    const std::optional<ImportSettings> ok = form.run(true);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->Rows, 3);

    QTimer::singleShot(0, &form, [&] {
        EXPECT_FALSE(form.PlotDataDelimiterEdit->isVisible());
        form.CancelButton->click();
    });
    EXPECT_FALSE(form.run(false).has_value());
}
