#pragma once
// The main window: menus and tool bar built from the command table, the status bar, the
// tree, the page tabs and the page view with its scroll bars.
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/DataCommands.h"
#include "app/FileCommands.h"
#include "app/OutputCommands.h"
#include "app/Session.h"
#include "data/TPlotData.h"
#include "platform/QSettingsStore.h"
#include "platform/QtClipboardPort.h"
#include "ui/main/PageView.h"
#include "ui/main/QtFilePorts.h"
#include "ui/main/QtPorts.h"
#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QComboBox;
class QTimer;
class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTreeWidget;
class QWidget;

namespace corvix {

class TExportForm;
class TImportForm;
class TTitleForm;

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    // `printer` may be null: the form then uses the system's printer (or the virtual one).
    explicit TMainForm(std::unique_ptr<PrinterPort> printer = nullptr, QWidget* parent = nullptr);
    ~TMainForm() override;

    Session& session() { return *session_; }
    PageView* PaintBox() const { return paintBox_; }
    QComboBox* ZoomComboBox() const { return zoomComboBox_; }
    QTabBar* TabControl() const { return tabControl_; }
    QScrollBar* XScrollBar() const { return xScrollBar_; }
    QScrollBar* YScrollBar() const { return yScrollBar_; }
    QStatusBar* StatusBar() const { return statusBar_; }
    QTreeWidget* TreeView() const { return treeView_; }
    QAction* action(Cmd id) const { return actions_.value(static_cast<int>(id)); }
    QString statusText(int panel) const;

    // What the command line asked for; handled when the window is first shown.
    void setStartArgs(const StartArgs& args) { startArgs_ = args; }

    TImportForm* ImportForm(); // made on first use, kept for the run
    const SeriesTemplateList& seriesTemplates() const { return seriesTemplates_; }
    void Import1Click();
    void CreateFilesfromBatch1Click();
    // Output of pages: the metafile export, PDF / SVG / PNG / EMF files, the clipboard
    // pictures and their area, printing and the printer setup.
    void SaveMetafile1Click();
    void ExportPages1Click();
    void CopytoClipboard1Click();
    void CopyAllPagestoClipboardClick();
    void PageCopyExtents1Click();
    void Print1Click();
    void PrinterSetup1Click();
    void Text1Click();
    void Shape1Click();
    void Image1Click();
    void showFitMessages(const DataReadResult& read);
    void Undo1Click();
    // Runs a document command of the File menu, then refreshes the history menu; the
    // commands that bring in another document also show its whole page (saving keeps the view).
    void fileCommand(const std::function<void(FileContext&)>& command, bool showWholePage = true);
    void UpdateFileHistoryMenu();
    const QStringList& fileHistory() const { return history_; }
    // Ctrl+F5, the command-line word MARRICK_DATA and every second of the run mode.
    void getHandedOverData();
    // Ctrl+F6: the run mode with its one-second timer; "Run Mode" is written on the page.
    void setRunMode(bool on);
    bool runTimerActive() const;
    // What the menu rules need from the window: the view switches and the tree.
    CommandContext commandContext() const;
    void Paste1Click();

    // The page grid and the page name; the title window, at start-up (when asked) and by
    // Help > About.
    void SnapSetup1Click();
    void PageName1Click();
    void About1Click();
    void setShowTitleAtStart(bool on) { showTitleAtStart_ = on; }
    TTitleForm* TitleForm(); // made on first use, kept for the run

    // Commands of the view.
    void Page1Click();
    void PageWidth1Click();
    void Extents1Click();
    void ZoomComboBoxSelect(int index);
    void ZoomComboBoxKeyDown(); // Enter in the zoom box
    void SetZoomComboBox();
    // Shows the scroll bars when the page does not fit; true when they came or went.
    bool SetScrollBars();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void applyZoom(const std::function<void()>& setWindow);
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildCentral();
    void setHandler(Cmd id, std::function<void()> fn);
    // The Format menu's document-wide drawing settings (TMainFormStyles.cpp).
    void setStyleHandlers();
    void toggleSwitch(Cmd id);
    void onSessionChanged(unsigned flags);
    void rebuildTabs();
    void SetMenus();
    void SetCaption();
    void PagePanelResize();
    void StatusBarResize();
    void scrollBarAction(Qt::Orientation o, int action);
    void processStartArgs();
    // The ports the output commands run on, with the wait cursor over long work.
    OutputPorts outputPorts();
    // The status line's message, kept when `text` is empty.
    void showStatus(const QString& text);

    std::unique_ptr<PrinterPort> printer_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<QtPrompter> prompter_;
    std::unique_ptr<QSettingsStore> settings_;
    std::unique_ptr<QtClipboardPort> clipboard_;
    std::unique_ptr<QtFileDialogPort> fileDialogs_;
    std::unique_ptr<PrintPort> print_;
    TImportForm* importForm_ = nullptr;
    TExportForm* exportForm_ = nullptr;
    TTitleForm* titleForm_ = nullptr;
    bool showTitleAtStart_ = false;
    SeriesTemplateList seriesTemplates_;
    QHash<int, QAction*> actions_;
    QHash<int, std::function<void()>> handlers_;
    QList<QMenu*> submenus_; // enabled while one of their commands is
    PageView* paintBox_ = nullptr;
    QComboBox* zoomComboBox_ = nullptr;
    QTabBar* tabControl_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QScrollBar* xScrollBar_ = nullptr;
    QScrollBar* yScrollBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusPanels_[2] = {nullptr, nullptr};
    QTreeWidget* treeView_ = nullptr;
    QSplitter* splitter1_ = nullptr;
    StartArgs startArgs_;
    bool firstShow_ = true;
    QTimer* runTimer_ = nullptr;
    QStringList history_;
    QAction* historySeparator_ = nullptr;
};

} // namespace corvix
