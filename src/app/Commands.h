#pragma once
// Every command of the main window in one table: where it sits in the menus, its caption
// with its access key, its shortcut, its tool button, whether it is checkable, and the rules
// that enable and check it. The menus, the tool bar and the menu state are built from it. A
// command without a handler is shown disabled whatever its rule says.
#include <QKeySequence>
#include <QList>
#include <QString>

namespace corvix {

class Session;

// What the window knows and the session does not: the view switches and the tree's
// visibility.
struct CommandContext {
    bool pageGrid = true;
    bool ruler = true;
    bool printableArea = true;
    bool treeView = true;
};

// A menu-state rule over the session and the window's context.
using CommandRule = bool (*)(const Session&, const CommandContext&);

enum class Cmd {
    // File
    New,
    Open,
    Merge,
    ImportData,
    CreateFilesFromBatch,
    Save,
    SaveAs,
    ExportMetafile,
    ExportPages,
    Print,
    PrinterSetup,
    Exit,
    History1,
    History2,
    History3,
    History4,
    // Edit
    Undo,
    Copy,
    CopyPage,
    Paste,
    Delete,
    DeletePage,
    EditPlot,
    EditPlotData,
    CopyPageToClipboard,
    CopyAllPagesToClipboard,
    ClipboardPageProperties,
    SnapSetup,
    // View
    ZoomWindow,
    ZoomWholePage,
    ZoomPageWidth,
    ZoomExtents,
    PageGrid,
    Ruler,
    PrintableArea,
    PlotTreeView,
    CursorUnits,
    GetHandedOverData,
    RunMode,
    // Insert
    InsertPlot,
    InsertPlotData,
    InsertText,
    InsertShape,
    InsertImage,
    InsertPage,
    // Format
    HidePlot,
    HidePlotData,
    ShowCurveFits,
    Interpolate,
    AllSeriesProperties,
    BorderLines,
    AxesLines,
    GridLines,
    HalfGridLines,
    MinorGridLines,
    RestoreDefaults,
    LineStyles,
    DefaultFont,
    PageName,
    PlotDataOnTop,
    // Layout
    MoveUp,
    MoveToTop,
    MoveDown,
    MoveToBottom,
    ExpandAll,
    CollapseAll,
    // Help
    HelpContents,
    TopicSearch,
    About,
    Count
};

struct CommandInfo {
    Cmd id;
    QString menu;    // top-level menu caption, "&File"
    QString submenu; // submenu caption or empty, "&Zoom"
    QString caption; // "&Open..."
    QKeySequence shortcut;
    QString toolHint; // tool-bar hint, empty when not on the tool bar
    bool checkable = false;
    bool checked = false; // state at start
    bool hidden = false;  // not shown in the menu at start
    bool separatorBefore = false;
    CommandRule enabledRule = nullptr; // none: enabled whenever it has a handler
    CommandRule checkedRule = nullptr; // checkable commands only
};

class Commands {
  public:
    static const QList<CommandInfo>& all();
    static const CommandInfo& info(Cmd id);
    // The rules of a command; a command without an enabled rule is always enabled, one that
    // is not checkable is never checked.
    static bool enabled(Cmd id, const Session& session, const CommandContext& context);
    static bool checked(Cmd id, const Session& session, const CommandContext& context);
    // Tool bar order; Cmd::Count stands for a separator, ZoomCombo for the zoom box.
    static const QList<Cmd>& toolBar();
    static constexpr Cmd ToolSeparator = Cmd::Count;
};

} // namespace corvix
