/*
 * Paints the current page through a cache. paintEvent calls ensureCache, draws the cached image
 * and then draws the selection marks over it. ensureCache builds a key from the session revision,
 * widget size, device pixel ratio, view switches and screen scale and offsets. Only when that key
 * changes does it repaint the image: background, page through PageRenderer, then overlay. It also
 * keeps the rectangles the renderer returns, which drawMarks uses to outline the selection.
 * snapshot goes the same way into a copy.
 */
#include "ui/main/PageView.h"

#include "app/Session.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "plot/PageViewPainter.h"
#include "plot/PainterCanvas.h"
#include <QPainter>
#include <QResizeEvent>

namespace corvix {

PageView::PageView(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    // The cache covers the whole widget, so Qt does not need to clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(40, 40);
}

void PageView::setSwitches(const ViewSwitches& s) {
    // Equal switches cause no repaint. Otherwise update only schedules a paint, whose changed key
    // then re-renders the page.
    if (s == switches_)
        return;
    switches_ = s;
    update();
}

PageView::CacheKey PageView::currentKey() const {
    const TDrawProps& scr = session_.scrDrawProps();
    return CacheKey{session_.revision(), size(),      devicePixelRatioF(), switches_,
                    scr.XScale,          scr.XOffset, scr.YScale,          scr.YOffset};
}

void PageView::ensureCache() {
    const CacheKey key = currentKey();
    // The null test makes the first paint render even if the key happened to match.
    if (key == cacheKey_ && !cache_.isNull())
        return;
    cacheKey_ = key;
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels: an 800×600 widget at ratio 1.5 gets a 1200×900 image.
    // Setting the ratio on it lets the painting below use logical coordinates.
    cache_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_RGB32);
    cache_.setDevicePixelRatio(dpr);
    cache_.fill(palette().color(QPalette::Window));

    const PrinterGeometry g = session_.pageGeometry();
    PageViewSetup s;
    s.scr = session_.scrDrawProps();
    s.paintBox = size();
    s.paper = g.paper;
    s.printable = QRect(QPoint(g.offsetX, g.offsetY), g.printable);
    s.pxPerMmX = pxPerMm(g.dpiX);
    s.pxPerMmY = pxPerMm(g.dpiY);
    s.precision = session_.doc().settings.Precision;
    s.showPrintableArea = switches_.printableArea;
    s.showGrid = switches_.pageGrid;
    s.showRulers = switches_.ruler;
    s.runMode = session_.runMode();
    // This is 8 points at the widget's logical DPI (10.67 px at 96 dpi before rounding), passed as
    // a negative number.
    s.uiFontHeight = -roundEven(8.0 * logicalDpiY() / 72.0);

    QPainter painter(&cache_);
    PainterCanvas canvas(painter);
    PageViewPainter::paintBackground(canvas, s);
    const OutputContext ctx = OutputContext::screen(s.scr, g.dpiX, g.dpiY);
    const Selection& sel = session_.selection();
    RenderSelection shown;
    shown.SelPlot = sel.SelPlot;
    shown.SelPlotData = sel.SelPlotData;
    shown.SelSeries = sel.SelSeries;
    shown.SelShape = sel.SelShape;
    shown.SelImage = sel.SelImage;
    // rendered_ changes only here, so the marks always use the rectangles of the page as it was
    // last rendered.
    rendered_ =
        PageRenderer::render(session_.doc(), session_.currentPage(), ctx, canvas, shown, g.paper);
    PageViewPainter::paintOverlay(canvas, s);
    canvas.flush();
    ++renderCount_;
}

void PageView::drawMarks(QPainter& p) {
    // Focus marks of the selected objects, over the cached page.
    const Selection& sel = session_.selection();
    PainterCanvas c(p);
    // Indices outside the list and null rectangles are skipped, so a stale or empty selection
    // draws nothing.
    auto mark = [&c](const QList<QRect>& rects, int i) {
        if (i >= 0 && i < rects.size() && !rects[i].isNull())
            c.focusRect(rects[i]);
    };
    if (sel.textKind == SelTextKind::Page)
        mark(rendered_.texts, sel.SelText);
    mark(rendered_.shapes, sel.SelShape);
    mark(rendered_.images, sel.SelImage);
    const auto& plots = session_.page().Plots;
    // A plot is marked only when it is visible, and its index is checked against the page's plots
    // before that list is read.
    if (sel.SelPlot >= 0 && sel.SelPlot < plots.size() && plots[sel.SelPlot].Visible)
        mark(rendered_.plots, sel.SelPlot);
    mark(rendered_.legends, sel.SelLegend);
    c.flush();
}

void PageView::paintEvent(QPaintEvent*) {
    ensureCache();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), cache_);
    drawMarks(p);
}

void PageView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit resized();
}

QImage PageView::snapshot() {
    ensureCache();
    // The marks are drawn on a copy so they never end up in the cache.
    QImage img = cache_.copy();
    QPainter p(&img);
    drawMarks(p);
    return img;
}

} // namespace corvix
