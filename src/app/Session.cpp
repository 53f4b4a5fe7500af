/*
 * Holds the running program's state: the document, its undo stacks, the selection, the current
 * page and the view window, with scr_ mapping that window onto the paint box. Document changes go
 * through edit, which snapshots, runs the change, keeps the current page in range, lays out every
 * page at the printer's resolution and emits changed with a new revision. The zoom, scroll,
 * extents and page-switch commands all end in setView, which rebuilds scr_ from view_ and
 * paintBox_ and tells the views. Because layout is measured on the printer, relayout follows every
 * change to pages or data.
 */
#include "app/Session.h"

#include "app/PageOutput.h"

#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/AxisRanges.h"
#include "plot/Measurer.h"
#include "plot/PageLayout.h"
#include <algorithm>
#include <cmath>
#include <new>

namespace corvix {

namespace {

// The screen mapping a new session and a replaced document start from; SetAngles runs only after
// both angles are set.
TDrawProps makeScreenMapping() {
    TDrawProps d;
    d.Margin = 0.05;
    d.AngleA = 0;
    d.AngleB = 180;
    d.SetAngles();
    return d;
}

} // namespace

Session::Session(PrinterPort& printer, QObject* parent)
    : QObject(parent), printer_(printer), doc_(CreateData()), scr_(makeScreenMapping()) {
    // currentPage_ is already 0 here, so setCurrentPage does not size plots; relayout and
    // SetPageLimits then give a laid-out page shown whole.
    setCurrentPage(0);
    relayout();
    SetPageLimits();
}

// Every notify is a new revision; takeSnapshot emits without one because nothing drawn changed.
void Session::notify(unsigned flags) {
    ++revision_;
    emit changed(flags);
}

void Session::addSnapshot() {
    undo_.add(doc_.content.Pages, doc_.content.PlotDatas);
}

void Session::takeSnapshot() {
    addSnapshot();
    // Not a new revision: the page is the same, only the menus change.
    emit changed(ChangeUndo);
}

void Session::edit(unsigned flags, const std::function<void(Document&)>& fn, bool undoable) {
    // Kept aside (the lists are shared until changed, so this costs no copy) so that an edit
    // that runs out of memory part way leaves the document, its undo steps and the page shown
    // as they were; the failure goes on to the command's caller to be said.
    Document before = doc_;
    UndoStacks undoBefore = undo_;
    const int pageBefore = currentPage_;
    try {
        // Settings-only changes and non-undoable edits take no snapshot; the snapshot comes before
        // fn so it holds the content as it was.
        if (undoable && (flags & (ChangeContent | ChangePages | ChangeData)))
            addSnapshot();
        fn(doc_);
        doc_.Modified = true;
        // fn may remove pages, so the current page falls back to the last one left.
        if (currentPage_ >= doc_.pages().size())
            currentPage_ = static_cast<int>(doc_.pages().size()) - 1;
        // Only the current page is sized here; other pages are sized when setCurrentPage enters
        // them.
        if (flags & ChangeData)
            SizePlots(doc_, currentPage_);
        relayout();
    } catch (const std::bad_alloc&) {
        doc_ = std::move(before);
        undo_ = std::move(undoBefore);
        currentPage_ = pageBefore;
        throw;
    }
    // ChangeFile is always added, since every edit marks the document modified.
    notify(flags | ChangeFile);
}

void Session::setFileState(const QString& fileName, bool modified) {
    doc_.FileName = fileName;
    doc_.Modified = modified;
    notify(ChangeFile);
}

void Session::replaceDocument(Document d) {
    // A document without pages gets the default first page, so index 0 below exists.
    if (d.pages().isEmpty())
        d.pages().append(CreateData().pages().first());
    doc_ = std::move(d);
    undo_.clear();
    selection_ = Selection{};
    scr_ = makeScreenMapping();
    setCurrentPage(0);
    relayout();
    SetPageLimits();
    notify(ChangeAll);
}

void Session::relayout() {
    // Measured as on the printer the document will be printed on, so that every layout
    // figure is the same whatever the screen. The resolution is the same either way round.
    const PrinterGeometry g = printer_.geometry(Orientation::Portrait);
    Measurer measurer(g.dpiX, g.dpiY);
    for (int i = 0; i < doc_.pages().size(); ++i)
        layoutPage(doc_, i, measurer);
}

void Session::undo() {
    // restore returns false when there is nothing to undo, and the document is then left as it
    // was.
    if (!undo_.restore(doc_.content.Pages, doc_.content.PlotDatas))
        return;
    doc_.Modified = true;
    selection_ = Selection{};
    // The restored content may have fewer pages than the current index.
    if (currentPage_ >= doc_.pages().size())
        setCurrentPage(static_cast<int>(doc_.pages().size()) - 1);
    notify(ChangeAll);
}

void Session::setCurrentPage(int index) {
    index = std::clamp(index, 0, static_cast<int>(doc_.pages().size()) - 1);
    // Only a real change of page sizes plots and lays out again, so calling with the current index
    // costs nothing.
    const bool entering = index != currentPage_;
    currentPage_ = index;
    if (entering) {
        // Entering a page re-lays out its plots: the data may have changed while it was not
        // shown.
        SizePlots(doc_, currentPage_);
        relayout();
    }
}

void Session::changePage(int index) {
    index = std::clamp(index, 0, static_cast<int>(doc_.pages().size()) - 1);
    if (index == currentPage_)
        return;
    // The leaving page keeps its view in the document itself, without a snapshot and without
    // marking it modified.
    doc_.pages()[currentPage_].SavedView = view_;
    selection_ = Selection{};
    setCurrentPage(index);
    const ViewWindow kept = page().SavedView;
    // A kept view whose Left equals Right counts as none, and the whole page is shown instead.
    if (kept.Left != kept.Right)
        setView(kept);
    else
        SetPageLimits();
    notify(ChangeView | ChangeSelection);
}

PrinterGeometry Session::pageGeometry() const {
    return pageGeometry(currentPage_);
}

PrinterGeometry Session::pageGeometry(int page) const {
    return printer_.geometry(pageOrientation(doc_.pages().at(page).Orientation));
}

void Session::setSelection(const Selection& s) {
    if (s == selection_)
        return;
    selection_ = s;
    notify(ChangeSelection);
}

void Session::setViewport(QSize paintBox, double screenDpi) {
    // Each side is at least 1 pixel, so the divisions by the box's width in SetPageWidth,
    // SetZoomPercent and zoomPercent stay finite; a non-positive or non-finite dpi keeps the
    // previous one.
    paintBox_ = QSize(std::max(1, paintBox.width()), std::max(1, paintBox.height()));
    if (screenDpi > 0 && std::isfinite(screenDpi))
        screenDpi_ = screenDpi;
    SetScrDrawPropsScale();
}

void Session::SetScrDrawPropsScale() {
    scr_.SetWindow(true, true, DeviceRect{0, 0, paintBox_.width(), paintBox_.height()}, view_.Left,
                   view_.Right, view_.Top, view_.Bottom);
}

void Session::setView(const ViewWindow& v) {
    view_ = v;
    SetScrDrawPropsScale();
    notify(ChangeView);
}

void Session::SetPageLimits() {
    const PrinterGeometry g = pageGeometry();
    setView(ViewWindow{0, static_cast<double>(g.paper.width()), 0,
                       static_cast<double>(g.paper.height())});
}

void Session::SetPageWidth() {
    const PrinterGeometry g = pageGeometry();
    ViewWindow v = view_;
    v.Left = 0;
    v.Right = g.paper.width();
    // The window's height keeps the box's aspect: a paper 2100 units wide in an 800 × 600 box
    // gives h = 1575, centred on the current vertical centre.
    const double h = g.paper.width() * static_cast<double>(paintBox_.height()) / paintBox_.width();
    v.Top = (view_.Top + view_.Bottom) / 2 - h / 2;
    v.Bottom = v.Top + h;
    setView(v);
}

void Session::SetZoomPercent(double p) {
    if (!(p > 0) || !std::isfinite(p))
        p = 100;
    const PrinterGeometry g = pageGeometry();
    const double W = g.paper.width();
    const double H = g.paper.height();
    // The window's width in printer units is the box's width in millimetres converted at the
    // printer's resolution and divided by the zoom: at 100 % an 800-pixel box on a 96 dpi screen
    // is 211.7 mm, so the window spans 211.7 mm of paper.
    const double w = pxPerMm(g.dpiX) * (100.0 / p) * (paintBox_.width() * 25.4 / screenDpi_);
    const double h = w * paintBox_.height() / paintBox_.width();
    ViewWindow v;
    const double cx = (view_.Left + view_.Right) / 2;
    const double cy = (view_.Top + view_.Bottom) / 2;
    v.Left = cx - w / 2;
    v.Right = v.Left + w;
    v.Top = cy - h / 2;
    v.Bottom = v.Top + h;
    // A window wider or taller than the paper centres the paper on that axis instead of keeping
    // the current centre.
    if (w >= W) {
        v.Left = -(w - W) / 2;
        v.Right = (w + W) / 2;
    }
    if (h >= H) {
        v.Top = -(h - H) / 2;
        v.Bottom = (h + H) / 2;
    }
    setView(v);
}

void Session::SetAllPageExtents() {
    SetAllPageExtents(pageObjectExtents(doc_, currentPage_, pageGeometry()));
}

void Session::SetAllPageExtents(const std::optional<QRect>& objects) {
    const PrinterGeometry g = pageGeometry();
    double l = 0, t = 0, r = g.paper.width(), b = g.paper.height();
    // The paper's rectangle is widened to the objects, which may lie before the corner: objects at
    // left −50, width 300 on a 2100-wide paper give l = −50, r = 2100.
    if (objects && !objects->isNull()) {
        l = std::min<double>(l, objects->left());
        t = std::min<double>(t, objects->top());
        r = std::max(r, static_cast<double>(objects->left()) + objects->width());
        b = std::max(b, static_cast<double>(objects->top()) + objects->height());
    }
    setView(ViewWindow{l, r, t, b});
}

// The inverse of SetZoomPercent, taking the smaller of the two axes; a window of no size on both
// axes gives 0.
double Session::zoomPercent() const {
    const PrinterGeometry g = pageGeometry();
    const double boxMmW = paintBox_.width() * 25.4 / screenDpi_;
    const double boxMmH = paintBox_.height() * 25.4 / screenDpi_;
    double value = 0;
    bool have = false;
    if (view_.Right - view_.Left != 0) {
        value = pxPerMm(g.dpiX) * boxMmW / (view_.Right - view_.Left);
        have = true;
    }
    if (view_.Bottom - view_.Top != 0) {
        const double py = pxPerMm(g.dpiY) * boxMmH / (view_.Bottom - view_.Top);
        value = have ? std::min(value, py) : py;
        have = true;
    }
    return 100.0 * value;
}

QString Session::zoomText() const {
    return QString::number(roundEven(zoomPercent())) + QLatin1Char('%');
}

std::optional<double> Session::parseZoomText(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    // "150 %" is chopped to "150 " and trimmed again before parsing; 5 becomes 20, 900 becomes
    // 750.
    auto v = parseCellNumber(t.trimmed());
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return std::clamp(*v, 20.0, 750.0);
}

bool Session::pageFits() const {
    const PrinterGeometry g = pageGeometry();
    // True when the paper's corners, mapped through scr_, fall inside the paint box.
    return !(scr_.X(0) < 0 || scr_.Y(0) < 0 || scr_.X(g.paper.width()) > paintBox_.width() ||
             scr_.Y(g.paper.height()) > paintBox_.height());
}

QPoint Session::scrollPositions() const {
    const PrinterGeometry g = pageGeometry();
    const double W = g.paper.width();
    const double H = g.paper.height();
    // The window centre's offset from the paper centre in percent of the paper: W = 2100 and a
    // centre at 1260 give 100/2100 × 210 = 10.
    const int x = roundEven(100.0 / W * ((view_.Left + view_.Right) / 2 - W / 2));
    const int y = roundEven(100.0 / H * ((view_.Top + view_.Bottom) / 2 - H / 2));
    return QPoint(std::clamp(x, -50, 50), std::clamp(y, -50, 50));
}

void Session::scrollTo(Qt::Orientation o, int position) {
    const PrinterGeometry g = pageGeometry();
    ViewWindow v = view_;
    position = std::clamp(position, -50, 50);
    if (o == Qt::Horizontal) {
        const double W = g.paper.width();
        const double w = v.Right - v.Left;
        // The inverse of scrollPositions: position 10 on W = 2100 gives a centre of 210 + 1050 =
        // 1260, and the window keeps its width.
        const double c = position * W / 100.0 + W / 2;
        v.Left = c - w / 2;
        v.Right = v.Left + w;
    } else {
        const double H = g.paper.height();
        const double h = v.Bottom - v.Top;
        const double c = position * H / 100.0 + H / 2;
        v.Top = c - h / 2;
        v.Bottom = v.Top + h;
    }
    setView(v);
}

void Session::setRunMode(bool on) {
    if (runMode_ == on)
        return;
    runMode_ = on;
    // Run mode is reported as a view change and does not touch the document.
    notify(ChangeView);
}

} // namespace corvix
