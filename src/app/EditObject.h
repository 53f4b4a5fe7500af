#pragma once
// One way to insert and to edit an object of the page: its dialog runs on a value and gives
// the edited value back (EditHook); the document changes in one Session::edit, so one Undo
// takes it back; the object ends up selected alone. Texts, shapes and pictures go through it.
#include "app/EditHook.h"
#include "app/Session.h"
#include "model/PageObjectRef.h"
#include "model/Snap.h"
#include <QPointF>
#include <optional>

namespace corvix {

// How one kind of object lives on a page: its list, its kind of reference, and what tidies the
// page after the list changed (laying out text boxes, mending stale plot ties), if anything.
template <typename T> struct PageObjectList {
    QList<T> TPlotPage::*list;
    PageObjectKind kind;
    void (*settle)(Document& doc, int page) = nullptr;
};

// The centre of the view window in page millimetres, as a new object of `kind` is placed
// there (placeMm: the page grid when the kind snaps, whole millimetres otherwise).
QPointF viewCentreMm(const Session& session, SnapKind kind);

// Places a new text or shape at the centre of the view and ties it to a plot when the page
// has plots (the selected plot, plot 0 when none is), its origin made relative to that
// plot's.
template <typename T> void placeTiedToPlot(const Session& session, T& object, SnapKind kind) {
    const QPointF centre = viewCentreMm(session, kind);
    object.XOrig = centre.x();
    object.YOrig = centre.y();
    const TPlotPage& page = session.page();
    if (page.Plots.isEmpty())
        return;
    const int sel = session.selection().SelPlot;
    object.Plot = sel >= 0 && sel < page.Plots.size() ? sel : 0;
    const QPointF o = page.Plots.at(object.Plot).origin();
    object.XOrig -= o.x();
    object.YOrig -= o.y();
}

// Runs `change` on the current page's list of `kind` as one undoable step, settles the page
// and selects alone the object whose index `change` returns. Returns that index.
template <typename T, typename Change>
int changePageObjects(Session& session, const PageObjectList<T>& kind, const Change& change) {
    const int page = session.currentPage();
    int index = -1;
    session.edit(ChangeContent, [&](Document& d) {
        index = change(d.pages()[page].*kind.list);
        if (kind.settle)
            kind.settle(d, page);
    });
    Selection s = session.selection();
    s.selectOnly(PageObjectRef{kind.kind, index});
    session.setSelection(s);
    return index;
}

// Appends a copy of `object` to the current page's list as one undoable step, settles the
// page and selects the new object alone. Returns its index.
template <typename T>
int appendPageObject(Session& session, const PageObjectList<T>& kind, const T& object) {
    return changePageObjects(session, kind, [&](QList<T>& objects) {
        objects.append(object);
        return static_cast<int>(objects.size()) - 1;
    });
}

// Insert: the dialog on `placed` (the new object where it will go); on OK the result is
// appended with appendPageObject unless `accept` refuses it. Returns whether it was added.
template <typename T>
bool insertPageObject(Session& session, const PageObjectList<T>& kind, const T& placed,
                      const EditHook<T>& dialog, bool (*accept)(const T&) = nullptr) {
    const std::optional<T> edited = dialog(placed);
    if (!edited || (accept && !accept(*edited)))
        return false;
    appendPageObject(session, kind, *edited);
    return true;
}

// Edit: the dialog on a copy of object `index` of the current page; on OK the result
// replaces it as one undoable step, the page is settled and the object selected alone.
// Returns whether it was replaced (an index the page does not have opens nothing).
template <typename T>
bool editPageObject(Session& session, const PageObjectList<T>& kind, int index,
                    const EditHook<T>& dialog) {
    const QList<T>& objects = session.page().*kind.list;
    if (index < 0 || index >= objects.size())
        return false;
    const T current = objects.at(index);
    const std::optional<T> edited = dialog(current);
    if (!edited)
        return false;
    changePageObjects(session, kind, [&](QList<T>& objects) {
        objects[index] = *edited;
        return index;
    });
    return true;
}

} // namespace corvix
