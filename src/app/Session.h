#pragma once
// The running program's state: the document, the selection, the view window with the
// screen mapping, and the undo stack. Every command goes through edit().
#include "base/TDrawProps.h"
#include "model/Document.h"
#include "model/Selection.h"
#include "model/Undo.h"
#include "ports/Ports.h"
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <functional>

namespace corvix {

enum ChangeFlag : unsigned {
    ChangeContent = 1u << 0,   // page objects or data sets
    ChangePages = 1u << 1,     // pages added, removed, renamed or reordered
    ChangeData = 1u << 2,      // plot data sets
    ChangeSelection = 1u << 3, // selection only
    ChangeView = 1u << 4,      // view window, zoom, current page
    ChangeSettings = 1u << 5,  // document settings (pens, fonts, grid, snap)
    ChangeFile = 1u << 6,      // file name or modified state
    ChangeUndo = 1u << 7,      // undo stack only: nothing drawn changed
    ChangeAll = 0xFFFFu,
};

class Session : public QObject {
    Q_OBJECT
  public:
    explicit Session(PrinterPort& printer, QObject* parent = nullptr);

    const Document& doc() const { return doc_; }
    PrinterPort& printer() { return printer_; }
    const PrinterPort& printer() const { return printer_; }

    // Runs a change of the document: takes the undo snapshot of the content first (when the
    // change touches content), marks the document modified, re-lays out the plots of the
    // current page when data changed, lays out every page (relayout) and tells the views.
    void edit(unsigned flags, const std::function<void(Document&)>& fn, bool undoable = true);
    // The document's name and modified state (Save, Save As, the batch).
    void setFileState(const QString& fileName, bool modified);
    // Takes an undo snapshot of the content without changing anything (a command that
    // snapshots before it knows whether it will change the document), and tells the views
    // so that Undo is offered.
    void takeSnapshot();
    // The layout step of every page (axis title places, default-font copies, legends),
    // measured for the current printer. Idempotent; no snapshot, not a modification.
    void relayout();
    // Replaces the document wholesale (New, Open): empty undo stack, selection cleared.
    void replaceDocument(Document d);
    bool canUndo() const { return !undo_.isEmpty(); }
    int undoDepth() const { return undo_.depth(); }
    void undo();
    quint64 revision() const { return revision_; }

    int currentPage() const { return currentPage_; }
    const TPlotPage& page() const { return doc_.pages().at(currentPage_); }
    void setCurrentPage(int index);
    // The page tabs: the view window is kept in the page being left (not a change of the
    // document), the selection cleared, and the page entered shows its own kept view, or
    // the whole page when it has none.
    void changePage(int index);
    // The printer's geometry at the orientation of the current page, of page `page`.
    PrinterGeometry pageGeometry() const;
    PrinterGeometry pageGeometry(int page) const;

    const Selection& selection() const { return selection_; }
    void setSelection(const Selection& s);

    // The view: page device units -> paint-box pixels.
    const TDrawProps& scrDrawProps() const { return scr_; }
    const ViewWindow& view() const { return view_; }
    void setViewport(QSize paintBox, double screenDpi);
    QSize viewport() const { return paintBox_; }
    double screenDpi() const { return screenDpi_; }
    void SetScrDrawPropsScale();
    void SetPageLimits();
    void SetPageWidth();
    void SetZoomPercent(double percent);
    // Zoom Extents: the whole page widened to take in every object of the current page, as
    // the layout places them (not where the last paint left them, which may be in another
    // view's pixels).
    void SetAllPageExtents();
    // The whole page widened to take in `objects` (page device units); just the page without.
    void SetAllPageExtents(const std::optional<QRect>& objects);
    // The zoom the view window shows, in percent (not rounded).
    double zoomPercent() const;
    QString zoomText() const; // "87%"
    // Reads a typed zoom ("150", "150%"); nothing when not a number. Clamped to 20 … 750.
    static std::optional<double> parseZoomText(const QString& text);
    bool pageFits() const;
    QPoint scrollPositions() const; // -50 … 50 each
    void scrollTo(Qt::Orientation o, int position);
    void setView(const ViewWindow& v); // sets the window and the mapping

    bool runMode() const { return runMode_; }
    void setRunMode(bool on);

  signals:
    void changed(unsigned flags);

  private:
    void notify(unsigned flags);
    void addSnapshot();
    PrinterPort& printer_;
    Document doc_;
    UndoStacks undo_;
    quint64 revision_ = 0;
    int currentPage_ = 0;
    Selection selection_;
    TDrawProps scr_;
    ViewWindow view_;
    QSize paintBox_{800, 600};
    double screenDpi_ = 96.0;
    bool runMode_ = false;
};

} // namespace corvix
