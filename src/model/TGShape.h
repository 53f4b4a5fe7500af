#pragma once
// A line, arrow, rectangle or ellipse on a page, with its own pen and fill, optionally
// attached to a plot of the same page so that it moves with it. A plain copyable value:
// copying copies every field, pen, brush and the last drawn rectangle included.
#include "base/TBrush.h"
#include "base/TDrawProps.h"
#include "base/Types.h"
#include <cstdint>

namespace corvix {

enum ShapeType : std::uint8_t {
    stLine = 0,
    stArrow = 1,
    stRectangle = 2,
    stEllipse = 3,
};

struct TGShape {
    std::uint8_t Type = stLine; // ShapeType
    // Left edge and lower edge, mm (page y grows downwards); relative to the origin of plot
    // `Plot` when attached.
    double XOrig = 0.0;
    double YOrig = 0.0;
    // Extent to the right and upwards, mm. Lines and arrows run from (XOrig, YOrig) to
    // (XOrig + Width, YOrig - Height): signed offsets, any sign.
    double Width = 10.0;
    double Height = 10.0;
    double Ratio = 1.0; // Height / Width, kept while resizing when AR is set; not stored
    // Where the shape was last drawn (on the screen: view pixels). For a line or arrow
    // (left, bottom) is its start and (right, top) its end, so it is not normalised.
    DeviceRect Drawn;
    TBrush Brush{clWhite, bsClear};
    TPen Pen{2, clBlack, psSolid};
    std::int32_t Plot = -1; // attached plot of the same page, -1 for the page
    bool AR = false;        // lock the aspect ratio while resizing; not stored

    bool isLineLike() const { return Type == stLine || Type == stArrow; }

    // Page position (mm, relative to the attached plot's origin when attached) of corner 1
    // top-left, 2 top-right, 3 bottom-right or 4 bottom-left; corner 0 is (XOrig, YOrig).
    // A line or arrow runs from corner 4 to corner 2.
    double CornerX(int corner) const;
    double CornerY(int corner) const;

    // Moves the whole shape (corner 0) or one corner (1 to 4) to the point (x, y), mm in the
    // shape's own frame. Rectangles and ellipses keep at least 1 mm each way; with AR the
    // aspect Ratio is restored, the right edge staying when a left corner is dragged and the
    // top edge when a bottom one is; moving (corner 0) never changes the size. Lines and
    // arrows keep signed sizes. A point that is not finite, or a corner outside 0 to 4,
    // changes nothing.
    void MoveCorner(int corner, double x, double y);

    friend bool operator==(const TGShape&, const TGShape&) = default;
};

} // namespace corvix
