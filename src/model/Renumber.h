#pragma once
// Keeping indices right when pages, plots or data sets are removed, inserted or reordered.
// The document refers to its pages and plots by position in several places: the series
// references of the data sets (page, plot), the ties of text boxes and shapes to a plot of
// their page, and each page's cursor plot; the selection refers to the shown page's objects
// and to a data set. Every one of them follows a list change here, through one table of rules
// (Renumber.cpp), so that the commands that change those lists need not know them.
#include "base/TPlotRef.h"
#include "model/Document.h"
#include "model/Selection.h"
#include <optional>

namespace corvix {

// One change of an ordered list.
struct ListChange {
    enum class Op { Remove, Insert, Move };
    Op op = Op::Remove;
    int index = 0; // Remove, Insert: the first index concerned; Move: the old index
    int count = 1; // Remove, Insert: how many elements
    int to = 0;    // Move: the new index

    static ListChange removed(int index, int count = 1) { return {Op::Remove, index, count, 0}; }
    // The list cut to `size` elements: every index from `size` on is gone.
    static ListChange truncated(int size);
    static ListChange inserted(int index, int count = 1) { return {Op::Insert, index, count, 0}; }
    static ListChange moved(int from, int to) { return {Op::Move, from, 1, to}; }

    // Where the element at index `i` before the change stands after it; nothing when it was
    // removed. A negative index (none) stays as it is.
    std::optional<int> map(int i) const;
    // The same, with -1 for a removed element.
    int mapOrNone(int i) const { return map(i).value_or(-1); }
};

// Which list changed.
enum class RenumberedList {
    Pages,    // the document's pages
    Plots,    // the plots of one page
    DataSets, // the document's plot data sets
};

struct Renumbering {
    RenumberedList list = RenumberedList::Pages;
    int page = -1; // Plots: the page whose plot list changed
    ListChange change;
};

// Every reference the document holds to elements of the changed list follows the change: a
// series reference to a removed page or plot is dropped, a text box or shape tied to a
// removed plot is untied with its position made absolute (so it stays where it was on the
// page), a cursor plot that was removed becomes none. Call it while the list is still as it
// was before the change (a removed plot's position is needed); the list itself is left alone.
void renumberReferences(Document& doc, const Renumbering& r);

// The selection of the shown page `shownPage` (its index before the change): page objects
// that were removed are selected no more, the others follow their list; when the shown page
// itself is removed, no page object stays selected. A removed data set takes its series
// selection with it.
void renumberSelection(Selection& sel, int shownPage, const Renumbering& r);

// A single (page, plot) reference held outside the document (the object clipboard's source):
// (-1, -1) when its page goes, plot -1 when its plot goes.
void renumberPlotRef(TPlotRef& ref, const Renumbering& r);

// The list changes themselves, each with renumberReferences: what the commands that remove,
// insert or reorder pages and plots call. Out-of-range indices change nothing, and the
// only page of a document is never removed.
void removePage(Document& doc, int page);
void insertPage(Document& doc, int at, const TPlotPage& page);
void movePage(Document& doc, int from, int to);
void removePlot(Document& doc, int page, int plot);
void insertPlot(Document& doc, int page, int at, const TPlotBox& plot);
void movePlot(Document& doc, int page, int from, int to);

} // namespace corvix
