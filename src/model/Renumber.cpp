#include "model/Renumber.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace corvix {

ListChange ListChange::truncated(int size) {
    return removed(std::max(size, 0), INT_MAX);
}

std::optional<int> ListChange::map(int i) const {
    if (i < 0)
        return i;
    switch (op) {
    case Op::Remove:
        if (i < index)
            return i;
        if (i - index < count)
            return std::nullopt;
        return i - count;
    case Op::Insert:
        return i >= index ? i + count : i;
    case Op::Move:
        if (i == index)
            return to;
        if (index < to && i > index && i <= to)
            return i - 1;
        if (to < index && i >= to && i < index)
            return i + 1;
        return i;
    }
    return i;
}

namespace {

// A series reference after the change; nothing when it named a removed page or plot.
std::optional<TPlotRef> mappedRef(const TPlotRef& ref, const Renumbering& r) {
    switch (r.list) {
    case RenumberedList::Pages: {
        const std::optional<int> page = r.change.map(ref.Page);
        if (!page)
            return std::nullopt;
        return TPlotRef(*page, ref.Plot);
    }
    case RenumberedList::Plots: {
        if (ref.Page != r.page)
            return ref;
        const std::optional<int> plot = r.change.map(ref.Plot);
        if (!plot)
            return std::nullopt;
        return TPlotRef(ref.Page, *plot);
    }
    case RenumberedList::DataSets:
        return ref;
    }
    return ref;
}

bool refsChange(const QList<TPlotRef>& refs, const Renumbering& r) {
    for (const TPlotRef& ref : refs)
        if (mappedRef(ref, r) != std::optional<TPlotRef>(ref))
            return true;
    return false;
}

// Rule: the series references of every data set (page and plot lists).
void seriesReferences(Document& doc, const Renumbering& r) {
    // Looked at through a const view first: writing through the lists would detach them
    // from the undo snapshots even where nothing changes.
    const QList<TPlotData>& sets = std::as_const(doc).plotDatas();
    for (int s = 0; s < sets.size(); ++s) {
        for (int c = 0; c < sets.at(s).Columns.size(); ++c) {
            if (!refsChange(sets.at(s).Columns.at(c).Plots, r))
                continue;
            QList<TPlotRef> kept;
            for (const TPlotRef& ref : std::as_const(sets.at(s).Columns.at(c).Plots))
                if (const std::optional<TPlotRef> m = mappedRef(ref, r))
                    kept.append(*m);
            doc.plotDatas()[s].Columns[c].Plots = std::move(kept);
        }
    }
}

// Rule: the ties of a page's text boxes or shapes to its plots (plot list). An object tied to
// a removed plot is untied and keeps its place on the page.
template <typename T>
void plotTies(QList<T> TPlotPage::*list, Document& doc, const Renumbering& r) {
    if (r.page < 0 || r.page >= doc.pages().size())
        return;
    const TPlotPage& page = std::as_const(doc).pages().at(r.page);
    const QList<T>& objects = page.*list;
    for (int i = 0; i < objects.size(); ++i) {
        const int plot = objects.at(i).Plot;
        const std::optional<int> m = r.change.map(plot);
        if (m == std::optional<int>(plot))
            continue;
        T& o = (doc.pages()[r.page].*list)[i];
        if (!m && plot < page.Plots.size()) {
            const QPointF origin = page.Plots.at(plot).origin();
            o.XOrig += origin.x();
            o.YOrig += origin.y();
        }
        o.Plot = m.value_or(-1);
    }
}

void textTies(Document& doc, const Renumbering& r) {
    plotTies(&TPlotPage::Texts, doc, r);
}
void shapeTies(Document& doc, const Renumbering& r) {
    plotTies(&TPlotPage::Shapes, doc, r);
}

// Rule: the page's cursor plot (plot list); none when it was removed.
void cursorPlot(Document& doc, const Renumbering& r) {
    if (r.page < 0 || r.page >= doc.pages().size())
        return;
    const int cursor = std::as_const(doc).pages().at(r.page).CursorPlot;
    const int m = r.change.mapOrNone(cursor);
    if (m != cursor)
        doc.pages()[r.page].CursorPlot = m;
}

struct ReferenceRule {
    RenumberedList list;
    void (*apply)(Document&, const Renumbering&);
};

// What follows which list. Ties and cursor plots belong to one page, so a change of the page
// list leaves them as they are; nothing in the document refers to a data set by position.
constexpr ReferenceRule kReferenceRules[] = {
    {RenumberedList::Pages, seriesReferences}, {RenumberedList::Plots, seriesReferences},
    {RenumberedList::Plots, textTies},         {RenumberedList::Plots, shapeTies},
    {RenumberedList::Plots, cursorPlot},
};

// Rule: the shown page's plot, legend and axis title selections (its plot list).
void selectedPlotParts(Selection& sel, int shownPage, const Renumbering& r) {
    if (r.page != shownPage)
        return;
    sel.SelPlot = r.change.mapOrNone(sel.SelPlot);
    sel.SelLegend = r.change.mapOrNone(sel.SelLegend);
    if (sel.textKind == SelTextKind::XTitle || sel.textKind == SelTextKind::YTitle) {
        sel.SelText = r.change.mapOrNone(sel.SelText);
        if (sel.SelText < 0)
            sel.textKind = SelTextKind::None;
    }
}

// Rule: the page objects of a removed shown page (page list).
void selectedPage(Selection& sel, int shownPage, const Renumbering& r) {
    if (!r.change.map(shownPage))
        sel.clearPageObjects();
}

// Rule: the data set and its series (data-set list).
void selectedDataSet(Selection& sel, int, const Renumbering& r) {
    const std::optional<int> m = r.change.map(sel.SelPlotData);
    if (m) {
        sel.SelPlotData = *m;
    } else {
        sel.SelPlotData = -1;
        sel.SelSeries = -1;
    }
}

struct SelectionRule {
    RenumberedList list;
    void (*apply)(Selection&, int, const Renumbering&);
};

constexpr SelectionRule kSelectionRules[] = {
    {RenumberedList::Plots, selectedPlotParts},
    {RenumberedList::Pages, selectedPage},
    {RenumberedList::DataSets, selectedDataSet},
};

bool validMove(int from, int to, qsizetype size) {
    return from >= 0 && from < size && to >= 0 && to < size && from != to;
}

} // namespace

void renumberReferences(Document& doc, const Renumbering& r) {
    for (const ReferenceRule& rule : kReferenceRules)
        if (rule.list == r.list)
            rule.apply(doc, r);
}

void renumberSelection(Selection& sel, int shownPage, const Renumbering& r) {
    for (const SelectionRule& rule : kSelectionRules)
        if (rule.list == r.list)
            rule.apply(sel, shownPage, r);
}

void renumberPlotRef(TPlotRef& ref, const Renumbering& r) {
    if (r.list == RenumberedList::Pages) {
        const std::optional<int> page = r.change.map(ref.Page);
        ref = page ? TPlotRef(*page, ref.Plot) : TPlotRef(-1, -1);
    } else if (r.list == RenumberedList::Plots && ref.Page == r.page) {
        ref.Plot = r.change.mapOrNone(ref.Plot);
    }
}

void removePage(Document& doc, int page) {
    // A document always has a page.
    if (page < 0 || page >= doc.pages().size() || doc.pages().size() == 1)
        return;
    renumberReferences(doc, {RenumberedList::Pages, -1, ListChange::removed(page)});
    doc.pages().removeAt(page);
}

void insertPage(Document& doc, int at, const TPlotPage& page) {
    if (at < 0 || at > doc.pages().size())
        return;
    renumberReferences(doc, {RenumberedList::Pages, -1, ListChange::inserted(at)});
    doc.pages().insert(at, page);
}

void movePage(Document& doc, int from, int to) {
    if (!validMove(from, to, doc.pages().size()))
        return;
    renumberReferences(doc, {RenumberedList::Pages, -1, ListChange::moved(from, to)});
    doc.pages().move(from, to);
}

void removePlot(Document& doc, int page, int plot) {
    if (page < 0 || page >= doc.pages().size() || plot < 0 ||
        plot >= doc.pages().at(page).Plots.size())
        return;
    renumberReferences(doc, {RenumberedList::Plots, page, ListChange::removed(plot)});
    doc.pages()[page].Plots.removeAt(plot);
}

void insertPlot(Document& doc, int page, int at, const TPlotBox& plot) {
    if (page < 0 || page >= doc.pages().size() || at < 0 || at > doc.pages().at(page).Plots.size())
        return;
    renumberReferences(doc, {RenumberedList::Plots, page, ListChange::inserted(at)});
    doc.pages()[page].Plots.insert(at, plot);
}

void movePlot(Document& doc, int page, int from, int to) {
    if (page < 0 || page >= doc.pages().size() ||
        !validMove(from, to, doc.pages().at(page).Plots.size()))
        return;
    renumberReferences(doc, {RenumberedList::Plots, page, ListChange::moved(from, to)});
    doc.pages()[page].Plots.move(from, to);
}

} // namespace corvix
