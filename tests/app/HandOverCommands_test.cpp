// Get Marrick Data over a session: the questions and their answers, run mode, the message
// when there is no hand-over, one undo step, the plots re-ranged, the clipboard emptied;
// and that an undo snapshot of a big document shares its cells.
#include "app/HandOverCommands.h"
#include "app/Texts.h"
#include "data/CurveFit.h"
#include "ports/VirtualPrinter.h"
#include <gtest/gtest.h>
#include <malloc.h>

using namespace corvix;

namespace {

// Each question is recorded and answered from the script in turn. Warnings and information also
// land in errors, so an empty errors list proves that nothing at all was shown. errorTopics grows
// only on error(), so it lines up with errors only when every message was an error.
struct AskingPrompter : Prompter {
    QList<Button> answers; // taken in turn; Yes when none is left
    QStringList asked;
    QStringList errors;
    QList<int> errorTopics;
    void error(const QString& text, int topic) override {
        errors << text;
        errorTopics << topic;
    }
    void warning(const QString& text, int) override { errors << text; }
    void information(const QString& text, int) override { errors << text; }
    Button confirm(const QString& text, Buttons buttons, int) override {
        // Every hand-over question must offer Yes and No. A question with other buttons fails the
        // test that asked it.
        EXPECT_EQ(buttons, Buttons::YesNo);
        asked << text;
        return answers.isEmpty() ? Button::Yes : answers.takeFirst();
    }
};

// clears counts calls to clear(). A test can then tell that the hand-over was emptied by clear()
// and not by setting an empty text.
struct TextClipboard : ClipboardPort {
    QString clip;
    int clears = 0;
    QString text() const override { return clip; }
    bool hasText() const override { return !clip.isEmpty(); }
    void setText(const QString& t) override { clip = t; }
    void clear() override {
        clip.clear();
        ++clears;
    }
    void setPicture(const QByteArray&, const QByteArray&, const QByteArray&) override {}
};

// The marker line and a table count of 2. Each table then gives two counts, its name and its
// tab-separated lines, the header line among them: the first table's second column becomes the
// cells "y", "10", "20". The largest number is 50.
const QString kTwoTables = QStringLiteral("MARRICK_DATA\r\n2\r\n"
                                          "2\r\n3\r\nfirst\r\nx\ty\r\n1\t10\r\n2\t20\r\n"
                                          "2\r\n2\r\nsecond\r\nx\ty\r\n5\t50\r\n");

struct HandOverFixture : ::testing::Test {
    VirtualPrinter printer;
    Session session{printer};
    AskingPrompter prompter;
    TextClipboard clipboard;

    const QList<TPlotData>& sets() const { return session.doc().plotDatas(); }

    // A plot on page 1 with automatic ranges, and `count` data sets whose series is shown
    // in it; then a saved state with nothing modified and no undo step.
    void startWith(int count) {
        // replaceDocument installs the built document. The tests below rely on it starting with
        // undo depth 0 and Modified false.
        Document d = CreateData();
        d.pages()[0].Plots.append(TPlotBox());
        for (int i = 0; i < count; ++i) {
            TPlotData set;
            set.Name = QStringLiteral("old %1").arg(i);
            TDataArray x, y;
            x.setCells({"x", "0", "1"});
            y.Role = roleSeries;
            // The old sets get colours 0x10, 0x20 and 0x30, so a test can tell which old set's
            // style a replaced set kept.
            y.LinePen.Color = 0x10u * static_cast<TColor>(i + 1);
            y.setCells({"y", "0", "2"});
            y.Plots = {TPlotRef(0, 0)};
            set.Columns = {x, y};
            d.plotDatas().append(set);
        }
        session.replaceDocument(d);
    }
};

} // namespace

// Three old sets and two tables, with Yes to replacing and Yes to deleting. Sets 0 and 1 get the
// new cells but keep their pens, and set 2 is deleted.
TEST_F(HandOverFixture, ReplaceThenDeleteTheExtraSetsIsOneUndoStep) {
    startWith(3);
    const Content before = session.doc().content;
    const double oldYMax = session.page().Plots[0].YMax;
    clipboard.clip = kTwoTables;
    prompter.answers = {Button::Yes, Button::Yes};

    const HandOverResult r = GetMarrickData(session, clipboard, prompter);
    EXPECT_EQ(r.status, HandOverStatus::Taken);
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(r.tables, 2);
    EXPECT_EQ(r.dataSetsRemoved, 1);
    EXPECT_EQ(prompter.asked, (QStringList{texts::handOverReplaceQuestion(),
                                           texts::handOverDeleteExtraQuestion()}));
    // This pins the exact wording the user sees, not just that the same text function was called.
    EXPECT_EQ(prompter.asked[0], "Do you want to replace the current data set.");
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(handOverStatusText(r, false), "2 data sets taken from the hand-over.");

    ASSERT_EQ(sets().size(), 2);
    EXPECT_EQ(sets()[0].Name, "first");
    EXPECT_EQ(sets()[0].Columns[1].cells(), (QStringList{"y", "10", "20"}));
    EXPECT_EQ(sets()[0].Columns[1].LinePen.Color, 0x10u) << "old style kept";
    EXPECT_EQ(sets()[1].Columns[1].LinePen.Color, 0x20u);
    EXPECT_TRUE(session.doc().Modified);
    // Replacing and deleting together leave a single undo step, so the one undo at the end
    // restores all three old sets.
    EXPECT_EQ(session.undoDepth(), 1);
    EXPECT_TRUE(clipboard.clip.isEmpty());
    EXPECT_EQ(clipboard.clears, 1);
    // The current page's plot was re-ranged for the new numbers.
    EXPECT_LT(oldYMax, 50.0);
    EXPECT_GE(session.page().Plots[0].YMax, 50.0);

    session.undo();
    EXPECT_TRUE(session.doc().content == before);
}

// Yes to replace and No to delete: the third old set survives after the two replaced ones.
TEST_F(HandOverFixture, AnswersNoAppendOrKeep) {
    // Replace, but keep the extra set.
    startWith(3);
    clipboard.clip = kTwoTables;
    prompter.answers = {Button::Yes, Button::No};
    HandOverResult r = GetMarrickData(session, clipboard, prompter);
    EXPECT_EQ(r.dataSetsRemoved, 0);
    ASSERT_EQ(sets().size(), 3);
    EXPECT_EQ(sets()[2].Name, "old 2");

    // Append: no second question; the new sets come after the old ones in default styles.
    startWith(3);
    prompter.asked.clear();
    clipboard.clip = kTwoTables;
    prompter.answers = {Button::No};
    r = GetMarrickData(session, clipboard, prompter);
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(prompter.asked, (QStringList{texts::handOverReplaceQuestion()}));
    ASSERT_EQ(sets().size(), 5);
    EXPECT_EQ(sets()[0].Name, "old 0");
    EXPECT_EQ(sets()[3].Name, "first");
    EXPECT_EQ(sets()[4].Name, "second");
    // The appended sets' series are not linked to any plot, unlike the replaced ones, which keep
    // the old plot references.
    EXPECT_TRUE(sets()[4].Columns[1].Plots.isEmpty());
    EXPECT_EQ(session.undoDepth(), 1);
    session.undo();
    EXPECT_EQ(sets().size(), 3);
}

// The scripted No answers would append and keep if they were used. Getting a replace with the
// extra set deleted therefore proves that no question was put.
TEST_F(HandOverFixture, RunModeAsksNothingReplacesDeletesAndEmptiesTheClipboard) {
    startWith(3);
    session.setRunMode(true);
    clipboard.clip = kTwoTables;
    prompter.answers = {Button::No, Button::No}; // would append and keep, were it asked
    HandOverResult r = GetMarrickData(session, clipboard, prompter);
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(r.replaced);
    ASSERT_EQ(sets().size(), 2);
    EXPECT_EQ(sets()[1].Name, "second");
    EXPECT_TRUE(clipboard.clip.isEmpty());
    EXPECT_EQ(session.undoDepth(), 1);

    // The next tick finds no hand-over and does nothing, quietly.
    const Content after = session.doc().content;
    clipboard.clip = QStringLiteral("some other text");
    r = GetMarrickData(session, clipboard, prompter);
    // Plain text on the clipboard gives NoMarker. In run mode the status text is empty and no
    // error is shown, yet the clipboard is still cleared.
    EXPECT_EQ(r.status, HandOverStatus::NoMarker);
    EXPECT_TRUE(handOverStatusText(r, true).isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_TRUE(clipboard.clip.isEmpty());
    EXPECT_EQ(session.undoDepth(), 1);
    EXPECT_TRUE(session.doc().content == after);

    // Fit errors are not shown in run mode either.
    session.edit(ChangeData, [](Document& d) { d.plotDatas()[0].Columns[1].Fit = FitSpline; });
    clipboard.clip = kTwoTables;
    r = GetMarrickData(session, clipboard, prompter);
    // Only set 0 has the spline. Set 1 keeps its own fit-less style, so the fit gives exactly one
    // message, and it is not shown.
    EXPECT_EQ(r.fitMessages.size(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The three texts are empty text, bare tab-separated numbers, and a first line that only starts
// with the marker. Outside run mode each one shows the same error, asks nothing, empties the
// clipboard and leaves the document untouched.
TEST_F(HandOverFixture, NoHandOverOnTheClipboard) {
    startWith(1);
    const Content before = session.doc().content;
    for (const QString& text :
         {QString(), QStringLiteral("1\t2\r\n3\t4"), QStringLiteral("MARRICK_DATA_X\r\n1")}) {
        prompter.errors.clear();
        clipboard.clip = text;
        const HandOverResult r = GetMarrickData(session, clipboard, prompter);
        EXPECT_EQ(r.status, HandOverStatus::NoMarker);
        EXPECT_EQ(prompter.errors, (QStringList{"The clipboard does not have Corvix data in it."}));
        EXPECT_TRUE(prompter.asked.isEmpty());
        EXPECT_TRUE(clipboard.clip.isEmpty());
    }
    EXPECT_EQ(session.undoDepth(), 0);
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_TRUE(session.doc().content == before);
}

// The table count is not a number. The undo step was already taken after the replace question, so
// undo depth is 1 while the content and the Modified flag stay as they were.
TEST_F(HandOverFixture, BadTableCountLeavesAnEmptyUndoStepOnly) {
    startWith(2);
    const Content before = session.doc().content;
    clipboard.clip = QStringLiteral("MARRICK_DATA\r\nmany\r\n2\r\n1\r\nx\r\n1\t2");
    const HandOverResult r = GetMarrickData(session, clipboard, prompter);
    EXPECT_EQ(r.status, HandOverStatus::BadTableCount);
    EXPECT_EQ(prompter.asked.size(), 1) << "the replace question comes before T is read";
    EXPECT_EQ(session.undoDepth(), 1);
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_TRUE(session.doc().content == before);
    EXPECT_TRUE(clipboard.clip.isEmpty());
}

// The table count is 2147483647 but only two tables follow. The second table claims 2147483647
// columns with one short line, so it is refused and reading stops early (cutShort).
TEST_F(HandOverFixture, HugeCountsWithNothingBehindThem) {
    startWith(1);
    clipboard.clip = QStringLiteral("MARRICK_DATA\r\n2147483647\r\n2\r\n2\r\nok\r\n"
                                    "1\t2\r\n3\t4\r\n2147483647\r\n1\r\nwide\r\n5\r\n");
    prompter.answers = {Button::Yes, Button::Yes};
    const HandOverResult r = GetMarrickData(session, clipboard, prompter);
    EXPECT_EQ(r.status, HandOverStatus::Taken);
    EXPECT_TRUE(r.cutShort);
    EXPECT_EQ(prompter.asked.size(), 1) << "fewer sets than T: nothing to delete";
    ASSERT_EQ(sets().size(), 2);
    // This table has no header line, so its first line is a data row: column 1 holds "2" and "4".
    EXPECT_EQ(sets()[0].Columns[1].cells(), (QStringList{"2", "4"}));
    EXPECT_TRUE(sets()[1].Columns.isEmpty()) << "the refused table's new set stays empty";
    EXPECT_EQ(session.undoDepth(), 1);
    // The user hears why the second table was not taken.
    EXPECT_EQ(prompter.errors, QStringList{r.problem});
    EXPECT_TRUE(r.problem.startsWith(QStringLiteral("Table 2 of the hand-over")));
    EXPECT_TRUE(handOverStatusText(r, true).endsWith(r.problem));
}

// The one old set gets a spline fit before the hand-over, so its curve fit runs when the new
// numbers arrive.
TEST_F(HandOverFixture, FitErrorsAreShownWithTheirHelpTopic) {
    startWith(1);
    session.edit(ChangeData, [](Document& d) { d.plotDatas()[0].Columns[1].Fit = FitSpline; });
    clipboard.clip = kTwoTables;
    prompter.answers = {Button::Yes};
    const HandOverResult r = GetMarrickData(session, clipboard, prompter);
    ASSERT_EQ(r.fitMessages.size(), 2) << "both targets have the spline: the second copied it";
    EXPECT_EQ(prompter.errors, r.fitMessages);
    // Every fit message is shown with the curve-fit help topic. The topics line up with the errors
    // because no warning or information was shown.
    EXPECT_EQ(prompter.errorTopics, (QList<int>{kCurveFitHelpTopic, kCurveFitHelpTopic}));
}

// With the default Yes answers, set 2 is deleted. Its selection, including the series inside it,
// must not outlive it.
TEST_F(HandOverFixture, DeletingTheSelectedSetClearsTheSelection) {
    startWith(3);
    Selection s;
    s.SelPlotData = 2;
    s.SelSeries = 1;
    session.setSelection(s);
    clipboard.clip = kTwoTables;
    GetMarrickData(session, clipboard, prompter);
    EXPECT_EQ(session.selection().SelPlotData, -1);
    EXPECT_EQ(session.selection().SelSeries, -1);
}

// An undo snapshot copies the document's structure, not its cells: the cells of a document
// of a million cells stay shared, and the snapshot costs far less memory than they do.
TEST(UndoSnapshot, ShareTheCellsOfABigDocument) {
    VirtualPrinter printer;
    Session session(printer);
    Document d = CreateData();
    // 4 sets of 5 columns of 50000 cells each make the million cells.
    for (int s = 0; s < 4; ++s) {
        TPlotData set;
        for (int c = 0; c < 5; ++c) {
            QStringList cells;
            cells.reserve(50000);
            for (int r = 0; r < 50000; ++r)
                cells << QString::number(r * 0.25 + c);
            TDataArray column;
            column.setCells(cells);
            set.Columns.append(column);
        }
        d.plotDatas().append(set);
    }
    session.replaceDocument(d);

    // mallinfo2 comes from glibc. uordblks is the heap in use, so the difference measures only
    // what takeSnapshot allocated.
    const struct mallinfo2 before = mallinfo2();
    session.takeSnapshot();
    const struct mallinfo2 after = mallinfo2();
    const long long grown =
        static_cast<long long>(after.uordblks) - static_cast<long long>(before.uordblks);
    // The bound is 64 KiB. Copying the cells themselves would take megabytes, so a deep copy
    // cannot pass.
    EXPECT_LT(grown, 64 * 1024) << "a million cells take megabytes; the snapshot must not";

    // Editing one cell after the snapshot detaches one chunk of one column; undo gives the
    // very cells back.
    const Content saved = session.doc().content;
    // The one-cell edit must unshare set 0's first column, while set 3's last column still shares
    // its cells with the snapshot.
    session.edit(ChangeData, [](Document& doc) { doc.plotDatas()[0].Columns[0].setCell(0, "x"); });
    EXPECT_FALSE(
        session.doc().plotDatas()[0].Columns[0].sharesCellsWith(saved.PlotDatas[0].Columns[0]));
    EXPECT_TRUE(
        session.doc().plotDatas()[3].Columns[4].sharesCellsWith(saved.PlotDatas[3].Columns[4]));
    // After undo every one of the 20 columns shares its cells with the saved content again,
    // instead of holding equal copies.
    session.undo();
    for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 5; ++c)
            EXPECT_TRUE(session.doc().plotDatas()[s].Columns[c].sharesCellsWith(
                saved.PlotDatas[s].Columns[c]));
}
