#pragma once
// Every command of the main window in one table: where it sits in the menus, its caption
// with its access key, its shortcut, its tool button, and whether it is checkable. The
// menus, the tool bar and the menu state are built from it. A command without a handler is
// shown disabled.
#include <QKeySequence>
#include <QList>
#include <QString>

namespace corvix {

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
};

class Commands {
  public:
    static const QList<CommandInfo>& all();
    static const CommandInfo& info(Cmd id);
    // Tool bar order; Cmd::Count stands for a separator, ZoomCombo for the zoom box.
    static const QList<Cmd>& toolBar();
    static constexpr Cmd ToolSeparator = Cmd::Count;
};

} // namespace corvix
