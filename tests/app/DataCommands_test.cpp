// The data commands over a session: import of a file, paste of text, the Edit > Paste text
// branch and the formula command, each one undo step.
#include "app/DataCommands.h"
#include "app/Texts.h"
#include "data/CurveFit.h"
#include "data/Texts.h"
#include "ports/VirtualPrinter.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Records every confirm text and every error and warning, and answers each confirm with answer,
// which is Yes unless a test sets it; the trailing int arguments are ignored.
struct FakePrompter : Prompter {
    Button answer = Button::Yes;
    QStringList asked;
    QStringList errors;
    QStringList warnings;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString& text, int) override { warnings << text; }
    void information(const QString&, int) override {}
    Button confirm(const QString& text, Buttons, int) override {
        asked << text;
        return answer;
    }
};

// Holds the clipboard text in clip; hasText is true exactly when clip is non-empty, and pictures
// are dropped.
struct FakeClipboard : ClipboardPort {
    QString clip;
    QString text() const override { return clip; }
    bool hasText() const override { return !clip.isEmpty(); }
    void setText(const QString& t) override { clip = t; }
    void clear() override { clip.clear(); }
    void setPicture(const QByteArray&, const QByteArray&, const QByteArray&) override {}
};

// Comma-delimited settings; Rows is the number of leading lines skipped in each table, so
// commaSettings(1) drops the heading line of each table in kThreeTables.
ImportSettings commaSettings(int ignoredLines = 0) {
    ImportSettings s;
    s.Delimiter = dcComma;
    s.Rows = ignoredLines;
    return s;
}

QStringList cellsOf(const TPlotData& set, int column) {
    return set.Columns.at(column).cells();
}

// Each test gets a fresh session with no data sets and no undo steps, and a temporary folder that
// QTemporaryDir removes when the fixture is destroyed.
struct DataCommandsFixture : ::testing::Test {
    VirtualPrinter printer;
    Session session{printer};
    QTemporaryDir dir;
    SeriesTemplateList templates;

    // A failed open is recorded as a test failure, but the path is still returned. The QFile
    // closes when it goes out of scope, so the bytes are on disk before an import reads them.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    const QList<TPlotData>& sets() const { return session.doc().plotDatas(); }
};

// Three tables, each with its own heading line to skip; the last line has no line end.
const QByteArray kThreeTables = "x,y\r\n"
                                "1,2\r\n"
                                "2,4\r\n"
                                "END_OF_TABLE\r\n"
                                "t,a,b\r\n"
                                "1,5,6\r\n"
                                "END_OF_TABLE\r\n"
                                "h\r\n"
                                "3,3\r\n"
                                "4,4\r\n"
                                "5,5";

} // namespace

// Singular or plural is chosen for each count, and the third field has no effect on the text, -1
// included.
TEST(DataReadStatus, CountsInWords) {
    EXPECT_EQ(dataReadStatusText({3, 6, 0, {}}), "3 data sets and 6 rows read.");
    EXPECT_EQ(dataReadStatusText({1, 1, 0, {}}), "1 data set and 1 row read.");
    EXPECT_EQ(dataReadStatusText({0, 0, -1, {}}), "0 data sets and 0 rows read.");
}

// Trace: skipping one heading per table leaves 2, 1 and 3 data rows, 6 in all. Table two has three
// columns. Table three's last line has no line end and is still read.
TEST_F(DataCommandsFixture, ImportMakesOneDataSetPerTableAndOneUndoStep) {
    const QString path = writeFile("three.csv", kThreeTables);
    const auto r = importDataFile(session, commaSettings(1), path, templates);
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_EQ(r.value().dataSets, 3);
    EXPECT_EQ(r.value().rows, 6);
    EXPECT_EQ(r.value().firstNewSet, 0);
    EXPECT_EQ(r.value().lastNewSet(), 2);
    ASSERT_EQ(sets().size(), 3);
    // The names count from one in an empty document.
    EXPECT_EQ(sets()[0].Name, "Plot Data 1");
    EXPECT_EQ(sets()[1].Name, "Plot Data 2");
    EXPECT_EQ(sets()[2].Name, "Plot Data 3");
    EXPECT_EQ(cellsOf(sets()[0], 1), (QStringList{"2", "4"}));
    EXPECT_EQ(sets()[1].Columns.size(), 3);
    EXPECT_EQ(cellsOf(sets()[1], 2), (QStringList{"6"}));
    EXPECT_EQ(cellsOf(sets()[2], 0), (QStringList{"3", "4", "5"}));
    // Every set keeps the file it came from, its delimiter as text and the number of skipped
    // lines.
    for (const TPlotData& s : sets()) {
        EXPECT_EQ(s.FileName, path);
        EXPECT_EQ(s.Delimiter1, ",");
        EXPECT_EQ(s.Delimiter2, "");
        EXPECT_EQ(s.Rows, 1);
    }
    EXPECT_TRUE(session.doc().Modified);
    // All three sets arrive in a single undo step.
    EXPECT_EQ(session.undoDepth(), 1);

    // A second import numbers its sets after those already in the document.
    const auto again = importDataFile(session, commaSettings(1), path, templates);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().firstNewSet, 3);
    ASSERT_EQ(sets().size(), 6);
    EXPECT_EQ(sets()[3].Name, "Plot Data 4");
    EXPECT_EQ(sets()[5].Name, "Plot Data 6");
    EXPECT_EQ(session.undoDepth(), 2);

    // Each undo removes one whole import, newest first.
    session.undo();
    EXPECT_EQ(sets().size(), 3);
    session.undo();
    EXPECT_TRUE(sets().isEmpty());
}

// The first import gives the document content and an undo step to compare against.
TEST_F(DataCommandsFixture, ImportErrorsKeepTheDocument) {
    importDataFile(session, commaSettings(1), writeFile("a.csv", kThreeTables), templates);
    const Content before = session.doc().content;
    const int depth = session.undoDepth();

    const QString missing = dir.filePath("no-such-file.csv");
    const auto r = importDataFile(session, commaSettings(), missing, templates);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, texts::fileNotFound(missing));
    // A folder path fails as well, with a message that names the folder.
    const auto folder = importDataFile(session, commaSettings(), dir.path(), templates);
    ASSERT_FALSE(folder.ok());
    EXPECT_TRUE(folder.error().text.contains(dir.path()));

    EXPECT_EQ(session.doc().content, before);
    EXPECT_EQ(session.undoDepth(), depth); // nothing read, no undo step
}

TEST_F(DataCommandsFixture, PasteTextMakesNewDataSets) {
    struct Case {
        const char* what;
        QString text;
        QList<QStringList> firstColumns; // column 0 of each new set
    };
    const Case cases[] = {
        {"two tables, the last line without its line end",
         "1\t2\r\n3\t4\r\nEND_OF_TABLE\r\n5\t6",
         {{"1", "3"}, {"5"}}},
        {"LF line ends, text after the last line end joins its table",
         "1\t2\n3\t4\n5",
         {{"1", "3", "5"}}},
        {"text without any line end is a data set of its own", "7\t8", {{"7"}}},
        {"CR line ends", "1\r2\r", {{"1", "2"}}},
    };
    // Each case uses its own session, so names start at Plot Data 1 and the undo depth starts at
    // zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualPrinter p;
        Session s(p);
        ImportSettings tab; // "Tab" is the dialog's default
        const DataReadResult r = pasteTextAsData(s, tab, c.text, templates);
        ASSERT_EQ(r.dataSets, c.firstColumns.size());
        ASSERT_EQ(s.doc().plotDatas().size(), c.firstColumns.size());
        qsizetype rows = 0;
        for (int i = 0; i < c.firstColumns.size(); ++i) {
            const TPlotData& set = s.doc().plotDatas()[i];
            EXPECT_EQ(set.Name, texts::plotDataName(i + 1));
            EXPECT_TRUE(set.FileName.isEmpty());
            EXPECT_EQ(cellsOf(set, 0), c.firstColumns[i]);
            rows += set.rowCount();
        }
        // rows is the total of data rows over all new sets, which the loop sums.
        EXPECT_EQ(r.rows, rows);
        EXPECT_EQ(s.undoDepth(), 1);
    }

    // The second column of the unterminated line.
    VirtualPrinter p;
    Session s(p);
    pasteTextAsData(s, ImportSettings(), QStringLiteral("7\t8"), templates);
    EXPECT_EQ(cellsOf(s.doc().plotDatas()[0], 1), (QStringList{"8"}));
}

// Trace: the clip holds two tables with 2 and 1 rows, giving 2 sets and 3 rows. The question is
// asked once and the dialog runs once. The selection is then replaced by the last new set alone,
// so the SelPlot chosen beforehand is cleared.
TEST_F(DataCommandsFixture, PasteCommandAsksThenImportsAndSelectsTheNewSet) {
    FakePrompter prompter;
    FakeClipboard clipboard;
    clipboard.clip = QStringLiteral("1,2\r\n3,4\r\nEND_OF_TABLE\r\n5,6\r\n");
    int dialogRuns = 0;
    const ImportDialogHook dialog = [&]() -> std::optional<ImportSettings> {
        ++dialogRuns;
        return commaSettings();
    };
    Selection sel;
    sel.SelPlot = 0;
    session.setSelection(sel);

    const PasteResult r = Paste1Click(session, clipboard, prompter, dialog, templates);
    EXPECT_EQ(r.action, PasteAction::Pasted);
    EXPECT_EQ(prompter.asked,
              QStringList{"There is text in the clipboard, do you wish to paste as data ?"});
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(r.read.dataSets, 2);
    EXPECT_EQ(r.read.rows, 3);
    ASSERT_EQ(sets().size(), 2);
    EXPECT_EQ(cellsOf(sets()[1], 1), (QStringList{"6"}));
    EXPECT_EQ(sets()[0].Delimiter1, ",");
    Selection expected;
    expected.SelPlotData = 1; // the last new set; every other selection cleared
    EXPECT_EQ(session.selection(), expected);
    EXPECT_EQ(session.undoDepth(), 1);
    session.undo();
    EXPECT_TRUE(sets().isEmpty());
}

// Whichever way the paste ends, by Cancel or No before the dialog or by Cancel in it, the snapshot
// taken before the question stays on the undo stack. Content, selection and revision stay as they
// were.
TEST_F(DataCommandsFixture, PasteCommandCancelledLeavesOnlyTheUndoStep) {
    FakeClipboard clipboard;
    clipboard.clip = QStringLiteral("1\t2\r\n");
    struct Case {
        const char* what;
        Button answer;
        bool dialogOk;
        int dialogRuns;
    };
    const Case cases[] = {
        {"question answered Cancel", Button::Cancel, true, 0},
        {"question answered No", Button::No, true, 0},
        {"dialog cancelled", Button::Yes, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualPrinter p;
        Session s(p);
        // This setup edit gives an undo depth of 1, so the expected 2 counts the paste's snapshot.
        s.edit(ChangeData, [](Document& d) { d.plotDatas().append(TPlotData()); });
        Selection sel;
        sel.SelPlot = 0;
        s.setSelection(sel);
        const Content before = s.doc().content;
        FakePrompter prompter;
        prompter.answer = c.answer;
        int runs = 0;
        const ImportDialogHook dialog = [&]() -> std::optional<ImportSettings> {
            ++runs;
            if (c.dialogOk)
                return ImportSettings();
            return std::nullopt;
        };
        const quint64 revision = s.revision();
        // The spy is created after the setup, so only the paste's own notification is counted.
        QSignalSpy spy(&s, &Session::changed);
        const PasteResult r = Paste1Click(s, clipboard, prompter, dialog, templates);
        EXPECT_EQ(r.action, PasteAction::Cancelled);
        EXPECT_EQ(runs, c.dialogRuns);
        // The window hears of the snapshot, so that Undo is offered; nothing drawn changed.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toUInt(), unsigned(ChangeUndo));
        EXPECT_EQ(s.revision(), revision);
        EXPECT_EQ(s.doc().content, before);
        EXPECT_EQ(s.selection(), sel);
        EXPECT_EQ(s.undoDepth(), 2); // the paste's snapshot, taken before the question
    }
}

// Text the reader refuses is said, and adds nothing.
TEST_F(DataCommandsFixture, PasteCommandSaysWhyTextIsRefused) {
    FakePrompter prompter;
    FakeClipboard clipboard;
    // The dialog's comma settings are used, but the NUL character makes the reader refuse the
    // text. The action still reports Pasted, with no sets read and one error naming NUL bytes.
    clipboard.clip = QStringLiteral("1,2\r\n3,") + QChar(0) + QStringLiteral("4\r\n");
    const ImportDialogHook dialog = [&] { return std::optional<ImportSettings>(commaSettings()); };
    const PasteResult r = Paste1Click(session, clipboard, prompter, dialog, templates);
    EXPECT_EQ(r.action, PasteAction::Pasted);
    EXPECT_EQ(r.read.dataSets, 0);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].contains(QStringLiteral("NUL bytes")));
    EXPECT_TRUE(sets().isEmpty());
}

// An empty clipboard returns NoText before any question or snapshot, and the document stays
// unmodified.
TEST_F(DataCommandsFixture, PasteCommandWithoutTextLeavesItToTheInternalClipboard) {
    FakePrompter prompter;
    FakeClipboard clipboard;
    const ImportDialogHook dialog = [] { return std::optional<ImportSettings>(ImportSettings()); };
    const PasteResult r = Paste1Click(session, clipboard, prompter, dialog, templates);
    EXPECT_EQ(r.action, PasteAction::NoText);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(session.undoDepth(), 0);
    EXPECT_FALSE(session.doc().Modified);
}

namespace {

// X = 0, 1, 2, a text, 4; column 1 holds "old" everywhere.
TPlotData formulaSet() {
    TPlotData set;
    set.addColumn({}).setCells({"0", "1", "2", "abc", "4"});
    set.addColumn({}).setCells({"old", "old", "old", "old", "old"});
    return set;
}

} // namespace

// New values are fitted at once, and a fit that fails is reported for the caller to show.
TEST_F(DataCommandsFixture, FormulaRefitsTheSet) {
    // Column 1 is a series with a first-order polynomial fit, so writing the formula into it must
    // trigger a refit.
    session.edit(ChangeData, [](Document& d) {
        TPlotData set = formulaSet();
        set.Columns[1].Role = roleSeries;
        set.Columns[1].Name = "Y";
        set.Columns[1].Fit = FitPolynomial;
        set.Columns[1].Order = 1;
        d.plotDatas().append(set);
    });
    QString fitErrors;
    // Trace: 2*x+1 on X = 0, 1, 2 and 4 gives 1, 3, 5 and 9, which all lie on one line. The fit is
    // therefore exact, with intercept 1 and slope 2, and no error text is set.
    ASSERT_TRUE(applyFormulaToColumn(session, 0, 1, QStringLiteral("2*x+1"), &fitErrors).ok());
    EXPECT_TRUE(fitErrors.isEmpty());
    const TDataArray& y = sets()[0].Columns[1];
    EXPECT_EQ(y.FitError, 0);
    EXPECT_NEAR(y.FitCoefficients[0], 1.0, 1e-12);
    EXPECT_NEAR(y.FitCoefficients[1], 2.0, 1e-12);

    // Switching to a moving average with Order 5 sets up the failing refit below.
    session.edit(ChangeData, [](Document& d) {
        d.plotDatas()[0].Columns[1].Fit = FitMovingAverage;
        d.plotDatas()[0].Columns[1].Order = 5;
    });
    ASSERT_TRUE(applyFormulaToColumn(session, 0, 1, QStringLiteral("3/X"), &fitErrors).ok());
    // Three points are left (3/0 is an error, "abc" no X): too few for a window of five.
    EXPECT_EQ(fitErrors, QStringLiteral("Error in curve fits:\r\rY: order too high"));
    // The failed fit is also kept on the column as a nonzero FitError.
    EXPECT_EQ(sets()[0].Columns[1].FitError, 3);
}

// Each case starts from the original column, because the loop undoes its formula at the end.
TEST_F(DataCommandsFixture, FormulaFillsTheColumnInOneUndoStep) {
    session.edit(ChangeData, [](Document& d) { d.plotDatas().append(formulaSet()); });
    struct Case {
        const char* formula;
        QStringList cells;
        qsizetype errorRows;
    };
    // Trace: X = 0 makes 3/X an error cell, counted once, while 3/1, 3/2 and 3/4 give 3, 1.5 and
    // 0.75. Y+1 fails in all four rows. The "abc" row is never evaluated, keeps "old" and is left
    // out of the four rows counted.
    const Case cases[] = {
        {"2*x+1", {"1", "3", "5", "old", "9"}, 0},
        {"3/X", {"error", "3", "1.5", "old", "0.75"}, 1},
        {"Y+1", {"error", "error", "error", "old", "error"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const int depth = session.undoDepth();
        const auto r = applyFormulaToColumn(session, 0, 1, QString::fromLatin1(c.formula));
        ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
        EXPECT_EQ(r.value().rowsEvaluated, 4);
        EXPECT_EQ(r.value().errorRows, c.errorRows);
        EXPECT_EQ(cellsOf(sets()[0], 1), c.cells);
        EXPECT_EQ(session.undoDepth(), depth + 1);
        session.undo();
        EXPECT_EQ(cellsOf(sets()[0], 1), cellsOf(formulaSet(), 1));
    }
}

// Trace: SQRT(2-X) gives 1.4142136, 1 and 0 for X = 0, 1 and 2, and "abc" is skipped. X = 4
// faults, the call returns that fault, and the last row keeps "old".
TEST_F(DataCommandsFixture, FormulaFaultKeepsTheRowsWritten) {
    session.edit(ChangeData, [](Document& d) { d.plotDatas().append(formulaSet()); });
    // Rows 0..2 evaluate; X = 4 takes the square root of -2.
    const auto r = applyFormulaToColumn(session, 0, 1, QStringLiteral("SQRT(2-X)"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text, texts::faultSqrtNegative());
    EXPECT_EQ(cellsOf(sets()[0], 1), (QStringList{"1.4142136", "1", "0", "old", "old"}));
    // The rows written before the fault stay as one undo step on top of the setup edit, and a
    // single undo takes them all back.
    EXPECT_EQ(session.undoDepth(), 2);
    session.undo();
    EXPECT_EQ(cellsOf(sets()[0], 1), cellsOf(formulaSet(), 1));
}

// Set 1, column 2 and set -1 are all out of range here. Each is refused before anything is
// written, so the content and the setup's single undo step stay.
TEST_F(DataCommandsFixture, FormulaOnAMissingSetOrColumnChangesNothing) {
    session.edit(ChangeData, [](Document& d) { d.plotDatas().append(formulaSet()); });
    const Content before = session.doc().content;
    const auto noSet = applyFormulaToColumn(session, 1, 0, QStringLiteral("X"));
    ASSERT_FALSE(noSet.ok());
    EXPECT_EQ(noSet.error().text, texts::noSuchDataSet(1));
    const auto noColumn = applyFormulaToColumn(session, 0, 2, QStringLiteral("X"));
    ASSERT_FALSE(noColumn.ok());
    EXPECT_EQ(noColumn.error().text, texts::noSuchColumn(2));
    EXPECT_FALSE(applyFormulaToColumn(session, -1, 0, QStringLiteral("X")).ok());
    EXPECT_EQ(session.doc().content, before);
    EXPECT_EQ(session.undoDepth(), 1);
}

// Formula1Click shows the remembered formula in the dialog and stores what was typed once OK is
// pressed. It asks before replacing the column, then applies the formula and shows any fault
// through the prompter.
TEST_F(DataCommandsFixture, FormulaCommandRemembersConfirmsAndReportsFaults) {
    session.edit(ChangeData, [](Document& d) { d.plotDatas().append(formulaSet()); });
    FakePrompter prompter;
    QString remembered = QStringLiteral("X");
    QString shown;
    QString typed = QStringLiteral("X*10");
    bool dialogOk = false;
    // The hook records what it was offered and returns typed, or nothing when dialogOk is false.
    const EditHook<QString> dialog = [&](const QString& f) -> std::optional<QString> {
        shown = f;
        if (!dialogOk)
            return std::nullopt;
        return typed;
    };

    // Cancel in the dialog: nothing asked, nothing remembered.
    EXPECT_FALSE(Formula1Click(session, prompter, dialog, 0, 1, remembered));
    EXPECT_EQ(shown, "X");
    EXPECT_EQ(remembered, "X");
    EXPECT_TRUE(prompter.asked.isEmpty());

    // OK, then No: the text is remembered, the column untouched.
    dialogOk = true;
    prompter.answer = Button::No;
    EXPECT_FALSE(Formula1Click(session, prompter, dialog, 0, 1, remembered));
    EXPECT_EQ(remembered, "X*10");
    EXPECT_EQ(prompter.asked, QStringList{texts::replaceColumnWithFormulaQuestion()});
    EXPECT_EQ(cellsOf(sets()[0], 1), cellsOf(formulaSet(), 1));

    prompter.answer = Button::Yes;
    // With Yes the result is returned, and ten times X fills the four numeric rows.
    const auto done = Formula1Click(session, prompter, dialog, 0, 1, remembered);
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->ok());
    EXPECT_EQ(shown, "X*10");
    EXPECT_EQ(cellsOf(sets()[0], 1), (QStringList{"0", "10", "20", "old", "40"}));
    EXPECT_TRUE(prompter.errors.isEmpty());

    typed = QStringLiteral("LN(X-1)"); // X = 0 is the logarithm of a negative number
    const auto fault = Formula1Click(session, prompter, dialog, 0, 1, remembered);
    ASSERT_TRUE(fault.has_value());
    EXPECT_FALSE(fault->ok());
    // The fault text goes to the prompter's error list exactly once.
    EXPECT_EQ(prompter.errors, QStringList{texts::faultLnNegative()});
}
