// Edit > Snap Setup... and Format > Page Name...: what OK stores, what Cancel leaves, which of
// them is an undo step, and the page names that would not survive the tab and the file.
#include "app/PageCommands.h"
#include "ports/VirtualPrinter.h"
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace corvix;

TEST(SnapSetupCommand, OkStoresTheSettingsAsAModificationWithoutUndoCancelLeavesAll) {
    VirtualPrinter printer;
    Session session(printer);
    // The dialog opens on the document's settings.
    SnapSettings shown;
    shown.Precision = -1;
    const SnapSettings defaults;
    const bool cancelled = SnapSetup1Click(session, [&](const SnapSettings& s) {
        shown = s;
        return std::optional<SnapSettings>();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(shown, defaults);
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_EQ(snapSettings(session.doc().settings), defaults);

    SnapSettings chosen;
    chosen.Precision = 10;
    chosen.SnapPlot = false;
    chosen.SnapText = true;
    chosen.SnapShape = false;
    chosen.SnapPicture = false;
    QSignalSpy changed(&session, &Session::changed);
    EXPECT_TRUE(SnapSetup1Click(session, [&](const SnapSettings&) { return chosen; }));
    EXPECT_EQ(snapSettings(session.doc().settings), chosen);
    EXPECT_TRUE(session.doc().Modified);
    EXPECT_FALSE(session.canUndo()) << "a setting, not an undo step";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toUInt() & ChangeSettings);
}

TEST(PageNameCommand, TypedNamesBecomeOneLineNames) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Results", "Results"},       {"", ""},
        {"  spaced  ", "  spaced  "}, {"two\nlines", "two lines"},
        {"cr\rlf\r\n", "cr lf  "}, // each break character, as the file writes it
        {"tab\there", "tab here"},    {"\t\n", "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageNameFromEdit(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored))
            << c.typed;
}

TEST(PageNameCommand, OkRenamesTheCurrentPageAsOneUndoStep) {
    VirtualPrinter printer;
    Session session(printer);
    session.edit(ChangePages, [](Document& d) { d.pages().append(TPlotPage("Page 2")); });
    session.setCurrentPage(1);
    // An earlier step: a plot on the page.
    session.edit(ChangeContent, [](Document& d) { d.pages()[1].Plots.append(TPlotBox()); });
    const int depth = session.undoDepth();

    QString shown;
    EXPECT_FALSE(PageName1Click(session, [&](const QString& name) {
        shown = name;
        return std::optional<QString>();
    }));
    EXPECT_EQ(shown, "Page 2");
    EXPECT_EQ(session.undoDepth(), depth) << "Cancel takes no snapshot";

    QSignalSpy changed(&session, &Session::changed);
    EXPECT_TRUE(PageName1Click(session, [](const QString&) {
        return std::optional<QString>(QStringLiteral("Pressure\tTests"));
    }));
    EXPECT_EQ(session.doc().pages().at(1).Name, "Pressure Tests");
    EXPECT_EQ(session.doc().pages().at(0).Name, "Page 1");
    EXPECT_TRUE(session.doc().Modified);
    EXPECT_EQ(session.undoDepth(), depth + 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toUInt() & ChangePages) << "the tabs are rebuilt";

    // Undo takes back the name alone: the plot added before it stays.
    session.undo();
    EXPECT_EQ(session.doc().pages().at(1).Name, "Page 2");
    EXPECT_EQ(session.doc().pages().at(1).Plots.size(), 1);
}
