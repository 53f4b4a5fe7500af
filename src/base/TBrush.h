#pragma once
// A fill: a colour and a style, 0 solid or 1 clear (the ordinals of the document file).
#include "base/Types.h"

namespace corvix {

enum BrushStyle : int {
    bsSolid = 0,
    bsClear = 1,
};

struct TBrush {
    TColor Color = clWhite;
    int Style = bsSolid; // BrushStyle
    bool isSolid() const { return Style == bsSolid; }
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

} // namespace corvix
