#pragma once
// Names one object of the current page by its kind and its place in the page's lists: the
// currency of selection, hit tests, the tree and the object clipboard.
#include <optional>

namespace corvix {

enum class PageObjectKind {
    Text,   // a free text box: index into the page's Texts
    XTitle, // the x-axis title of a plot: index into the page's Plots
    YTitle, // the y-axis title of a plot: index into the page's Plots
    Shape,  // index into the page's Shapes
    Image,  // index into the page's Images
    Legend, // the legend of a plot: index into the page's Plots
    Plot,   // index into the page's Plots
};

struct PageObjectRef {
    PageObjectKind kind = PageObjectKind::Text;
    int index = -1;
    // The objects that live in the plot list: axis titles, legends and plots.
    bool isPlotPart() const {
        return kind == PageObjectKind::XTitle || kind == PageObjectKind::YTitle ||
               kind == PageObjectKind::Legend || kind == PageObjectKind::Plot;
    }
    friend bool operator==(const PageObjectRef&, const PageObjectRef&) = default;
};

} // namespace corvix
