/*
 * The application's main window. It owns a Session built on a printer port, which is a
 * QtPrinterPort when none is passed. It also owns Qt-backed ports for prompts, settings,
 * clipboard, file dialogs and printing, and passes them to the app-layer command functions. Each
 * command in Commands::all() gets one QAction, which runs through the handlers_ table; an action
 * with no registered handler stays disabled in SetMenus. The session's changed signal drives the
 * tabs, caption, menu state and repaints, and every zoom change goes through applyZoom. Actions
 * must be built before the menus and tool bar that look them up, and start-up arguments are
 * processed only after the first show.
 */
#include "ui/main/TMainForm.h"

#include "app/BatchCommands.h"
#include "app/DataCommands.h"
#include "app/FileCommands.h"
#include "app/FileHistory.h"
#include "app/HandOverCommands.h"
#include "app/ImageCommands.h"
#include "app/OutputCommands.h"
#include "app/PageCommands.h"
#include "app/ShapeCommands.h"
#include "app/TextCommands.h"
#include "app/Texts.h"
#include "base/Rounding.h"
#include "data/CurveFit.h"
#include "io/DefaultTemplate.h"
#include "platform/QtPrinterPort.h"
#include "ui/Texts.h"
#include "ui/data/TImportForm.h"
#include "ui/dialogs/QtDialogPorts.h"
#include "ui/dialogs/TExportForm.h"
#include "ui/dialogs/TInsertTextForm.h"
#include "ui/dialogs/TPageCopyExtentsForm.h"
#include "ui/dialogs/TPageNameForm.h"
#include "ui/dialogs/TPictureForm.h"
#include "ui/dialogs/TShapeForm.h"
#include "ui/dialogs/TSnapSetupForm.h"
#include "ui/dialogs/TTitleForm.h"
#include "ui/main/Icons.h"
#include "ui/main/QtPrintPort.h"
#include "ui/main/WaitCursor.h"
#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

namespace corvix {

namespace {

// The first six items pair by index with kZoomPercents; items 6 to 8 are the named fits dispatched
// in ZoomComboBoxSelect. Reordering either list breaks that mapping.
const QStringList kZoomItems = {"500%", "200%",       "150%",       "100%",   "75%",
                                "50%",  "Whole Page", "Page Width", "Extents"};
const double kZoomPercents[] = {500, 200, 150, 100, 75, 50};

} // namespace

TMainForm::TMainForm(std::unique_ptr<PrinterPort> printer, QWidget* parent)
    : QMainWindow(parent), printer_(std::move(printer)) {
    // A null printer port falls back to the Qt system printer port. print_ keeps a reference to
    // *printer_, so the port has to stay alive as long as print_ does.
    if (!printer_)
        printer_ = std::make_unique<QtPrinterPort>();
    session_ = std::make_unique<Session>(*printer_);
    prompter_ = std::make_unique<QtPrompter>(this);
    settings_ = std::make_unique<QSettingsStore>();
    clipboard_ = std::make_unique<QtClipboardPort>();
    fileDialogs_ = std::make_unique<QtFileDialogPort>(this);
    print_ = std::make_unique<QtPrintPort>(*printer_, this);
    setObjectName(QStringLiteral("MainForm"));
    resize(1000, 760);

    // Order matters here. buildMenus and buildToolBar fetch the QActions that buildActions stores
    // in actions_. buildCentral creates the status panels written at the end of this constructor.
    buildActions();
    buildMenus();
    buildToolBar();
    buildCentral();

    setHandler(Cmd::Exit, [this] { close(); });
    setHandler(Cmd::ImportData, [this] { Import1Click(); });
    setHandler(Cmd::CreateFilesFromBatch, [this] { CreateFilesfromBatch1Click(); });
    setHandler(Cmd::ExportMetafile, [this] { SaveMetafile1Click(); });
    setHandler(Cmd::ExportPages, [this] { ExportPages1Click(); });
    setHandler(Cmd::Print, [this] { Print1Click(); });
    setHandler(Cmd::PrinterSetup, [this] { PrinterSetup1Click(); });
    setHandler(Cmd::CopyPageToClipboard, [this] { CopytoClipboard1Click(); });
    setHandler(Cmd::CopyAllPagesToClipboard, [this] { CopyAllPagestoClipboardClick(); });
    setHandler(Cmd::ClipboardPageProperties, [this] { PageCopyExtents1Click(); });
    setHandler(Cmd::Paste, [this] { Paste1Click(); });
    setHandler(Cmd::InsertText, [this] { Text1Click(); });
    setHandler(Cmd::Undo, [this] { Undo1Click(); });
    // New, Open, Merge and the history entries refit to the whole page afterwards; Save and Save
    // As pass false to keep the current zoom.
    setHandler(Cmd::New, [this] { fileCommand([](FileContext& c) { New1Click(c); }); });
    setHandler(Cmd::Open, [this] { fileCommand([](FileContext& c) { Open1Click(c); }); });
    setHandler(Cmd::Merge, [this] { fileCommand([](FileContext& c) { Merge1Click(c); }); });
    setHandler(Cmd::Save, [this] { fileCommand([](FileContext& c) { Save1Click(c); }, false); });
    setHandler(Cmd::SaveAs,
               [this] { fileCommand([](FileContext& c) { SaveAs1Click(c); }, false); });
    // History handlers are addressed as History1 plus an offset, which treats the history commands
    // as consecutive Cmd values. Each lambda captures its own index i.
    for (int i = 0; i < kFileHistorySize; ++i)
        setHandler(static_cast<Cmd>(static_cast<int>(Cmd::History1) + i),
                   [this, i] { fileCommand([i](FileContext& c) { FileHistoryClick(c, i); }); });
    setHandler(Cmd::InsertShape, [this] { Shape1Click(); });
    setHandler(Cmd::InsertImage, [this] { Image1Click(); });
    setHandler(Cmd::SnapSetup, [this] { SnapSetup1Click(); });
    setHandler(Cmd::PageName, [this] { PageName1Click(); });
    setHandler(Cmd::About, [this] { About1Click(); });
    setHandler(Cmd::GetHandedOverData, [this] { getHandedOverData(); });
    // By the time the trigger runs, the action's checked state has already been toggled, so it
    // carries the new run mode.
    setHandler(Cmd::RunMode, [this] { setRunMode(action(Cmd::RunMode)->isChecked()); });
    // The run mode pulls handed-over data once a second.
    runTimer_ = new QTimer(this);
    runTimer_->setInterval(1000);
    // The timer is started and stopped only by setRunMode and closeEvent.
    connect(runTimer_, &QTimer::timeout, this, [this] { getHandedOverData(); });
    setHandler(Cmd::ZoomWholePage, [this] { Page1Click(); });
    setHandler(Cmd::ZoomPageWidth, [this] { PageWidth1Click(); });
    setHandler(Cmd::ZoomExtents, [this] { Extents1Click(); });
    for (Cmd c : {Cmd::PageGrid, Cmd::Ruler, Cmd::PrintableArea, Cmd::PlotTreeView})
        setHandler(c, [this, c] { toggleSwitch(c); });
    // Format: line types, line styles, default font.
    setStyleHandlers();

    // The connection is made before the initial refresh, so session notices from here on update
    // the window.
    connect(session_.get(), &Session::changed, this, &TMainForm::onSessionChanged);
    rebuildTabs();
    SetCaption();
    // Every action is created disabled; this first SetMenus call is what enables the ones that
    // have a handler and an enabling rule.
    SetMenus();
    history_ = settings_->fileHistory();
    UpdateFileHistoryMenu();

    // Panel 1 shows the printer: for the virtual printer, its horizontal resolution in portrait;
    // otherwise, the system printer's name.
    if (printer_->isVirtual())
        statusPanels_[1]->setText(
            texts::virtualPrinterStatus(printer_->geometry(Orientation::Portrait).dpiX));
    else
        statusPanels_[1]->setText(texts::printerStatus(printer_->name()));
}

TMainForm::~TMainForm() {
    // The widgets outlive this destructor (QWidget deletes them after it) and may still
    // signal on their way out: the zoom box's edit, losing the focus, reports an activated
    // item. Nothing may reach the half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // zoomComboBox_ is created only when the tool bar list contains ZoomExtents, hence the null
    // check.
    if (zoomComboBox_) {
        zoomComboBox_->removeEventFilter(this);
        zoomComboBox_->lineEdit()->removeEventFilter(this);
    }
    statusBar_->removeEventFilter(this);
}

// Each action looks up its handler by key when it is triggered, not when it is built. Handlers
// registered after this call therefore still work, and a command with no handler does nothing.
// Only commands with a tool hint get a tooltip and an icon.
void TMainForm::buildActions() {
    for (const CommandInfo& ci : Commands::all()) {
        auto* a = new QAction(ci.caption, this);
        a->setShortcut(ci.shortcut);
        a->setCheckable(ci.checkable);
        a->setChecked(ci.checked);
        a->setVisible(!ci.hidden);
        a->setEnabled(false);
        if (!ci.toolHint.isEmpty()) {
            a->setToolTip(ci.toolHint);
            a->setIcon(commandIcon(ci.id));
        }
        const int key = static_cast<int>(ci.id);
        connect(a, &QAction::triggered, this, [this, key] {
            auto it = handlers_.constFind(key);
            if (it != handlers_.constEnd())
                (*it)();
        });
        actions_.insert(key, a);
    }
}

void TMainForm::setHandler(Cmd id, std::function<void()> fn) {
    handlers_.insert(static_cast<int>(id), std::move(fn));
}

// Top menus appear in the order their first command appears in Commands::all(). Submenus are keyed
// "menu/submenu", so the same submenu name under two menus stays separate.
void TMainForm::buildMenus() {
    QHash<QString, QMenu*> menus;
    QHash<QString, QMenu*> submenus;
    for (const CommandInfo& ci : Commands::all()) {
        QMenu*& top = menus[ci.menu];
        if (!top)
            top = menuBar()->addMenu(ci.menu);
        QMenu* target = top;
        if (!ci.submenu.isEmpty()) {
            QMenu*& sub = submenus[ci.menu + QLatin1Char('/') + ci.submenu];
            if (!sub) {
                // Only the first entry of a submenu can put a separator before it. A
                // separatorBefore on a later entry of an existing submenu is ignored, because the
                // else-branch is not reached for submenu entries.
                if (ci.separatorBefore)
                    top->addSeparator();
                sub = top->addMenu(ci.submenu);
                // SetMenus uses this list to grey out a submenu when none of its entries can run.
                submenus_.append(sub);
            }
            target = sub;
        } else if (ci.separatorBefore) {
            QAction* sep = top->addSeparator();
            // The separator above the file history shows only when the history has entries.
            if (ci.id == Cmd::History1) {
                sep->setVisible(false);
                historySeparator_ = sep;
            }
        }
        target->addAction(actions_.value(static_cast<int>(ci.id)));
    }
}

void TMainForm::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    for (Cmd c : Commands::toolBar()) {
        // Commands::ToolSeparator is a marker in the tool bar list, not a real command.
        if (c == Commands::ToolSeparator) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(actions_.value(static_cast<int>(c)));
        // The zoom box is placed directly after the Zoom Extents button.
        if (c == Cmd::ZoomExtents) {
            zoomComboBox_ = new QComboBox(bar);
            zoomComboBox_->setObjectName(QStringLiteral("ZoomComboBox"));
            zoomComboBox_->setToolTip(QStringLiteral("Zoom Percent"));
            zoomComboBox_->setEditable(true);
            // With NoInsert, typed text never becomes a new item, so item indexes 0 to 8 stay
            // fixed for ZoomComboBoxSelect.
            zoomComboBox_->setInsertPolicy(QComboBox::NoInsert);
            zoomComboBox_->addItems(kZoomItems);
            zoomComboBox_->setMinimumContentsLength(9);
            // Inline completion would turn a typed "10" into "100%".
            zoomComboBox_->setCompleter(nullptr);
            // Typed keys reach the box, which hands them to its line edit without passing
            // that edit's event filters: Return is caught on both.
            zoomComboBox_->installEventFilter(this);
            zoomComboBox_->lineEdit()->installEventFilter(this);
            connect(zoomComboBox_, &QComboBox::activated, this, &TMainForm::ZoomComboBoxSelect);
            bar->addWidget(zoomComboBox_);
        }
    }
}

void TMainForm::buildCentral() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // The status bar sits under the tool bar, as users of the program know it.
    statusBar_ = new QStatusBar(central);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    // The status bar has two panels. Panel 0 has a fixed width, later set to half the bar by
    // StatusBarResize. Panel 1 stretches and receives the status texts.
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new QLabel(statusBar_);
        statusPanels_[i]->setFrameShape(QFrame::StyledPanel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        statusBar_->addWidget(statusPanels_[i], i == 0 ? 0 : 1);
    }
    statusPanels_[0]->setFixedWidth(150);
    // Resizes of the status bar reach StatusBarResize through eventFilter.
    statusBar_->installEventFilter(this);
    v->addWidget(statusBar_);

    splitter1_ = new QSplitter(Qt::Horizontal, central);
    splitter1_->setObjectName(QStringLiteral("Splitter1"));
    treeView_ = new QTreeWidget(splitter1_);
    treeView_->setObjectName(QStringLiteral("TreeView"));
    treeView_->setHeaderHidden(true);

    auto* tabPanel = new QWidget(splitter1_);
    tabPanel->setObjectName(QStringLiteral("PagePanel"));
    auto* tv = new QVBoxLayout(tabPanel);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(0);
    tabControl_ = new QTabBar(tabPanel);
    tabControl_->setObjectName(QStringLiteral("TabControl"));
    tabControl_->setExpanding(false);
    tv->addWidget(tabControl_);
    connect(tabControl_, &QTabBar::currentChanged, this, [this](int index) {
        // An index below 0 occurs when the bar has no tabs. An index equal to the session's page
        // means there is nothing to change.
        if (index < 0 || index == session_->currentPage())
            return;
        session_->changePage(index);
        SetScrollBars();
        SetZoomComboBox();
        SetMenus();
    });

    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    paintBox_ = new PageView(*session_, tabPanel);
    paintBox_->setObjectName(QStringLiteral("PaintBox"));
    grid->addWidget(paintBox_, 0, 0);

    rightPanel_ = new QWidget(tabPanel);
    auto* rl = new QVBoxLayout(rightPanel_);
    rl->setContentsMargins(0, 0, 0, 0);
    yScrollBar_ = new QScrollBar(Qt::Vertical, rightPanel_);
    yScrollBar_->setObjectName(QStringLiteral("YScrollBar"));
    rl->addWidget(yScrollBar_);
    grid->addWidget(rightPanel_, 0, 1);

    bottomPanel_ = new QWidget(tabPanel);
    auto* bl = new QHBoxLayout(bottomPanel_);
    bl->setContentsMargins(0, 0, 0, 0);
    xScrollBar_ = new QScrollBar(Qt::Horizontal, bottomPanel_);
    xScrollBar_->setObjectName(QStringLiteral("XScrollBar"));
    bl->addWidget(xScrollBar_);
    grid->addWidget(bottomPanel_, 1, 0);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    tv->addLayout(grid, 1);

    // Both bars run from -50 to 50 in steps of 1, or 10 per page. Positions come from
    // scrollPositions and go back through scrollTo, so the session defines what a step means.
    for (QScrollBar* sb : {xScrollBar_, yScrollBar_}) {
        sb->setRange(-50, 50);
        sb->setPageStep(10);
        sb->setSingleStep(1);
    }
    connect(xScrollBar_, &QScrollBar::actionTriggered, this,
            [this](int a) { scrollBarAction(Qt::Horizontal, a); });
    connect(yScrollBar_, &QScrollBar::actionTriggered, this,
            [this](int a) { scrollBarAction(Qt::Vertical, a); });
    // The bars stay hidden until SetScrollBars finds that the page does not fit.
    bottomPanel_->hide();
    rightPanel_->hide();

    splitter1_->addWidget(treeView_);
    splitter1_->addWidget(tabPanel);
    splitter1_->setStretchFactor(0, 0);
    splitter1_->setStretchFactor(1, 1);
    splitter1_->setSizes({180, 800});
    v->addWidget(splitter1_, 1);
    setCentralWidget(central);

    connect(paintBox_, &PageView::resized, this, &TMainForm::PagePanelResize);
}

// A panel index other than 0 or 1 gives an empty string.
QString TMainForm::statusText(int panel) const {
    return panel >= 0 && panel < 2 ? statusPanels_[panel]->text() : QString();
}

void TMainForm::toggleSwitch(Cmd id) {
    // The tree view switch only shows or hides the tree. The other three switches are rebuilt from
    // all three actions on every toggle, so the view always mirrors their checked states.
    if (id == Cmd::PlotTreeView) {
        const bool on = action(Cmd::PlotTreeView)->isChecked();
        treeView_->setVisible(on);
        return;
    }
    ViewSwitches s;
    s.pageGrid = action(Cmd::PageGrid)->isChecked();
    s.ruler = action(Cmd::Ruler)->isChecked();
    s.printableArea = action(Cmd::PrintableArea)->isChecked();
    paintBox_->setSwitches(s);
}

void TMainForm::onSessionChanged(unsigned flags) {
    // flags is a bit set. Tabs are rebuilt only for ChangePages and the caption only for
    // ChangeFile, while menus are refreshed on every notice. A combination that includes
    // ChangeUndo still repaints, because only ChangeUndo on its own is skipped.
    if (flags & ChangePages)
        rebuildTabs();
    if (flags & ChangeFile)
        SetCaption();
    SetMenus();
    if (flags != ChangeUndo) // a snapshot alone changes nothing on the page
        paintBox_->update();
}

void TMainForm::rebuildTabs() {
    // The blocker keeps removeTab, addTab and setCurrentIndex from emitting currentChanged, which
    // would otherwise call changePage and the menu refresh mid-rebuild.
    const QSignalBlocker block(tabControl_);
    while (tabControl_->count() > 0)
        tabControl_->removeTab(0);
    for (const TPlotPage& p : session_->doc().pages())
        tabControl_->addTab(p.Name);
    tabControl_->setCurrentIndex(session_->currentPage());
    tabControl_->updateGeometry();
}

CommandContext TMainForm::commandContext() const {
    const ViewSwitches& v = paintBox_->switches();
    // The tree view flag uses isHidden rather than isVisible, so it reads correctly before the
    // window is first shown.
    return CommandContext{v.pageGrid, v.ruler, v.printableArea, !treeView_->isHidden()};
}

void TMainForm::SetMenus() {
    const CommandContext context = commandContext();
    for (const CommandInfo& ci : Commands::all()) {
        QAction* a = action(ci.id);
        // An action is enabled only when a handler is registered and Commands::enabled allows it
        // in the current session and view context.
        a->setEnabled(handlers_.contains(static_cast<int>(ci.id)) &&
                      Commands::enabled(ci.id, *session_, context));
        if (ci.checkedRule) {
            // Not a trigger: the command does not run.
            a->setChecked(Commands::checked(ci.id, *session_, context));
        }
    }
    for (QMenu* sub : submenus_) {
        const QList<QAction*> entries = sub->actions();
        // A submenu is enabled when at least one visible, enabled, non-separator entry is left.
        // Hidden history entries do not count.
        sub->setEnabled(std::any_of(entries.cbegin(), entries.cend(), [](const QAction* a) {
            return !a->isSeparator() && a->isVisible() && a->isEnabled();
        }));
    }
}

// Runs a file command with a FileContext over the session, prompter, file dialogs and history_.
// The history menu is redrawn from history_ after every command, whatever its outcome.
void TMainForm::fileCommand(const std::function<void(FileContext&)>& command, bool showWholePage) {
    FileContext c{*session_, *prompter_, *fileDialogs_, history_};
    command(c);
    // The caption follows the session's notice of the file's name.
    UpdateFileHistoryMenu();
    if (showWholePage)
        Page1Click();
}

void TMainForm::UpdateFileHistoryMenu() {
    // Entries at or beyond history_.size() are hidden. For example, two history files show as "&1
    // name" and "&2 name", where the & gives each a digit accelerator. The separator shows and the
    // remaining entries stay hidden.
    for (int i = 0; i < kFileHistorySize; ++i) {
        QAction* a = action(static_cast<Cmd>(static_cast<int>(Cmd::History1) + i));
        const bool shown = i < history_.size();
        a->setVisible(shown);
        if (shown)
            a->setText(
                QStringLiteral("&%1 %2").arg(i + 1).arg(ShortFileHistoryString(history_.at(i))));
    }
    if (historySeparator_)
        historySeparator_->setVisible(!history_.isEmpty());
}

void TMainForm::Undo1Click() {
    session_->undo();
}

void TMainForm::SetCaption() {
    const QString& f = session_->doc().FileName;
    // The caption keeps only the text after the last slash or backslash. For example,
    // "C:\data\run.cvx" gives "Corvix - run.cvx", and an empty name gives plain "Corvix".
    const QString caption = f.isEmpty()
                                ? QStringLiteral("Corvix")
                                : QStringLiteral("Corvix - ") +
                                      f.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    setWindowTitle(caption);
}

void TMainForm::applyZoom(const std::function<void()>& setWindow) {
    setWindow();
    // Scroll bars that appear or go take room from the paint box or give it back; set the
    // window again for the paint box they leave, so that the zoom asked for is the zoom shown
    // (and "Page Width" really shows the page's width).
    if (SetScrollBars()) {
        // Activating both layouts now resizes the paint box to the new scroll bar state at once,
        // so the viewport passed to the session is the real one. Without this, paintBox_->size()
        // would still be the old size until the next layout pass. The second SetScrollBars result
        // is ignored, so there is at most one refit.
        centralWidget()->layout()->activate();
        paintBox_->parentWidget()->layout()->activate();
        session_->setViewport(paintBox_->size(), paintBox_->logicalDpiX());
        setWindow();
        SetScrollBars();
    }
    paintBox_->update();
}

// Each fit command passes its session setter through applyZoom, then shows the resulting
// percentage in the zoom box.
void TMainForm::Page1Click() {
    applyZoom([this] { session_->SetPageLimits(); });
    SetZoomComboBox();
}

void TMainForm::PageWidth1Click() {
    applyZoom([this] { session_->SetPageWidth(); });
    SetZoomComboBox();
}

void TMainForm::Extents1Click() {
    applyZoom([this] { session_->SetAllPageExtents(); });
    SetZoomComboBox();
}

void TMainForm::ZoomComboBoxSelect(int index) {
    // Items 0 to 5 are fixed percentages; for example, index 1 sets 200%. Index -1, or any index
    // past 8, changes nothing but the box text.
    if (index >= 0 && index <= 5) {
        const double p = kZoomPercents[index];
        applyZoom([this, p] { session_->SetZoomPercent(p); });
    } else if (index == 6) {
        Page1Click();
    } else if (index == 7) {
        PageWidth1Click();
    } else if (index == 8) {
        Extents1Click();
    }
    // The box ends up showing the computed percentage, not the chosen item.
    QTimer::singleShot(0, this, &TMainForm::SetZoomComboBox);
}

void TMainForm::ZoomComboBoxKeyDown() {
    // The text is captured before the "%" is appended, so the parser sees exactly what was typed.
    // Unparsable text puts the session's current zoom back into the box.
    QString text = zoomComboBox_->currentText();
    if (!text.endsWith(QLatin1Char('%')))
        zoomComboBox_->setEditText(text + QLatin1Char('%'));
    const auto value = Session::parseZoomText(text);
    if (!value) {
        SetZoomComboBox();
        return;
    }
    const double p = *value;
    applyZoom([this, p] { session_->SetZoomPercent(p); });
    // For example, a typed "75" is applied as 75% and the box then shows "75%". The value shown is
    // rounded with roundEven.
    zoomComboBox_->setEditText(QString::number(roundEven(p)) + QLatin1Char('%'));
}

void TMainForm::SetZoomComboBox() {
    // Index -1 deselects every item, so the edit shows the session's zoom text rather than a
    // preset.
    zoomComboBox_->setCurrentIndex(-1);
    zoomComboBox_->setEditText(session_->zoomText());
}

// Returns true only when the bars were shown or hidden by this call, which tells applyZoom to
// refit. When the page fits, the bar positions are left as they were. The signal blockers keep
// these programmatic moves from emitting anything.
bool TMainForm::SetScrollBars() {
    const bool show = !session_->pageFits();
    if (show) {
        const QPoint pos = session_->scrollPositions();
        const QSignalBlocker bx(xScrollBar_), by(yScrollBar_);
        xScrollBar_->setValue(pos.x());
        yScrollBar_->setValue(pos.y());
    }
    // isVisibleTo(this) compares against the window rather than the screen, so the check also
    // works before the window is shown.
    if (bottomPanel_->isVisibleTo(this) != show || rightPanel_->isVisibleTo(this) != show) {
        bottomPanel_->setVisible(show);
        rightPanel_->setVisible(show);
        return true;
    }
    return false;
}

void TMainForm::scrollBarAction(Qt::Orientation o, int action) {
    QScrollBar* sb = o == Qt::Horizontal ? xScrollBar_ : yScrollBar_;
    // Tracking has already painted the last position: the final release repaints nothing
    // (the view renders only when the mapping has changed).
    if (action == QAbstractSlider::SliderNoAction || action == QAbstractSlider::SliderToMinimum ||
        action == QAbstractSlider::SliderToMaximum)
        return;
    // sliderPosition is used rather than value, because at actionTriggered the position already
    // holds the action's result while the value does not yet.
    session_->scrollTo(o, sb->sliderPosition());
    paintBox_->update();
}

void TMainForm::PagePanelResize() {
    // The viewport is updated first, so the zoom text and the scroll bar decision are both
    // computed from the new size.
    session_->setViewport(paintBox_->size(), paintBox_->logicalDpiX());
    SetZoomComboBox();
    SetScrollBars();
    paintBox_->update();
}

void TMainForm::StatusBarResize() {
    // Panel 0 takes half the status bar's width; for example, 801 pixels gives roundEven(400.5).
    statusPanels_[0]->setFixedWidth(roundEven(statusBar_->width() / 2.0));
}

TImportForm* TMainForm::ImportForm() {
    // The form is created on first use, parented to the window, and the same object is reused by
    // import, paste and the batch run.
    if (!importForm_)
        importForm_ = new TImportForm(this);
    return importForm_;
}

void TMainForm::CreateFilesfromBatch1Click() {
    // The wait cursor from the accepted import format to the end of the run.
    std::optional<WaitCursor> wait;
    BatchUi ui;
    // The wait cursor starts only when an import format is accepted; a cancelled format leaves the
    // normal cursor. Batch mode is switched off again so that later plain imports see the form in
    // its normal mode.
    ui.importFormat = [this, &wait]() {
        TImportForm* form = ImportForm();
        form->setBatchMode(true);
        const std::optional<ImportSettings> s = form->run(true);
        form->setBatchMode(false);
        if (s)
            wait.emplace();
        return s;
    };
    ui.saveMetafile = [this](const QString& path) -> std::optional<Error> {
        // The page view shows each document of the run as its metafile is written.
        paintBox_->repaint();
        const Outcome<void> r = writePageMetafile(*session_, path);
        if (!r.ok())
            return r.error();
        return std::nullopt;
    };
    fileCommand([&](FileContext& c) {
        corvix::CreateFilesfromBatch1Click(c, ui, seriesTemplates_);
        // The wait cursor ends with the batch command, before fileCommand refits the whole page.
        wait.reset();
    });
}

OutputPorts TMainForm::outputPorts() {
    return OutputPorts{*session_, *prompter_, *fileDialogs_, *clipboard_,
                       [](const std::function<void()>& work) {
                           WaitCursor wait;
                           work();
                       }};
}

void TMainForm::showStatus(const QString& text) {
    // An empty text leaves the previous status in place.
    if (!text.isEmpty())
        statusPanels_[1]->setText(text);
}

void TMainForm::SaveMetafile1Click() {
    OutputPorts ports = outputPorts();
    showStatus(corvix::SaveMetafile1Click(ports));
}

void TMainForm::ExportPages1Click() {
    OutputPorts ports = outputPorts();
    showStatus(corvix::ExportPages1Click(ports, [this](int pageCount) {
        // The export form is created once. Its choice is set only at creation, so later runs pass
        // only the page count and keep whatever was chosen before.
        if (!exportForm_) {
            exportForm_ = new TExportForm(this);
            exportForm_->setChoice(ExportChoice(), pageCount);
        }
        return exportForm_->run(pageCount);
    }));
}

void TMainForm::CopytoClipboard1Click() {
    OutputPorts ports = outputPorts();
    corvix::CopytoClipboard1Click(ports);
}

void TMainForm::CopyAllPagestoClipboardClick() {
    OutputPorts ports = outputPorts();
    corvix::CopyAllPagestoClipboardClick(ports);
}

void TMainForm::PageCopyExtents1Click() {
    OutputPorts ports = outputPorts();
    corvix::PageCopyExtents1Click(
        ports, [this](const PageCopyExtents& values, const PageCopyPicture& picture) {
            TPageCopyExtentsForm form(*prompter_, this);
            return form.run(values, picture);
        });
}

void TMainForm::Print1Click() {
    OutputPorts ports = outputPorts();
    corvix::Print1Click(ports, *print_);
}

void TMainForm::PrinterSetup1Click() {
    OutputPorts ports = outputPorts();
    // When setup reports true, the view is refitted to the whole page.
    if (corvix::PrinterSetup1Click(ports, *print_))
        Page1Click();
}

void TMainForm::Import1Click() {
    // The file is chosen first, then the import settings; cancelling either returns without
    // touching the document.
    const std::optional<QString> path =
        fileDialogs_->openFile(texts::importDialogTitle(), texts::importDataFilter());
    if (!path)
        return;
    const std::optional<ImportSettings> settings = ImportForm()->run(true);
    if (!settings)
        return;
    // The wait cursor covers only the read, through an immediately invoked lambda, so it is
    // already gone when an error box opens.
    const Outcome<DataReadResult> read = [&] {
        WaitCursor wait;
        return importDataFile(*session_, *settings, *path, seriesTemplates_);
    }();
    if (!read.ok()) {
        // The sets read before a file error stay in the document.
        prompter_->error(read.error().text, read.error().helpTopic);
        return;
    }
    statusPanels_[1]->setText(dataReadStatusText(read.value()));
    showFitMessages(read.value());
}

void TMainForm::Paste1Click() {
    const PasteResult r = corvix::Paste1Click(
        *session_, *clipboard_, *prompter_, [this] { return ImportForm()->run(true); },
        seriesTemplates_);
    // Only a successful paste and an empty clipboard change the status text; other outcomes leave
    // it as it was.
    if (r.action == PasteAction::Pasted) {
        statusPanels_[1]->setText(dataReadStatusText(r.read));
        showFitMessages(r.read);
    } else if (r.action == PasteAction::NoText)
        statusPanels_[1]->setText(texts::nothingToPaste());
}

void TMainForm::showFitMessages(const DataReadResult& read) {
    // Each fit message opens its own error box with the curve-fit help topic.
    for (const QString& m : read.fitMessages)
        prompter_->error(m, kCurveFitHelpTopic);
}

void TMainForm::Shape1Click() {
    QtColorFontDialogPort colorFont(this);
    corvix::Shape1Click(*session_, [&](const TGShape& shape) -> std::optional<TGShape> {
        TShapeForm form(colorFont, this);
        form.setPlots(session_->page().Plots);
        // The shape form's dash pattern comes from the document's dash, dot and space settings.
        form.Dash = DashLengths{session_->doc().settings.Dash, session_->doc().settings.Dot,
                                session_->doc().settings.Space};
        return form.run(shape);
    });
}

void TMainForm::Image1Click() {
    corvix::Image1Click(*session_, *fileDialogs_, *prompter_,
                        [this](const TPlotImage& image) -> std::optional<TPlotImage> {
                            TPictureForm form(*fileDialogs_, *prompter_, nullptr, this);
                            return form.run(image);
                        });
}

void TMainForm::Text1Click() {
    QtColorFontDialogPort colorFont(this);
    QtSelectListPort selectList(this);
    corvix::Text1Click(*session_, [&](const TTextBox& box) {
        TInsertTextForm form(*prompter_, colorFont, selectList, this);
        form.DefaultTextFont = session_->doc().settings.DefaultTextFont;
        form.setPlots(session_->page().Plots);
        form.setPlotDatas(session_->doc().plotDatas());
        return form.run(box);
    });
}

void TMainForm::processStartArgs() {
    // Opening the start document goes through fileCommand, which refits the whole page; without a
    // document, the refit happens directly. Handed-over data is fetched only after the document
    // has been opened, so it lands in that document.
    if (!startArgs_.documentPath.isEmpty()) {
        // Tabs and caption follow the session's notices; the command shows the whole page.
        fileCommand([this](FileContext& c) {
            const bool read = Open1Click(c, startArgs_.documentPath);
            // With the hand-over word the document is a template: it stays untitled, so
            // that the filled-in result is not saved over it by accident.
            if (read && startArgs_.handOver)
                session_->setFileState(QString(), false);
        });
    } else {
        Page1Click();
    }
    if (startArgs_.handOver)
        getHandedOverData();
}

void TMainForm::getHandedOverData() {
    const HandOverResult r = GetMarrickData(*session_, *clipboard_, *prompter_, seriesTemplates_);
    const QString status = handOverStatusText(r, session_->runMode());
    if (!status.isEmpty())
        statusPanels_[1]->setText(status);
    paintBox_->unsetCursor();
}

void TMainForm::setRunMode(bool on) {
    session_->setRunMode(on);
    if (on)
        runTimer_->start();
    else
        runTimer_->stop();
    // The action is synchronised for callers other than the action itself, with its signals
    // blocked while its state is set.
    const QSignalBlocker block(action(Cmd::RunMode));
    action(Cmd::RunMode)->setChecked(on);
}

bool TMainForm::runTimerActive() const {
    return runTimer_->isActive();
}

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // This block runs once. At the first show the paint box has its real size, so the viewport is
    // set before anything else depends on it.
    if (firstShow_) {
        firstShow_ = false;
        session_->setViewport(paintBox_->size(), paintBox_->logicalDpiX());
        if (showTitleAtStart_)
            TitleForm()->show();
        // At first show, so that a warning about the template has a window to belong to.
        loadDefaultTemplate(*settings_, *prompter_, seriesTemplates_);
        // Once the window is on the screen, so that a question of the hand-over is asked
        // over the page rather than over an empty screen.
        QTimer::singleShot(0, this, [this] { processStartArgs(); });
    }
}

void TMainForm::SnapSetup1Click() {
    corvix::SnapSetup1Click(*session_, [this](const SnapSettings& snap) {
        TSnapSetupForm form(nullptr, this);
        return form.run(snap);
    });
    // The page is repainted whether or not the snap setup was accepted.
    paintBox_->update();
}

void TMainForm::PageName1Click() {
    corvix::PageName1Click(*session_, [this](const QString& name) {
        TPageNameForm form(nullptr, this);
        return form.run(name);
    });
}

TTitleForm* TMainForm::TitleForm() {
    // The title form is created on first use and reused both for the start-up window and for
    // About.
    if (!titleForm_)
        titleForm_ = new TTitleForm(nullptr, this);
    return titleForm_;
}

void TMainForm::About1Click() {
    TTitleForm* title = TitleForm();
    // The start-up window may still be up: it is shown again, now modally.
    title->hide();
    title->exec();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    FileContext c{*session_, *prompter_, *fileDialogs_, history_};
    // When CheckFileContinue returns false, the close is refused and the window stays open.
    if (!CheckFileContinue(c)) {
        e->ignore();
        return;
    }
    // The run-mode timer is stopped before the history is stored, so no hand-over poll runs while
    // the window closes.
    runTimer_->stop();
    settings_->setFileHistory(history_);
    e->accept();
}

bool TMainForm::eventFilter(QObject* obj, QEvent* e) {
    if (zoomComboBox_ && (obj == zoomComboBox_ || obj == zoomComboBox_->lineEdit()) &&
        e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Return or Enter on the box or its edit applies the typed zoom. Returning true consumes
        // the key, so the combo box does not also handle it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ZoomComboBoxKeyDown();
            return true;
        }
    }
    // The status bar's resize is observed but not consumed, so it still reaches the default
    // handling.
    if (obj == statusBar_ && e->type() == QEvent::Resize)
        StatusBarResize();
    return QMainWindow::eventFilter(obj, e);
}

} // namespace corvix
