#pragma once
// A block of text lines on a page, optionally rotated, framed, filled and attached to a plot;
// also the two axis titles every plot owns. A plain copyable value: copying copies every
// field, the last drawn rectangle and the font included.
#include "base/TDrawProps.h"
#include "base/Types.h"
#include <QString>
#include <cstdint>

namespace corvix {

struct TTextBox {
    // Top-left corner of the first line before rotation, mm; relative to the page, or to the
    // origin of plot `Plot` when attached.
    double XOrig = 0.0;
    double YOrig = 0.0;
    // Where the box was last drawn, frame margin included (on the screen: view pixels).
    DeviceRect Drawn;
    QString Text;            // lines separated by CR LF
    bool DefaultFont = true; // takes the document's DefaultTextFont at every drawing
    bool Transparent = true; // no background fill
    TFont Font;
    std::int32_t Angle = 0;     // degrees, counter-clockwise
    std::int32_t Plot = -1;     // attached plot of the same page, -1 for the page
    std::uint8_t TitleKind = 0; // 0 free text, 1 X-axis title, 2 Y-axis title of the owner
    bool Border = false;
    TColor Colour = clWhite;  // background when not Transparent
    double BorderFrame = 0.0; // margin between text and frame, mm

    TTextBox() = default;
    // A new box: every default, the given text and a copy of the document's default font.
    explicit TTextBox(QString text, const TFont& defaultTextFont = TFont{})
        : Text(std::move(text)), Font(defaultTextFont) {}

    friend bool operator==(const TTextBox&, const TTextBox&) = default;
};

} // namespace corvix
