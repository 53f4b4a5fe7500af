// The "Formula Y=" dialog, and the formula command run through it.
#include "app/DataCommands.h"
#include "ports/VirtualPrinter.h"
#include "ui/data/TFormulaForm.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Records every error text and answers every confirmation with answer. Warnings and information
// are dropped.
struct ScriptedPrompter : Prompter {
    Button answer = Button::Yes;
    QStringList errors;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return answer; }
};

} // namespace

TEST(FormulaForm, OneLineFormula) {
    TFormulaForm form;
    EXPECT_EQ(form.windowTitle(), "Formula Y=");
    EXPECT_EQ(form.OKButton->text(), "OK");
    EXPECT_EQ(form.CancelButton->text(), "Cancel");
    ASSERT_NE(form.findChild<QPlainTextEdit*>(QStringLiteral("Memo")), nullptr);

    form.setFormula(QStringLiteral("X"));
    EXPECT_EQ(form.Memo->toPlainText(), "X");
    EXPECT_EQ(form.formula(), "X");

    // A pasted line break is a blank; Enter does not break the line, it presses OK.
    form.Memo->setPlainText(QStringLiteral("SIN(X)\n*2"));
    // formula() turns the line break into a blank, while the memo itself keeps the break, as
    // checked after the key press.
    EXPECT_EQ(form.formula(), "SIN(X) *2");
    form.Memo->moveCursor(QTextCursor::End);
    // Return at the end of the text accepts the dialog instead of inserting a line.
    QTest::keyClick(form.Memo, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Memo->toPlainText(), "SIN(X)\n*2");
}

TEST(FormulaForm, RunReturnsTheTextOnOkOnly) {
    TFormulaForm form;
    // A zero-delay timer fires only once run() has entered the dialog's event loop, so the edit
    // and the click happen while the dialog is open.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.Memo->toPlainText(), "X");
        form.Memo->setPlainText(QStringLiteral("x^2"));
        form.OKButton->click();
    });
    EXPECT_EQ(form.run(QStringLiteral("X")), std::optional<QString>(QStringLiteral("x^2")));
    // Cancel makes run() return an empty optional.
    QTimer::singleShot(0, &form, [&] { form.CancelButton->click(); });
    EXPECT_FALSE(form.run(QStringLiteral("x^2")).has_value());
}

TEST(FormulaForm, FillsAColumnThroughTheCommand) {
    VirtualPrinter printer;
    Session session(printer);
    session.edit(ChangeData, [](Document& d) {
        TPlotData set;
        set.addColumn({}).setCells({"1", "2", "3"});
        set.addColumn({}).setCells({"", "", ""});
        d.plotDatas().append(set);
    });
    TFormulaForm form;
    ScriptedPrompter prompter;
    QString remembered = QStringLiteral("X"); // the data window's first formula
    QString typed;
    // The hook replaces the whole memo text with typed, then presses OK, so the formula passed in
    // is only the starting text.
    const EditHook<QString> dialog = [&](const QString& f) {
        QTimer::singleShot(0, &form, [&] {
            form.Memo->selectAll();
            QTest::keyClicks(form.Memo, typed);
            form.OKButton->click();
        });
        return form.run(f);
    };

    // Set 0, column 1 is filled from column 0: 2·1+1 = 3, 2·2+1 = 5, 2·3+1 = 7. On success,
    // remembered takes the new formula.
    typed = QStringLiteral("2*x+1");
    const auto done = Formula1Click(session, prompter, dialog, 0, 1, remembered);
    ASSERT_TRUE(done.has_value());
    ASSERT_TRUE(done->ok());
    EXPECT_EQ(remembered, "2*x+1");
    EXPECT_EQ(session.doc().plotDatas()[0].Columns[1].cells(), (QStringList{"3", "5", "7"}));

    // A fault mid-column: the rows before it keep their new values, the message is shown.
    typed = QStringLiteral("LN(2-X)");
    const auto fault = Formula1Click(session, prompter, dialog, 0, 1, remembered);
    ASSERT_TRUE(fault.has_value());
    EXPECT_FALSE(fault->ok());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0], fault->error().text);
    EXPECT_EQ(session.doc().plotDatas()[0].Columns[1].cells(), (QStringList{"0", "5", "7"}));
    // One undo restores all three earlier values, so the partly done fill is a single undo step.
    session.undo();
    EXPECT_EQ(session.doc().plotDatas()[0].Columns[1].cells(), (QStringList{"3", "5", "7"}));
}
