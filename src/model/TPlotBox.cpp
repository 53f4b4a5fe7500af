#include "model/TPlotBox.h"

#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

constexpr std::uint8_t kXTitle = 1;
constexpr std::uint8_t kYTitle = 2;
constexpr double kMinSize = 1.0; // mm

} // namespace

TPlotBox::TPlotBox(const TFont& defaultFont)
    : XTitle(QStringLiteral("X"), defaultFont), YTitle(QStringLiteral("Y"), defaultFont),
      LegendFont(defaultFont) {
    XTitle.TitleKind = kXTitle;
    YTitle.TitleKind = kYTitle;
    DrawProps.XScale = 10.0L;
    DrawProps.YScale = 10.0L;
    DrawProps.XOffset = 0.0L;
    DrawProps.YOffset = 0.0L;
}

void TPlotBox::assignFrom(const TPlotBox& src) {
    const DeviceRect frame = FrameRect;
    const DeviceRect legend = LegendRect;
    *this = src;
    FrameRect = frame;
    LegendRect = legend;
}

void TPlotBox::setOrigin(double x, double y) {
    DrawProps.XOffset = x;
    DrawProps.YOffset = y;
}

namespace {

// Size over range, or 1 for an empty range. A range too narrow for its size (5E-324 wide)
// would give an infinite scale, which no document can store: it counts as empty.
long double scaleOf(double size, double min, double max) {
    const double s = size / (max - min);
    return max == min || !std::isfinite(s) ? 1.0L : static_cast<long double>(s);
}

// A size worked out from a block: kept as it was when the numbers cannot give a finite one
// (a range of 1E+308 − −1E+308 times a block of 0), so that the document still saves.
void setSize(double& size, double computed) {
    if (std::isfinite(computed))
        size = computed;
}

} // namespace

void TPlotBox::SetScale() {
    DrawProps.XScale = scaleOf(Width, XMin, XMax);
    DrawProps.YScale = scaleOf(Height, YMin, YMax);
    if (isPolar()) {
        Width = Height;
        DrawProps.XScale = DrawProps.YScale;
    }
}

void TPlotBox::BlockToTotal(double blockWidth, double blockHeight) {
    setSize(Width, XInc == 0 ? 100.0 : (XMax - XMin) * blockWidth / XInc);
    setSize(Height, YInc == 0 ? 100.0 : (YMax - YMin) * blockHeight / YInc);
}

void TPlotBox::TotalToBlock(double& blockWidth, double& blockHeight) const {
    blockWidth = XMax == XMin ? 20.0 : Width * XInc / (XMax - XMin);
    blockHeight = YMax == YMin ? 20.0 : Height * YInc / (YMax - YMin);
    // Numbers too large to give a block (1E+308 mm by 1E+308) give the empty range's.
    if (!std::isfinite(blockWidth))
        blockWidth = 20.0;
    if (!std::isfinite(blockHeight))
        blockHeight = 20.0;
}

double TPlotBox::CornerX(int corner) const {
    return corner == 2 || corner == 3 ? XOrig() + Width : XOrig();
}

double TPlotBox::CornerY(int corner) const {
    return corner == 1 || corner == 2 ? YOrig() - Height : YOrig();
}

void TPlotBox::MoveCorner(int corner, double x, double y) {
    double xo = XOrig(), yo = YOrig();
    if (corner == 0) {
        xo = x;
        yo = y;
    }
    if (corner == 2 || corner == 3) {
        Width = x - xo;
    } else if (corner == 1 || corner == 4) {
        Width -= x - xo;
        xo = x;
    }
    if (corner == 1 || corner == 2) {
        Height = yo - y;
    } else if (corner == 3 || corner == 4) {
        Height += y - yo;
        yo = y;
    }
    // "Not below 1 mm" also catches a size that is not a number.
    if (!(Width >= kMinSize))
        Width = kMinSize;
    if (!(Height >= kMinSize))
        Height = kMinSize;
    setOrigin(xo, yo);
    SetScale();
}

void TPlotBox::ApplyPreset(int kind) {
    struct Preset {
        bool grid, half, minor, axisTics, gridTics;
    };
    static constexpr Preset kPresets[] = {
        {true, true, true, false, false},   // graph paper
        {true, false, true, false, false},  // coarse graph paper
        {true, false, false, false, false}, // grid
        {false, false, false, true, true},  // tics
        {false, false, false, true, false}, // axes only
        {true, true, false, false, false},  // polar
    };
    if (kind < presetGraphPaper || kind > presetPolar)
        return;
    const Preset& p = kPresets[kind - 1];
    ShowXGrid = ShowYGrid = p.grid;
    ShowXHalf = ShowYHalf = p.half;
    XMinorGrid = YMinorGrid = p.minor;
    ShowAxisTics = p.axisTics;
    ShowGridTics = p.gridTics;
    if (kind == presetCoarseGraphPaper)
        XDiv = YDiv = 5;
    if (kind == presetPolar)
        Type = plotPolar;
}

} // namespace corvix
