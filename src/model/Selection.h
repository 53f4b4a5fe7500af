#pragma once
// The page view's selection: at most one object of the current page (in practice; the
// fields are independent), and the data set and series chosen in the tree.
#include "model/PageObjectRef.h"
#include <optional>

namespace corvix {

enum class SelTextKind { None, Page, XTitle, YTitle };

struct Selection {
    SelTextKind textKind = SelTextKind::None;
    int SelText = -1; // index of the page's text box, or of the plot whose title is selected
    int SelShape = -1;
    int SelImage = -1;
    int SelLegend = -1;
    int SelPlot = -1;
    int SelPlotData = -1;
    int SelSeries = -1;

    bool empty() const {
        return textKind == SelTextKind::None && SelShape < 0 && SelImage < 0 && SelLegend < 0 &&
               SelPlot < 0 && SelPlotData < 0 && SelSeries < 0;
    }
    // The selected page object, the first in the order text (free or axis title), shape,
    // image, legend, plot; nothing when no page object is selected.
    std::optional<PageObjectRef> ref() const;
    bool isSelected(const PageObjectRef& r) const;
    // Selects `r` and no other page object; the tree's data set and series stay.
    void selectOnly(const PageObjectRef& r);
    // Clears the page-object selections (text, shape, image, legend, plot).
    void clearPageObjects();

    friend bool operator==(const Selection&, const Selection&) = default;
};

} // namespace corvix
