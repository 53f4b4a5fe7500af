/*
 * Holds the one table of menu and toolbar commands, together with the rules that decide, from the
 * session and the window's view switches, whether a command is enabled or checked. buildTable
 * lists every command with its menu, submenu, caption, shortcut and flags, then attaches the rules
 * from kRules by id. Commands::all builds that table once; info, enabled and checked find entries
 * through an id-to-position index built on first use. The selection helpers bound-check each
 * selection index against the current page or document, so a selection left pointing past a list
 * counts as nothing selected.
 */
#include "app/Commands.h"

#include "app/Session.h"
#include <QHash>

namespace corvix {

namespace {

// What the selection names, when it names something that exists.
const TPlotBox* selectedPlot(const Session& s) {
    const int i = s.selection().SelPlot;
    const auto& plots = s.page().Plots;
    // A negative SelPlot, or one at or past the page's plot count, gives null, so no caller ever
    // indexes outside Plots.
    return i >= 0 && i < plots.size() ? &plots.at(i) : nullptr;
}

const TPlotData* selectedPlotData(const Session& s) {
    // Data sets are looked up in the document, whereas plots, texts, shapes and images are looked
    // up in the current page.
    const int i = s.selection().SelPlotData;
    const auto& sets = s.doc().plotDatas();
    return i >= 0 && i < sets.size() ? &sets.at(i) : nullptr;
}

// A whole data set, not one of its series.
const TPlotData* selectedWholePlotData(const Session& s) {
    // A selected series (SelSeries 0 or more) hides the set here, so Copy and HidePlotData see
    // nothing selected. Delete and the data-set format commands use selectedPlotData and still see
    // the set.
    return s.selection().SelSeries < 0 ? selectedPlotData(s) : nullptr;
}

bool freeTextSelected(const Session& s) {
    const Selection& sel = s.selection();
    // Only texts of kind Page count, bounded by the page's Texts list.
    return sel.textKind == SelTextKind::Page && sel.SelText >= 0 &&
           sel.SelText < s.page().Texts.size();
}

// A free text or an axis title (SelText then names the plot).
bool textSelected(const Session& s) {
    const Selection& sel = s.selection();
    // For a title the bound is the plot count: SelText 2 on a page with two plots is refused.
    if (sel.textKind == SelTextKind::XTitle || sel.textKind == SelTextKind::YTitle)
        return sel.SelText >= 0 && sel.SelText < s.page().Plots.size();
    return freeTextSelected(s);
}

bool shapeSelected(const Session& s) {
    const int i = s.selection().SelShape;
    return i >= 0 && i < s.page().Shapes.size();
}

bool imageSelected(const Session& s) {
    const int i = s.selection().SelImage;
    return i >= 0 && i < s.page().Images.size();
}

bool legendSelected(const Session& s) {
    const int i = s.selection().SelLegend;
    // A legend is picked through its plot, so SelLegend is bounded by the plot count, not by any
    // list of legends.
    return i >= 0 && i < s.page().Plots.size();
}

// The rules, one per command that has one; every other command is enabled once it has a
// handler.
struct Rules {
    Cmd id;
    // An empty enabled rule means always enabled (see Commands::enabled); an empty checked rule
    // means never checked.
    CommandRule enabled;
    CommandRule checked;
};

// Each rule receives both the session and the window's view switches. PageGrid, Ruler,
// PrintableArea and PlotTreeView read only the context; every other rule reads only the session.
const Rules kRules[] = {
    {Cmd::Undo, [](const Session& s, const CommandContext&) { return s.canUndo(); }, nullptr},
    // An axis title can be copied (it arrives as free text) but not deleted.
    {Cmd::Copy,
     [](const Session& s, const CommandContext&) {
         // Legends are left out here, so a selected legend leaves Copy disabled.
         return selectedPlot(s) || selectedWholePlotData(s) || imageSelected(s) ||
                shapeSelected(s) || textSelected(s);
     },
     nullptr},
    // Delete takes out a selected series or legend as well; the legend counts here so that
    // the Delete key reaches it.
    {Cmd::Delete,
     [](const Session& s, const CommandContext&) {
         // Uses selectedPlotData, so a set with one of its series selected still enables Delete.
         // Axis titles stay excluded because only freeTextSelected is asked.
         return selectedPlot(s) || selectedPlotData(s) || imageSelected(s) || shapeSelected(s) ||
                legendSelected(s) || freeTextSelected(s);
     },
     nullptr},
    {Cmd::EditPlot,
     [](const Session& s, const CommandContext&) { return !s.page().Plots.isEmpty(); }, nullptr},
    {Cmd::EditPlotData,
     [](const Session& s, const CommandContext&) { return !s.doc().plotDatas().isEmpty(); },
     nullptr},
    {Cmd::PageGrid, nullptr, [](const Session&, const CommandContext& c) { return c.pageGrid; }},
    {Cmd::Ruler, nullptr, [](const Session&, const CommandContext& c) { return c.ruler; }},
    {Cmd::PrintableArea, nullptr,
     [](const Session&, const CommandContext& c) { return c.printableArea; }},
    {Cmd::PlotTreeView, nullptr,
     [](const Session&, const CommandContext& c) { return c.treeView; }},
    {Cmd::RunMode, nullptr, [](const Session& s, const CommandContext&) { return s.runMode(); }},
    {Cmd::HidePlot,
     [](const Session& s, const CommandContext&) { return selectedPlot(s) != nullptr; },
     [](const Session& s, const CommandContext&) {
         const TPlotBox* p = selectedPlot(s);
         // Checked only while the selected plot exists and is hidden; with nothing selected the
         // item is both disabled and unchecked.
         return p && !p->Visible;
     }},
    {Cmd::HidePlotData,
     [](const Session& s, const CommandContext&) { return selectedWholePlotData(s) != nullptr; },
     [](const Session& s, const CommandContext&) {
         const TPlotData* d = selectedWholePlotData(s);
         // The same holds for a whole data set: selecting one of its series makes the item
         // disabled and unchecked.
         return d && !d->Visible;
     }},
    {Cmd::ShowCurveFits,
     [](const Session& s, const CommandContext&) { return selectedPlotData(s) != nullptr; },
     nullptr},
    {Cmd::Interpolate,
     [](const Session& s, const CommandContext&) { return selectedPlotData(s) != nullptr; },
     nullptr},
    {Cmd::AllSeriesProperties,
     [](const Session& s, const CommandContext&) { return selectedPlotData(s) != nullptr; },
     nullptr},
    {Cmd::PlotDataOnTop, nullptr,
     [](const Session& s, const CommandContext&) { return s.doc().settings.PlotDataOnTop; }},
};

QList<CommandInfo> buildTable() {
    // The & in each caption marks the Qt access key, so "&File" underlines F.
    const QString file = QStringLiteral("&File"), edit = QStringLiteral("&Edit"),
                  view = QStringLiteral("&View"), insert = QStringLiteral("&Insert"),
                  format = QStringLiteral("&Format"), layout = QStringLiteral("&Layout"),
                  help = QStringLiteral("&Help");
    const QString zoom = QStringLiteral("&Zoom"), fPlot = QStringLiteral("&Plot"),
                  fData = QStringLiteral("&Plot Data"), lineType = QStringLiteral("Line &Type");
    using K = QKeySequence;
    // Each entry gives the id, the menu, the submenu ({} when there is none), the caption, the
    // shortcut and one more text, which many entries leave empty. Trailing booleans follow and
    // take their defaults when left out.
    QList<CommandInfo> t = {
        {Cmd::New, file, {}, "&New", K(Qt::CTRL | Qt::Key_N), "New"},
        {Cmd::Open, file, {}, "&Open...", K(Qt::CTRL | Qt::Key_O), "Open"},
        {Cmd::Merge, file, {}, "&Merge...", {}, {}},
        {Cmd::ImportData, file, {}, "&Import Data...", {}, {}},
        {Cmd::CreateFilesFromBatch,
         file,
         {},
         "&Create Files from Batch...",
         {},
         {},
         false,
         false,
         true},
        {Cmd::Save, file, {}, "&Save", K(Qt::CTRL | Qt::Key_S), "Save"},
        {Cmd::SaveAs, file, {}, "Save &As...", {}, {}},
        {Cmd::ExportMetafile,
         file,
         {},
         "Export Enhanced &Metafile...",
         {},
         {},
         false,
         false,
         false,
         true},
        // PDF, SVG and PNG files of the current page or all pages.
        {Cmd::ExportPages, file, {}, "E&xport Pages...", K(Qt::CTRL | Qt::Key_E), {}},
        {Cmd::Print,
         file,
         {},
         "&Print...",
         K(Qt::CTRL | Qt::Key_P),
         "Print",
         false,
         false,
         false,
         true},
        {Cmd::PrinterSetup, file, {}, "Printer &Setup...", {}, {}},
        {Cmd::Exit, file, {}, "&Exit", {}, {}, false, false, false, true},
        {Cmd::History1, file, {}, "1:", {}, {}, false, false, true, true},
        {Cmd::History2, file, {}, "2:", {}, {}, false, false, true},
        {Cmd::History3, file, {}, "3:", {}, {}, false, false, true},
        {Cmd::History4, file, {}, "4:", {}, {}, false, false, true},

        {Cmd::Undo, edit, {}, "&Undo", K(Qt::CTRL | Qt::Key_Z), "Undo"},
        {Cmd::Copy, edit, {}, "&Copy", K(Qt::CTRL | Qt::Key_C), "Copy", false, false, false, true},
        {Cmd::CopyPage, edit, {}, "C&opy Page", {}, {}},
        {Cmd::Paste, edit, {}, "&Paste", K(Qt::CTRL | Qt::Key_V), "Paste"},
        {Cmd::Delete, edit, {}, "&Delete", K(Qt::Key_Delete), "Delete", false, false, false, true},
        {Cmd::DeletePage, edit, {}, "Delete P&age...", {}, {}},
        {Cmd::EditPlot, edit, {}, "P&lot...", {}, {}, false, false, false, true},
        {Cmd::EditPlotData, edit, {}, "&Plot &Data...", {}, {}},
        {Cmd::CopyPageToClipboard,
         edit,
         {},
         "&Copy Page to Clipboard",
         {},
         {},
         false,
         false,
         false,
         true},
        {Cmd::CopyAllPagesToClipboard, edit, {}, "&Copy All Pages to the Clipboard", {}, {}},
        {Cmd::ClipboardPageProperties, edit, {}, "&Clipboard Page Properties...", {}, {}},
        {Cmd::SnapSetup, edit, {}, "&Snap Setup...", {}, "Snap Setup", false, false, false, true},

        {Cmd::ZoomWindow, view, zoom, "&Window", {}, "Zoom Window"},
        {Cmd::ZoomWholePage, view, zoom, "Whole &Page", {}, "Zoom Whole Page"},
        {Cmd::ZoomPageWidth, view, zoom, "P&age Width", {}, "Zoom Page Width"},
        {Cmd::ZoomExtents, view, zoom, "&Extents", {}, "Zoom Extents"},
        {Cmd::PageGrid, view, {}, "&Page Grid", {}, {}, true, true, false, true},
        {Cmd::Ruler, view, {}, "&Ruler", {}, {}, true, true},
        {Cmd::PrintableArea, view, {}, "Printable &Area", {}, {}, true, true},
        {Cmd::PlotTreeView, view, {}, "Plot and Data Tree View", {}, {}, true, true},
        {Cmd::CursorUnits, view, {}, "&Cursor Units...", {}, {}, false, false, false, true},
        // The hand-over keys, in the menu as well so that users can find them.
        {Cmd::GetHandedOverData,
         view,
         {},
         "&Get Handed-over Data",
         K(Qt::CTRL | Qt::Key_F5),
         {},
         false,
         false,
         false,
         true},
        {Cmd::RunMode, view, {}, "R&un Mode", K(Qt::CTRL | Qt::Key_F6), {}, true, false},

        {Cmd::InsertPlot, insert, {}, "P&lot...", {}, "Insert Plot"},
        {Cmd::InsertPlotData, insert, {}, "Plot &Data", {}, "Insert Plot Data"},
        {Cmd::InsertText, insert, {}, "&Text...", {}, "Insert Text"},
        {Cmd::InsertShape, insert, {}, "&Shape...", {}, "Insert Shape"},
        {Cmd::InsertImage, insert, {}, "&Image...", {}, "Insert Image"},
        {Cmd::InsertPage, insert, {}, "&Page", {}, "Insert Page", false, false, false, true},

        {Cmd::HidePlot, format, fPlot, "&Hide", {}, {}, true},
        {Cmd::HidePlotData, format, fData, "&Hide", {}, {}, true},
        {Cmd::ShowCurveFits, format, fData, "Show &Curve Fits...", {}, {}},
        {Cmd::Interpolate, format, fData, "&Interpolate...", {}, {}},
        {Cmd::AllSeriesProperties, format, fData, "All Series Properties...", {}, {}},
        {Cmd::BorderLines, format, lineType, "&Border Lines...", {}, {}},
        {Cmd::AxesLines, format, lineType, "&Axes Lines...", {}, {}},
        {Cmd::GridLines, format, lineType, "&Grid and Tic Lines...", {}, {}},
        {Cmd::HalfGridLines, format, lineType, "&Half Grid Lines...", {}, {}},
        {Cmd::MinorGridLines, format, lineType, "&Minor Grid Lines...", {}, {}},
        {Cmd::RestoreDefaults,
         format,
         lineType,
         "Restore Defaults...",
         {},
         {},
         false,
         false,
         false,
         true},
        {Cmd::LineStyles, format, {}, "&Line Styles...", {}, {}},
        {Cmd::DefaultFont, format, {}, "Default &Font...", {}, {}},
        {Cmd::PageName, format, {}, "&Page Name...", {}, {}},
        {Cmd::PlotDataOnTop,
         format,
         {},
         "&Plot Data on Top of Plots",
         {},
         {},
         true,
         true,
         false,
         true},

        {Cmd::MoveUp, layout, {}, "Move &Up", {}, {}},
        {Cmd::MoveToTop, layout, {}, "Move to &Top", {}, {}},
        {Cmd::MoveDown, layout, {}, "Move &Down", {}, {}},
        {Cmd::MoveToBottom, layout, {}, "Move to &Bottom", {}, {}},
        {Cmd::ExpandAll, layout, {}, "&Expand All", {}, {}, false, false, false, true},
        {Cmd::CollapseAll, layout, {}, "&Collapse All", {}, {}},

        {Cmd::HelpContents, help, {}, "&Contents", {}, "Help Contents"},
        {Cmd::TopicSearch, help, {}, "&Topic Search", {}, {}},
        {Cmd::About, help, {}, "&About", {}, {}, false, false, false, true},
    };
    // Rules attach through a linear scan of kRules for every entry. If an id were listed twice in
    // kRules, the later listing would win; ids not listed keep whatever rules the entry was built
    // with.
    for (CommandInfo& c : t)
        for (const Rules& r : kRules)
            if (r.id == c.id) {
                c.enabledRule = r.enabled;
                c.checkedRule = r.checked;
            }
    return t;
}

} // namespace

const QList<CommandInfo>& Commands::all() {
    // Built on the first call and kept for the life of the program. C++ makes this first
    // initialisation thread-safe, and the returned reference stays valid throughout.
    static const QList<CommandInfo> table = buildTable();
    return table;
}

const CommandInfo& Commands::info(Cmd id) {
    // Maps each id's integer value to its position in all(). Should an id occur twice, insert
    // keeps the later position.
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        const auto& t = all();
        for (int i = 0; i < t.size(); ++i)
            h.insert(static_cast<int>(t[i].id), i);
        return h;
    }();
    // An id missing from the table makes value() return 0, so the first entry (New) is returned
    // rather than a failure.
    return all().at(index.value(static_cast<int>(id)));
}

bool Commands::enabled(Cmd id, const Session& session, const CommandContext& context) {
    const CommandInfo& c = info(id);
    // An entry with an empty enabled rule is always enabled; otherwise the rule alone decides.
    return !c.enabledRule || c.enabledRule(session, context);
}

bool Commands::checked(Cmd id, const Session& session, const CommandContext& context) {
    const CommandInfo& c = info(id);
    // Needs both the checkable flag and a rule. A rule on a command not marked checkable is never
    // consulted, and a checkable command without a rule always reads unchecked.
    return c.checkable && c.checkedRule && c.checkedRule(session, context);
}

const QList<Cmd>& Commands::toolBar() {
    // Built once on the first call. The four ToolSeparator entries divide the 20 commands into
    // five runs.
    static const QList<Cmd> bar = {
        Cmd::New,           Cmd::Open,           Cmd::Save,        Cmd::Print,
        ToolSeparator,      Cmd::Undo,           Cmd::Copy,        Cmd::Paste,
        Cmd::Delete,        Cmd::SnapSetup,      ToolSeparator,    Cmd::ZoomWindow,
        Cmd::ZoomWholePage, Cmd::ZoomPageWidth,  Cmd::ZoomExtents, ToolSeparator,
        Cmd::InsertPlot,    Cmd::InsertPlotData, Cmd::InsertText,  Cmd::InsertShape,
        Cmd::InsertImage,   Cmd::InsertPage,     ToolSeparator,    Cmd::HelpContents,
    };
    return bar;
}

} // namespace corvix
