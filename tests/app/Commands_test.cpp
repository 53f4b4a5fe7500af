/*
 * Checks the command table and the rules that enable and check its commands. The first test walks
 * Commands::all() for unique ids and for a menu and caption on each entry. It also checks that
 * there is one entry per Cmd value, then spot-checks a few fields and the toolbar order. The
 * second test builds a fresh Session and CommandContext for each row and lets the row change them.
 * It then compares enabled() and checked() for every command against the row's two sets. The third
 * test ties each checkable flag to a checkedRule and to the command's starting state.
 */
#include "app/Commands.h"
#include "app/Session.h"
#include "ports/VirtualPrinter.h"
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace corvix;

TEST(Commands, TableIsComplete) {
    QSet<int> seen;
    for (const CommandInfo& c : Commands::all()) {
        // An id seen twice would mean two table entries claim the same command.
        EXPECT_FALSE(seen.contains(static_cast<int>(c.id)));
        seen.insert(static_cast<int>(c.id));
        EXPECT_FALSE(c.menu.isEmpty());
        EXPECT_FALSE(c.caption.isEmpty());
        // info() must hand back the very entry that all() lists, not a copy, so the addresses are
        // compared.
        EXPECT_EQ(&Commands::info(c.id), &c);
    }
    // With the ids known to be unique, a count equal to Cmd::Count means no command value is
    // missing from the table.
    EXPECT_EQ(seen.size(), static_cast<int>(Cmd::Count)) << "every command has a menu entry";

    EXPECT_EQ(Commands::info(Cmd::Open).shortcut, QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Commands::info(Cmd::Delete).shortcut, QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(Commands::info(Cmd::CreateFilesFromBatch).hidden);
    // Here checked is the table's starting state, which the last test ties to each command's rule
    // in a new session.
    EXPECT_TRUE(Commands::info(Cmd::PageGrid).checked);
    EXPECT_TRUE(Commands::info(Cmd::PlotDataOnTop).checked);
    EXPECT_EQ(Commands::info(Cmd::ZoomExtents).submenu, "&Zoom");

    QStringList hints;
    // ToolSeparator marks a gap in the toolbar list and is written as "|", so the joined string
    // shows both the order and the grouping.
    for (Cmd c : Commands::toolBar())
        hints << (c == Commands::ToolSeparator ? QStringLiteral("|") : Commands::info(c).toolHint);
    EXPECT_EQ(hints.join(','),
              "New,Open,Save,Print,|,Undo,Copy,Paste,Delete,Snap Setup,|,Zoom Window,"
              "Zoom Whole Page,Zoom Page Width,Zoom Extents,|,Insert Plot,Insert Plot Data,"
              "Insert Text,Insert Shape,Insert Image,Insert Page,|,Help Contents");
}

namespace {

// Appends a default plot to page 0 as one content edit; the rows below show that this also leaves
// Undo enabled.
void addPlot(Session& s) {
    s.edit(ChangeContent, [](Document& d) { d.pages()[0].Plots.append(TPlotBox()); });
}

// Adds one data set, Results, whose column 0 is X and column 1 a series, in an edit marked as both
// a content and a data change.
void addDataSet(Session& s) {
    s.edit(ChangeContent | ChangeData, [](Document& d) {
        TPlotData set;
        set.Name = QStringLiteral("Results");
        TDataArray x, y;
        x.setCells({"t", "0", "1"});
        y.Role = roleSeries;
        y.setCells({"v", "0", "1"});
        set.Columns = {x, y};
        set.XColumn = 0;
        d.plotDatas().append(set);
    });
}

// Starts from a default Selection, so each row sets only the fields it names.
Selection selecting(const std::function<void(Selection&)>& fn) {
    Selection sel;
    fn(sel);
    return sel;
}

using Cmds = std::set<Cmd>;

// The commands that act on a selection or on something the document may lack; with none of
// that they are the ones shown disabled.
const Cmds kNeedSomething = {Cmd::Undo,         Cmd::Copy,
                             Cmd::Delete,       Cmd::EditPlot,
                             Cmd::EditPlotData, Cmd::HidePlot,
                             Cmd::HidePlotData, Cmd::ShowCurveFits,
                             Cmd::Interpolate,  Cmd::AllSeriesProperties};
// The toggles that a new session with a default context shows checked.
const Cmds kCheckedAtStart = {Cmd::PageGrid, Cmd::Ruler, Cmd::PrintableArea, Cmd::PlotTreeView,
                              Cmd::PlotDataOnTop};

// Returns a copy of set with every command of taken removed; commands not in set are ignored.
Cmds without(Cmds set, const Cmds& taken) {
    for (Cmd c : taken)
        set.erase(c);
    return set;
}

// Returns a copy of set with added merged in; duplicates collapse.
Cmds with(Cmds set, const Cmds& added) {
    set.insert(added.begin(), added.end());
    return set;
}

} // namespace

// Every command against a set of session states: the ones listed as disabled are, every
// other is enabled; the ones listed as checked are, every other is not.
TEST(Commands, MenuStateFollowsTheSession) {
    // state names the row in failure messages; setUp may change both the session and the context
    // before the commands are queried.
    struct Row {
        const char* state;
        std::function<void(Session&, CommandContext&)> setUp;
        Cmds disabled;
        Cmds checked;
    };
    const Row rows[] = {
        {"empty document", [](Session&, CommandContext&) {}, kNeedSomething, kCheckedAtStart},
        {"page with a plot, nothing selected", [](Session& s, CommandContext&) { addPlot(s); },
         without(kNeedSomething, {Cmd::Undo, Cmd::EditPlot}), kCheckedAtStart},
        {"nothing left to undo",
         [](Session& s, CommandContext&) {
             addPlot(s);
             // Undoing the only edit empties the page and the undo stack, so this row expects the
             // same as an empty document.
             s.undo();
         },
         kNeedSomething, kCheckedAtStart},
        {"plot selected",
         [](Session& s, CommandContext&) {
             addPlot(s);
             s.setSelection(selecting([](Selection& x) { x.SelPlot = 0; }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::EditPlot, Cmd::Copy, Cmd::Delete, Cmd::HidePlot}),
         kCheckedAtStart},
        {"hidden plot selected",
         [](Session& s, CommandContext&) {
             // The plot is hidden from the start, so HidePlot is shown checked as well as enabled.
             s.edit(ChangeContent, [](Document& d) {
                 TPlotBox p;
                 p.Visible = false;
                 d.pages()[0].Plots.append(p);
             });
             s.setSelection(selecting([](Selection& x) { x.SelPlot = 0; }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::EditPlot, Cmd::Copy, Cmd::Delete, Cmd::HidePlot}),
         with(kCheckedAtStart, {Cmd::HidePlot})},
        {"selection naming a plot that is gone",
         [](Session& s, CommandContext&) {
             // Index 2 on an empty page names no plot, so the selection enables nothing and the
             // row matches the empty document.
             s.setSelection(selecting([](Selection& x) { x.SelPlot = 2; }));
         },
         kNeedSomething, kCheckedAtStart},
        {"data set selected",
         [](Session& s, CommandContext&) {
             // Selecting a data set enables every command of kNeedSomething except the two plot
             // ones; addDataSet's edit is what enables Undo.
             addDataSet(s);
             s.setSelection(selecting([](Selection& x) { x.SelPlotData = 0; }));
         },
         {Cmd::EditPlot, Cmd::HidePlot},
         kCheckedAtStart},
        {"hidden data set selected",
         [](Session& s, CommandContext&) {
             addDataSet(s);
             s.edit(ChangeData, [](Document& d) { d.plotDatas()[0].Visible = false; });
             s.setSelection(selecting([](Selection& x) { x.SelPlotData = 0; }));
         },
         {Cmd::EditPlot, Cmd::HidePlot},
         with(kCheckedAtStart, {Cmd::HidePlotData})},
        // A series is hidden through its own properties, not by the set's Hide; it is
        // deleted from the display but not copied.
        {"series of a hidden data set selected",
         [](Session& s, CommandContext&) {
             addDataSet(s);
             s.edit(ChangeData, [](Document& d) { d.plotDatas()[0].Visible = false; });
             // With a series chosen inside the set, HidePlotData becomes disabled and unchecked
             // even though the set is hidden.
             s.setSelection(selecting([](Selection& x) {
                 x.SelPlotData = 0;
                 x.SelSeries = 0;
             }));
         },
         {Cmd::EditPlot, Cmd::HidePlot, Cmd::Copy, Cmd::HidePlotData},
         kCheckedAtStart},
        {"axis title selected",
         [](Session& s, CommandContext&) {
             addPlot(s);
             s.setSelection(selecting([](Selection& x) {
                 // An axis title can be copied but not deleted, unlike a page text; the legend row
                 // below is the reverse.
                 x.textKind = SelTextKind::XTitle;
                 x.SelText = 0;
             }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::EditPlot, Cmd::Copy}), kCheckedAtStart},
        {"legend selected",
         [](Session& s, CommandContext&) {
             addPlot(s);
             s.setSelection(selecting([](Selection& x) { x.SelLegend = 0; }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::EditPlot, Cmd::Delete}), kCheckedAtStart},
        {"free text selected",
         [](Session& s, CommandContext&) {
             s.edit(ChangeContent, [](Document& d) {
                 d.pages()[0].Texts.append(TTextBox(QStringLiteral("note")));
             });
             s.setSelection(selecting([](Selection& x) {
                 x.textKind = SelTextKind::Page;
                 x.SelText = 0;
             }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::Copy, Cmd::Delete}), kCheckedAtStart},
        {"shape selected",
         [](Session& s, CommandContext&) {
             s.edit(ChangeContent, [](Document& d) { d.pages()[0].Shapes.append(TGShape()); });
             s.setSelection(selecting([](Selection& x) { x.SelShape = 0; }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::Copy, Cmd::Delete}), kCheckedAtStart},
        {"image selected",
         [](Session& s, CommandContext&) {
             s.edit(ChangeContent, [](Document& d) { d.pages()[0].Images.append(TPlotImage()); });
             s.setSelection(selecting([](Selection& x) { x.SelImage = 0; }));
         },
         without(kNeedSomething, {Cmd::Undo, Cmd::Copy, Cmd::Delete}), kCheckedAtStart},
        {"view switches off, run mode on, plot data under the plots",
         [](Session& s, CommandContext& c) {
             // With all four context flags false, the view toggles drop out of the checked set,
             // and the run mode makes RunMode the only checked command.
             c = CommandContext{false, false, false, false};
             s.setRunMode(true);
             // Undo stays disabled in this row, as its disabled set shows, so this edit leaves
             // nothing to undo; the setting turns PlotDataOnTop unchecked.
             s.edit(
                 ChangeSettings, [](Document& d) { d.settings.PlotDataOnTop = false; }, false);
         },
         kNeedSomething,
         {Cmd::RunMode}},
    };
    for (const Row& r : rows) {
        // Each row gets its own printer, session and context, so no state carries over between
        // rows.
        VirtualPrinter printer;
        Session session(printer);
        CommandContext context;
        r.setUp(session, context);
        // Each command is tested both ways: listed means disabled or checked, and unlisted means
        // enabled or unchecked.
        for (const CommandInfo& c : Commands::all()) {
            EXPECT_EQ(Commands::enabled(c.id, session, context), !r.disabled.contains(c.id))
                << r.state << ": " << c.caption.toStdString() << " of " << c.menu.toStdString();
            EXPECT_EQ(Commands::checked(c.id, session, context), r.checked.contains(c.id))
                << r.state << ": " << c.caption.toStdString() << " of " << c.menu.toStdString();
        }
    }
}

// The rules and the table agree: a checkable command has a rule for its check and starts in
// the state that rule gives in a new session, and no other command has one.
TEST(Commands, CheckRulesBelongToCheckableCommands) {
    VirtualPrinter printer;
    // The session is const, so checked() has to work through a const reference.
    const Session session(printer);
    for (const CommandInfo& c : Commands::all()) {
        // A rule without the checkable flag, or the flag without a rule, fails here.
        EXPECT_EQ(c.checkable, c.checkedRule != nullptr) << c.caption.toStdString();
        if (c.checkable) {
            // A default context and a new session must give the same check as the table's starting
            // state.
            EXPECT_EQ(Commands::checked(c.id, session, CommandContext{}), c.checked)
                << c.caption.toStdString();
        }
    }
}
