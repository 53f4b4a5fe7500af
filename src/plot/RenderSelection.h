#pragma once
// The page view's selection as the page renderer shows it.

namespace corvix {

// What the page view shows of its selection while a page is drawn. The defaults select
// nothing; printers and pictures always draw without a selection.
struct RenderSelection {
    int SelPlot = -1;     // plot of the page drawn with green corner handles
    int SelPlotData = -1; // data set of the highlighted series
    int SelSeries = -1;   // the k-th series (SeriesIndex) of that set
    int SelShape = -1;    // shape of the page drawn with its handles
    int SelImage = -1;    // picture of the page drawn with its handles
    int HandleSize = 4;   // half side of a corner handle, pixels
    friend bool operator==(const RenderSelection&, const RenderSelection&) = default;
};

} // namespace corvix
