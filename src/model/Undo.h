#pragma once
// Undo snapshots of the main window: the pages and the plot data sets as they were before a
// command changed them, newest first, ten deep. A snapshot is a copy of values: pages and
// data sets share their unchanged parts (cells above all) with the document through Qt's
// implicit sharing, so ten snapshots of a large document cost little more than one.
// Settings, the file name, the view and the selection are not part of a snapshot.
#include "data/TPlotData.h"
#include "model/TPlotPage.h"
#include <QList>

namespace corvix {

constexpr int kUndoDepth = 10;

struct TUndoPlotPages {
    QList<TPlotPage> Pages;
    void Store(const QList<TPlotPage>& pages) { Pages = pages; }
    void Restore(QList<TPlotPage>& pages) const { pages = Pages; }
};

struct TUndoPlotDatas {
    QList<TPlotData> PlotDatas;
    void Store(const QList<TPlotData>& sets) { PlotDatas = sets; }
    void Restore(QList<TPlotData>& sets) const { sets = PlotDatas; }
};

// The two stacks, always of the same depth.
class UndoStacks {
  public:
    // AddUndoPlotPages: drops the oldest beyond the depth, then stores pages and data sets.
    void add(const QList<TPlotPage>& pages, const QList<TPlotData>& sets) {
        while (UndoPages.size() >= kUndoDepth) {
            UndoPages.removeLast();
            UndoDatas.removeLast();
        }
        UndoPages.prepend(TUndoPlotPages{});
        UndoPages.first().Store(pages);
        UndoDatas.prepend(TUndoPlotDatas{});
        UndoDatas.first().Store(sets);
    }
    // Restores the newest snapshot and drops it; false when there is none.
    bool restore(QList<TPlotPage>& pages, QList<TPlotData>& sets) {
        if (UndoPages.isEmpty())
            return false;
        UndoPages.takeFirst().Restore(pages);
        UndoDatas.takeFirst().Restore(sets);
        return true;
    }
    void clear() {
        UndoPages.clear();
        UndoDatas.clear();
    }
    bool isEmpty() const { return UndoPages.isEmpty(); }
    int depth() const { return static_cast<int>(UndoPages.size()); }

    QList<TUndoPlotPages> UndoPages; // newest first
    QList<TUndoPlotDatas> UndoDatas;
};

} // namespace corvix
