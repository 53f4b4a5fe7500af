#pragma once
// Plain value types shared by every layer, in the program's own units:
// pen widths in tenths of a millimetre, font sizes in points, colours 0x00BBGGRR.
#include <QString>
#include <cstdint>

namespace corvix {

using TColor = std::uint32_t; // 0x00BBGGRR

constexpr TColor rgb(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clTeal = 0x808000;
constexpr TColor clLime = 0x00FF00;

enum PenStyle : int {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
    psInsideFrame = 6,
};

struct TPen {
    int Width = 1; // tenths of a millimetre
    TColor Color = clBlack;
    int Style = psSolid;
    friend bool operator==(const TPen&, const TPen&) = default;
};

enum FontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    QString Name = QStringLiteral("Arial");
    int Style = 0;      // FontStyleBits
    double Size = 10.0; // points
    TColor Color = clBlack;
    friend bool operator==(const TFont&, const TFont&) = default;
};

} // namespace corvix
