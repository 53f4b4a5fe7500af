/*
 * Converts between the Selection's separate index fields and one PageObjectRef. ref() reads the
 * fields in a fixed priority order, isSelected() compares a ref with the one field its kind uses,
 * and selectOnly() clears every page-object field before setting one, so afterwards ref() returns
 * that same object. SelPlotData and SelSeries are never touched here, so the tree's data set and
 * series survive every call.
 */
#include "model/Selection.h"

namespace corvix {

// A textKind other than None decides the result by itself, even when SelText is -1; the fields
// below are then not looked at.
std::optional<PageObjectRef> Selection::ref() const {
    switch (textKind) {
    case SelTextKind::Page:
        return PageObjectRef{PageObjectKind::Text, SelText};
    case SelTextKind::XTitle:
        return PageObjectRef{PageObjectKind::XTitle, SelText};
    case SelTextKind::YTitle:
        return PageObjectRef{PageObjectKind::YTitle, SelText};
    case SelTextKind::None:
        break;
    }
    // With SelShape 2 and SelPlot 0 both set, the result is Shape 2: a plot is reported only when
    // every field checked before it is negative.
    if (SelShape >= 0)
        return PageObjectRef{PageObjectKind::Shape, SelShape};
    if (SelImage >= 0)
        return PageObjectRef{PageObjectKind::Image, SelImage};
    if (SelLegend >= 0)
        return PageObjectRef{PageObjectKind::Legend, SelLegend};
    if (SelPlot >= 0)
        return PageObjectRef{PageObjectKind::Plot, SelPlot};
    return std::nullopt;
}

bool Selection::isSelected(const PageObjectRef& r) const {
    // A negative index names no object, so it never matches, even against a field that also holds
    // -1.
    if (r.index < 0)
        return false;
    switch (r.kind) {
    case PageObjectKind::Text:
        return textKind == SelTextKind::Page && SelText == r.index;
    case PageObjectKind::XTitle:
        return textKind == SelTextKind::XTitle && SelText == r.index;
    case PageObjectKind::YTitle:
        return textKind == SelTextKind::YTitle && SelText == r.index;
    case PageObjectKind::Shape:
        return SelShape == r.index;
    case PageObjectKind::Image:
        return SelImage == r.index;
    case PageObjectKind::Legend:
        return SelLegend == r.index;
    case PageObjectKind::Plot:
        return SelPlot == r.index;
    }
    return false;
}

void Selection::clearPageObjects() {
    textKind = SelTextKind::None;
    SelText = SelShape = SelImage = SelLegend = SelPlot = -1;
}

void Selection::selectOnly(const PageObjectRef& r) {
    clearPageObjects();
    // Clearing comes first, so a negative index leaves nothing selected instead of keeping the
    // previous object.
    if (r.index < 0)
        return;
    switch (r.kind) {
    case PageObjectKind::Text:
        textKind = SelTextKind::Page;
        SelText = r.index;
        break;
    case PageObjectKind::XTitle:
        textKind = SelTextKind::XTitle;
        SelText = r.index;
        break;
    case PageObjectKind::YTitle:
        textKind = SelTextKind::YTitle;
        SelText = r.index;
        break;
    case PageObjectKind::Shape:
        SelShape = r.index;
        break;
    case PageObjectKind::Image:
        SelImage = r.index;
        break;
    case PageObjectKind::Legend:
        SelLegend = r.index;
        break;
    case PageObjectKind::Plot:
        SelPlot = r.index;
        break;
    }
}

} // namespace corvix
