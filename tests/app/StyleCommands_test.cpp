// The Format menu's document settings: a line type set through its dialog, Restore Defaults
// answered either way, the dash lengths' checks and their undo step, the default font.
#include "FakePorts.h"
#include "app/StyleCommands.h"
#include "ports/VirtualPrinter.h"
#include <gtest/gtest.h>

using namespace corvix;
using corvix::testing::FakePrompter;

namespace {

// Answers yes/no questions for the user: it records each question, returns the preset answer, and
// fails the test unless the buttons offered are Yes and No.
struct AnsweringPrompter : FakePrompter {
    Button answer = Button::No;
    QStringList asked;
    Button confirm(const QString& text, Buttons buttons, int) override {
        EXPECT_EQ(buttons, Buttons::YesNo);
        asked << text;
        return answer;
    }
};

// Records the font the command offers and returns the preset answer, where nullopt acts as Cancel;
// colour requests are always cancelled.
struct FakeFonts : ColorFontDialogPort {
    std::optional<TFont> answer;
    std::optional<TFont> shown;
    std::optional<TColor> chooseColor(TColor) override { return std::nullopt; }
    std::optional<TFont> chooseFont(const TFont& initial) override {
        shown = initial;
        return answer;
    }
};

} // namespace

TEST(LineTypes, EachPenIsEditedOnItsOwnAndCancelKeepsIt) {
    VirtualPrinter printer;
    Session session(printer);
    const DocumentSettings standard;
    const DocumentPen all[] = {DocumentPen::Border, DocumentPen::Axes, DocumentPen::Grid,
                               DocumentPen::HalfGrid, DocumentPen::MinorGrid};
    for (DocumentPen which : all) {
        // Cancel: nothing changes, not even the modified flag.
        session.setFileState(QString(), false);
        const DocumentSettings before = session.doc().settings;
        TPen offered;
        EXPECT_FALSE(editDocumentPen(session, which, [&](const TPen& p) -> std::optional<TPen> {
            offered = p;
            return std::nullopt;
        }));
        // In later rounds the offered pen still equals the default, which shows that earlier
        // rounds changed only their own pens.
        EXPECT_EQ(offered, documentPen(standard, which));
        EXPECT_EQ(session.doc().settings, before);
        EXPECT_FALSE(session.doc().Modified);

        // The same pen is set on every pen in turn, which is why the final loop expects all five
        // to hold it.
        const TPen set{7, 0x0000FF, psDashDot};
        EXPECT_TRUE(editDocumentPen(session, which, [&](const TPen&) { return set; }));
        EXPECT_EQ(documentPen(session.doc().settings, which), set);
        EXPECT_TRUE(session.doc().Modified);
        EXPECT_FALSE(session.canUndo()) << "settings are no content: no undo step";
    }
    // Each command set its own pen only: all five now hold the same set pen.
    for (DocumentPen which : all)
        EXPECT_EQ(documentPen(session.doc().settings, which), (TPen{7, 0x0000FF, psDashDot}));
}

TEST(LineTypes, RestoreDefaultsAsksAndNoChangesNothing) {
    VirtualPrinter printer;
    Session session(printer);
    // Two pens, a dash length and a font size are changed so that Yes can be seen resetting only
    // the line types. The file state is then cleared so that Modified starts false.
    session.edit(ChangeSettings, [](Document& d) {
        d.settings.BorderPen = {9, 0x123456, psDot};
        d.settings.MinorGridPen = {3, clBlack, 6};
        d.settings.Dash = 8; // not a line type: Restore Defaults leaves it
        d.settings.DefaultTextFont.Size = 14;
    });
    session.setFileState(QString(), false);
    const DocumentSettings before = session.doc().settings;

    AnsweringPrompter prompter;
    prompter.answer = Button::No;
    // No asks exactly one question and leaves the settings and the Modified flag as they were.
    EXPECT_FALSE(RestoreDefaults1Click(session, prompter));
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0],
              "This will restore all defaults for the set line types (e.g. border lines, axes "
              "lines, grid lines etc.)\rDo you want to continue ?");
    EXPECT_EQ(session.doc().settings, before);
    EXPECT_FALSE(session.doc().Modified);

    prompter.answer = Button::Yes;
    EXPECT_TRUE(RestoreDefaults1Click(session, prompter));
    // want starts from the changed settings, so Dash and the font size must survive while the two
    // pens return to the defaults. GridPen was never touched and shows the default too.
    DocumentSettings want = before;
    const DocumentSettings standard;
    want.BorderPen = standard.BorderPen;
    want.MinorGridPen = standard.MinorGridPen;
    EXPECT_EQ(session.doc().settings, want);
    EXPECT_EQ(session.doc().settings.GridPen, (TPen{4, clTeal, psSolid}));
    EXPECT_TRUE(session.doc().Modified);
}

TEST(LineStyles, BoxesAreCheckedInOrder) {
    // Untouched boxes take their exact value from shown, as the next test proves; here shown
    // matches the first row's texts.
    const DashLengths shown{5, 2, 2};
    using B = LineStyleBox;
    const QString dot = QStringLiteral("Dot length must be less than dash length.");
    const QString space = QStringLiteral("Space length must be less than or equal to dash length.");
    const QString negative = QStringLiteral("Lengths must not be negative.");
    // The checks are dot below dash, space at most dash, and no negatives, with messages listed in
    // that order. A box that does not parse gets no message and is left out of the comparisons.
    // The focus goes to the last box a message names, or, without messages, to the last box that
    // failed to parse. For example, "-1", "0", "0" fails all three checks, because 0 < −1 and 0 ≤
    // −1 are both false. "1e400" overflows to a non-finite value and counts as not a number, while
    // surrounding spaces are accepted.
    const struct {
        const char *dash, *dot, *space;
        QStringList messages;
        B focus;
        std::optional<DashLengths> lengths;
    } cases[] = {
        {"5", "2", "2", {}, B::None, DashLengths{5, 2, 2}},
        {"4", "1.5", "4", {}, B::None, DashLengths{4, 1.5, 4}}, // space equal to dash: fine
        {"3", "0", "0", {}, B::None, DashLengths{3, 0, 0}},
        {"2", "2", "1", {dot}, B::Dot, {}}, // dot equal to dash
        {"2", "3", "1", {dot}, B::Dot, {}},
        {"2", "1", "2.5", {space}, B::Space, {}},
        {"1", "2", "3", {dot, space}, B::Space, {}}, // both said, the last box focused
        {"5", "-1", "2", {negative}, B::Dot, {}},
        {"-1", "0", "0", {negative, dot, space}, B::Space, {}},
        {"5", "2", "-0.5", {negative}, B::Space, {}},
        // Not a number: focused, no message; the other checks still run on the rest.
        {"abc", "2", "2", {}, B::Dash, {}},
        {"5", "", "2", {}, B::Dot, {}},
        {"5", "2", "2mm", {}, B::Space, {}},
        {"5", "2", "1e400", {}, B::Space, {}}, // not finite
        {"x", "y", "z", {}, B::Space, {}},
        {"5", "x", "9", {space}, B::Space, {}},
        {"5", "9", "x", {dot}, B::Dot, {}}, // the check said last takes the focus
        {" 5 ", "2", "2", {}, B::None, DashLengths{5, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dash) + " / " + c.dot + " / " + c.space);
        const LineStylesCheck r = checkLineStyles(
            {QString::fromLatin1(c.dash), QString::fromLatin1(c.dot), QString::fromLatin1(c.space)},
            shown);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(r.focus, c.focus);
        ASSERT_EQ(r.lengths.has_value(), c.lengths.has_value());
        if (c.lengths) {
            EXPECT_EQ(r.lengths->Dash, c.lengths->Dash);
            EXPECT_EQ(r.lengths->Dot, c.lengths->Dot);
            EXPECT_EQ(r.lengths->Space, c.lengths->Space);
        }
    }
}

TEST(LineStyles, UntouchedBoxesKeepTheExactLengths) {
    // Shown with four digits; OK on untouched boxes does not cut the lengths to them.
    const DashLengths exact{5.123456, 1.000049, 2.5};
    // The texts show four significant digits, so 5.123456 reads "5.123" and 1.000049 reads "1".
    const LineStyleTexts t = lineStyleTexts(exact);
    EXPECT_EQ(t.dash, "5.123");
    EXPECT_EQ(t.dot, "1");
    EXPECT_EQ(t.space, "2.5");
    // Checking those same texts against exact gives back the unrounded values rather than what the
    // boxes display.
    LineStylesCheck r = checkLineStyles(t, exact);
    ASSERT_TRUE(r.lengths);
    EXPECT_EQ(r.lengths->Dash, 5.123456);
    EXPECT_EQ(r.lengths->Dot, 1.000049);
    // A box the user typed into gives what it says.
    r = checkLineStyles({QStringLiteral("5.12"), t.dot, t.space}, exact);
    ASSERT_TRUE(r.lengths);
    EXPECT_EQ(r.lengths->Dash, 5.12);
    // The default texts match the lengths 5, 2 and 2 that LineStyles1Click offers below.
    const LineStyleTexts d = defaultLineStyleTexts();
    EXPECT_EQ(d.dash, "5");
    EXPECT_EQ(d.dot, "2");
    EXPECT_EQ(d.space, "2");
}

TEST(LineStyles, OkStoresWithAnUndoStepThatRestoresNoSettings) {
    VirtualPrinter printer;
    Session session(printer);
    DashLengths offered;
    // On Cancel the command offers the current lengths and returns false, with no undo step and no
    // Modified flag.
    EXPECT_FALSE(LineStyles1Click(session, [&](const DashLengths& l) -> std::optional<DashLengths> {
        offered = l;
        return std::nullopt;
    }));
    EXPECT_EQ(offered.Dash, 5);
    EXPECT_EQ(offered.Dot, 2);
    EXPECT_EQ(offered.Space, 2);
    EXPECT_FALSE(session.canUndo()) << "Cancel takes no undo step";
    EXPECT_FALSE(session.doc().Modified);

    // OK stores the returned lengths, marks the document modified and pushes exactly one undo
    // step.
    EXPECT_TRUE(LineStyles1Click(session, [](const DashLengths&) {
        return std::optional<DashLengths>(DashLengths{8, 1, 3});
    }));
    EXPECT_EQ(session.doc().settings.Dash, 8);
    EXPECT_EQ(session.doc().settings.Dot, 1);
    EXPECT_EQ(session.doc().settings.Space, 3);
    EXPECT_TRUE(session.doc().Modified);
    ASSERT_EQ(session.undoDepth(), 1);
    // The step holds pages and data only: undoing it leaves the lengths as they were set.
    session.undo();
    EXPECT_EQ(session.doc().settings.Dash, 8);
    EXPECT_EQ(session.doc().settings.Dot, 1);
}

TEST(DefaultFont, ChosenFontBecomesTheDefault) {
    VirtualPrinter printer;
    Session session(printer);
    // The text box is added under edit so that it uses the default font. The file state is cleared
    // afterwards so the cancel check can see Modified stay false.
    session.edit(ChangeContent, [](Document& d) {
        TTextBox t(QStringLiteral("uses the default"));
        d.pages()[0].Texts.append(t);
    });
    session.setFileState(QString(), false);
    FakeFonts fonts;
    // With no answer set the dialog cancels: the command returns false after offering Arial 10 in
    // black.
    EXPECT_FALSE(DefaultFont1Click(session, fonts));
    ASSERT_TRUE(fonts.shown);
    EXPECT_EQ(*fonts.shown, (TFont{QStringLiteral("Arial"), 0, 10.0, clBlack}));
    EXPECT_FALSE(session.doc().Modified);

    const TFont chosen{QStringLiteral("Times New Roman"), fsBold, 14.0, 0x0000FF};
    fonts.answer = chosen;
    // OK stores the chosen font as the document's default and marks the document modified.
    EXPECT_TRUE(DefaultFont1Click(session, fonts));
    EXPECT_EQ(session.doc().settings.DefaultTextFont, chosen);
    EXPECT_TRUE(session.doc().Modified);
    // The layout copies the default font into the boxes that use it.
    EXPECT_EQ(session.doc().pages()[0].Texts[0].Font, chosen);
}
