// Renumbering when pages, plots or data sets are removed, inserted or reordered: one document
// with references of every kind, one row a change, and what each reference becomes.
#include "model/Renumber.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Page "P1" (index 1) has three plots A, B, C with origins (10, 100), (20, 100), (30, 100);
// texts tied to the page, A, B and C; shapes tied to C and the page; cursor plot B. Pages P0
// and P2 have one plot each; P0's text is tied to its plot. One data set's column shows
// (0,0), (1,0), (1,1), (1,2), (2,0).
Document fixture() {
    Document d;
    for (int p = 0; p < 3; ++p) {
        TPlotPage page(QStringLiteral("P%1").arg(p));
        const int plots = p == 1 ? 3 : 1;
        for (int k = 0; k < plots; ++k) {
            TPlotBox plot;
            plot.Name = QString(QChar('A' + k));
            plot.setOrigin(10.0 * (k + 1), 100.0);
            page.Plots.append(plot);
        }
        page.CursorPlot = p == 1 ? 1 : 0;
        d.pages().append(page);
    }
    for (int tie : {-1, 0, 1, 2}) {
        TTextBox t;
        t.Plot = tie;
        t.XOrig = 1;
        t.YOrig = 2;
        d.pages()[1].Texts.append(t);
    }
    for (int tie : {2, -1}) {
        TGShape s;
        s.Plot = tie;
        s.XOrig = 3;
        s.YOrig = 4;
        d.pages()[1].Shapes.append(s);
    }
    TTextBox t0;
    t0.Plot = 0;
    d.pages()[0].Texts.append(t0);
    TPlotData set;
    set.Columns.append(TDataArray());
    set.Columns[0].Plots = {TPlotRef(0, 0), TPlotRef(1, 0), TPlotRef(1, 1), TPlotRef(1, 2),
                            TPlotRef(2, 0)};
    d.plotDatas().append(set);
    d.plotDatas().append(TPlotData());
    return d;
}

// Shown page P1: plot C, B's legend and A's x title selected (the fields are independent),
// with the second data set and its first series from the tree.
Selection selection() {
    Selection s;
    s.SelPlot = 2;
    s.SelLegend = 1;
    s.textKind = SelTextKind::XTitle;
    s.SelText = 0;
    s.SelPlotData = 1;
    s.SelSeries = 0;
    return s;
}

QList<int> textTies(const TPlotPage& p) {
    QList<int> out;
    for (const TTextBox& t : p.Texts)
        out.append(t.Plot);
    return out;
}

QList<int> shapeTies(const TPlotPage& p) {
    QList<int> out;
    for (const TGShape& s : p.Shapes)
        out.append(s.Plot);
    return out;
}

const TPlotPage* pageNamed(const Document& d, const QString& name) {
    for (const TPlotPage& p : d.pages())
        if (p.Name == name)
            return &p;
    return nullptr;
}

// Makes the change `r` describes with the list operations (an inserted page or plot is new).
void apply(Document& d, const Renumbering& r) {
    const ListChange& c = r.change;
    const bool plots = r.list == RenumberedList::Plots;
    switch (c.op) {
    case ListChange::Op::Remove:
        plots ? removePlot(d, r.page, c.index) : removePage(d, c.index);
        break;
    case ListChange::Op::Insert:
        plots ? insertPlot(d, r.page, c.index, TPlotBox())
              : insertPage(d, c.index, TPlotPage(QStringLiteral("new")));
        break;
    case ListChange::Op::Move:
        plots ? movePlot(d, r.page, c.index, c.to) : movePage(d, c.index, c.to);
        break;
    }
}

} // namespace

TEST(Renumber, ListChangeMapsIndices) {
    struct Case {
        ListChange change;
        QList<int> before;
        QList<int> after; // -1: removed (or none before)
    };
    const Case cases[] = {
        {ListChange::removed(1), {-1, 0, 1, 2, 3}, {-1, 0, -1, 1, 2}},
        {ListChange::removed(1, 2), {0, 1, 2, 3, 4}, {0, -1, -1, 1, 2}},
        {ListChange::truncated(2), {0, 1, 2, 7, 1000000}, {0, 1, -1, -1, -1}},
        {ListChange::inserted(1), {-1, 0, 1, 2}, {-1, 0, 2, 3}},
        {ListChange::inserted(0, 3), {0, 1}, {3, 4}},
        {ListChange::moved(0, 3), {0, 1, 2, 3, 4}, {3, 0, 1, 2, 4}}, // to the back
        {ListChange::moved(3, 1), {0, 1, 2, 3, 4}, {0, 2, 3, 1, 4}}, // to the front
        {ListChange::moved(2, 2), {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        QList<int> after;
        for (int i : c.before)
            after.append(c.change.mapOrNone(i));
        EXPECT_EQ(after, c.after) << "op " << static_cast<int>(c.change.op) << " at "
                                  << c.change.index;
    }
}

TEST(Renumber, EveryReferenceFollowsThePageAndPlotLists) {
    struct Expect {
        QList<TPlotRef> refs;
        QList<int> textTies; // of page P1 (by name, wherever it went)
        QList<int> shapeTies;
        int cursor;             // -2: P1 is gone
        int p0Tie, p0Cursor;    // page P0's text tie and cursor plot (-2: P0 is gone)
        int selPlot, selLegend; // after renumberSelection, shown page P1
        SelTextKind titleKind;  // A's x title
        int selText;
        TPlotRef clip; // a reference to P1's plot C held outside
    };
    struct Case {
        const char* what;
        Renumbering r;
        Expect e;
    };
    using R = TPlotRef;
    using N = RenumberedList;
    using L = ListChange;
    const SelTextKind X = SelTextKind::XTitle;
    const SelTextKind None = SelTextKind::None;
    // clang-format off
    const Case cases[] = {
        {"remove plot B of P1", {N::Plots, 1, L::removed(1)},
         {{R(0, 0), R(1, 0), R(1, 1), R(2, 0)}, {-1, 0, -1, 1}, {1, -1}, -1, 0, 0,
          1, -1, X, 0, R(1, 1)}},
        {"remove plot A of P1", {N::Plots, 1, L::removed(0)},
         {{R(0, 0), R(1, 0), R(1, 1), R(2, 0)}, {-1, -1, 0, 1}, {1, -1}, 0, 0, 0,
          1, 0, None, -1, R(1, 1)}},
        {"remove plot C of P1", {N::Plots, 1, L::removed(2)},
         {{R(0, 0), R(1, 0), R(1, 1), R(2, 0)}, {-1, 0, 1, -1}, {-1, -1}, 1, 0, 0,
          -1, 1, X, 0, R(1, -1)}},
        {"insert a plot first on P1", {N::Plots, 1, L::inserted(0)},
         {{R(0, 0), R(1, 1), R(1, 2), R(1, 3), R(2, 0)}, {-1, 1, 2, 3}, {3, -1}, 2, 0, 0,
          3, 2, X, 1, R(1, 3)}},
        {"append a plot to P1", {N::Plots, 1, L::inserted(3)},
         {{R(0, 0), R(1, 0), R(1, 1), R(1, 2), R(2, 0)}, {-1, 0, 1, 2}, {2, -1}, 1, 0, 0,
          2, 1, X, 0, R(1, 2)}},
        {"move plot A of P1 to the back", {N::Plots, 1, L::moved(0, 2)},
         {{R(0, 0), R(1, 2), R(1, 0), R(1, 1), R(2, 0)}, {-1, 2, 0, 1}, {1, -1}, 0, 0, 0,
          1, 0, X, 2, R(1, 1)}},
        {"move plot C of P1 to the front", {N::Plots, 1, L::moved(2, 0)},
         {{R(0, 0), R(1, 1), R(1, 2), R(1, 0), R(2, 0)}, {-1, 1, 2, 0}, {0, -1}, 2, 0, 0,
          0, 2, X, 1, R(1, 0)}},
        {"remove the plot of P0: P1 keeps its numbers", {N::Plots, 0, L::removed(0)},
         {{R(1, 0), R(1, 1), R(1, 2), R(2, 0)}, {-1, 0, 1, 2}, {2, -1}, 1, -1, -1,
          2, 1, X, 0, R(1, 2)}},
        {"remove page P0", {N::Pages, -1, L::removed(0)},
         {{R(0, 0), R(0, 1), R(0, 2), R(1, 0)}, {-1, 0, 1, 2}, {2, -1}, 1, -2, -2,
          2, 1, X, 0, R(0, 2)}},
        {"remove page P1, the shown one", {N::Pages, -1, L::removed(1)},
         {{R(0, 0), R(1, 0)}, {}, {}, -2, 0, 0,
          -1, -1, None, -1, R(-1, -1)}},
        {"insert a page before P1", {N::Pages, -1, L::inserted(1)},
         {{R(0, 0), R(2, 0), R(2, 1), R(2, 2), R(3, 0)}, {-1, 0, 1, 2}, {2, -1}, 1, 0, 0,
          2, 1, X, 0, R(2, 2)}},
        {"move page P2 to the front", {N::Pages, -1, L::moved(2, 0)},
         {{R(1, 0), R(2, 0), R(2, 1), R(2, 2), R(0, 0)}, {-1, 0, 1, 2}, {2, -1}, 1, 0, 0,
          2, 1, X, 0, R(2, 2)}},
        {"move page P0 to the back", {N::Pages, -1, L::moved(0, 2)},
         {{R(2, 0), R(0, 0), R(0, 1), R(0, 2), R(1, 0)}, {-1, 0, 1, 2}, {2, -1}, 1, 0, 0,
          2, 1, X, 0, R(0, 2)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document d = fixture();
        apply(d, c.r);
        EXPECT_EQ(d.plotDatas().at(0).Columns.at(0).Plots, c.e.refs);
        if (const TPlotPage* p1 = pageNamed(d, QStringLiteral("P1"))) {
            EXPECT_EQ(textTies(*p1), c.e.textTies);
            EXPECT_EQ(shapeTies(*p1), c.e.shapeTies);
            EXPECT_EQ(p1->CursorPlot, c.e.cursor);
        } else {
            EXPECT_EQ(c.e.cursor, -2) << "P1 is gone";
        }
        if (const TPlotPage* p0 = pageNamed(d, QStringLiteral("P0"))) {
            EXPECT_EQ(p0->Texts.at(0).Plot, c.e.p0Tie);
            EXPECT_EQ(p0->CursorPlot, c.e.p0Cursor);
        } else {
            EXPECT_EQ(c.e.p0Tie, -2) << "P0 is gone";
        }

        Selection s = selection();
        renumberSelection(s, 1, c.r);
        EXPECT_EQ(s.SelPlot, c.e.selPlot);
        EXPECT_EQ(s.SelLegend, c.e.selLegend);
        EXPECT_EQ(s.textKind, c.e.titleKind);
        EXPECT_EQ(s.SelText, c.e.selText);
        EXPECT_EQ(s.SelPlotData, 1); // the tree's data set does not follow pages or plots
        EXPECT_EQ(s.SelSeries, 0);

        TPlotRef clip(1, 2);
        renumberPlotRef(clip, c.r);
        EXPECT_EQ(clip, c.e.clip);
    }
}

TEST(Renumber, ObjectsTiedToARemovedPlotStayWhereTheyWere) {
    Document d = fixture();
    removePlot(d, 1, 1); // B at (20, 100)
    const TPlotPage& p = d.pages().at(1);
    EXPECT_EQ(p.Plots.size(), 2);
    EXPECT_EQ(p.Texts.at(2).Plot, -1);
    EXPECT_DOUBLE_EQ(p.Texts.at(2).XOrig, 21.0);
    EXPECT_DOUBLE_EQ(p.Texts.at(2).YOrig, 102.0);
    // Those tied to other plots keep their relative places.
    EXPECT_DOUBLE_EQ(p.Texts.at(3).XOrig, 1.0);
    removePlot(d, 1, 1); // C at (30, 100), now index 1
    EXPECT_EQ(d.pages().at(1).Shapes.at(0).Plot, -1);
    EXPECT_DOUBLE_EQ(d.pages().at(1).Shapes.at(0).XOrig, 33.0);
    EXPECT_DOUBLE_EQ(d.pages().at(1).Shapes.at(0).YOrig, 104.0);
}

TEST(Renumber, DataSetsAndRefusals) {
    // Removing data sets: the selected one goes with its series, later ones move down.
    struct Case {
        ListChange change;
        int selPlotData, selSeries;
    };
    const Case cases[] = {
        {ListChange::truncated(1), -1, -1}, {ListChange::truncated(2), 1, 0},
        {ListChange::removed(0), 0, 0},     {ListChange::removed(1), -1, -1},
        {ListChange::inserted(0), 2, 0},
    };
    for (const Case& c : cases) {
        Selection s = selection();
        renumberSelection(s, 1, {RenumberedList::DataSets, -1, c.change});
        EXPECT_EQ(s.SelPlotData, c.selPlotData);
        EXPECT_EQ(s.SelSeries, c.selSeries);
        EXPECT_EQ(s.SelPlot, 2); // page objects are not data sets
    }

    // Out of range, a move onto itself and the last page change nothing.
    const Document before = fixture();
    Document d = before;
    removePlot(d, 1, 3);
    removePlot(d, 5, 0);
    insertPlot(d, 1, 4, TPlotBox());
    movePlot(d, 1, 1, 1);
    movePlot(d, 1, 0, 3);
    removePage(d, -1);
    movePage(d, 0, 3);
    insertPage(d, 4, TPlotPage());
    EXPECT_EQ(d.content, before.content);
    Document one;
    one.pages().append(TPlotPage(QStringLiteral("only")));
    removePage(one, 0);
    EXPECT_EQ(one.pages().size(), 1);
}
