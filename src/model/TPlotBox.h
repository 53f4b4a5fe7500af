#pragma once
// A plot placed on a page: its axes frame (a rectangle, or a circle for a polar plot), ranges
// and increments, grid and tick switches, axis titles, tick-label and legend settings. The
// plot does not list the data it shows: series columns name the plots that show them.
//
// DrawProps holds the plot's geometry in its four mapping values: the origin in page
// millimetres (XOffset, YOffset: the bottom-left corner of a Cartesian frame, the pole of a
// polar one) and the scales in millimetres per data unit. A Cartesian data point (x, y) lies
// at page position (XOrig + sx·(x − XMin), YOrig − sy·(y − YMin)).
#include "base/TDrawProps.h"
#include "base/Types.h"
#include "model/TTextBox.h"
#include <QPointF>
#include <QString>
#include <cstdint>

namespace corvix {

enum PlotType : std::uint8_t { plotCartesian = 0, plotPolar = 1 };

// The six kinds of the plot type chooser.
enum PlotPreset : int {
    presetGraphPaper = 1,
    presetCoarseGraphPaper = 2,
    presetGrid = 3,
    presetTics = 4,
    presetAxesOnly = 5,
    presetPolar = 6,
};

class TPlotBox {
  public:
    QString Name; // at most 30 characters in the dialog
    std::uint8_t Type = plotCartesian;
    TDrawProps DrawProps;
    DeviceRect FrameRect;  // device rectangle of the frame as last drawn; not copied or stored
    DeviceRect LegendRect; // device rectangle of the legend as last drawn; all zero when hidden
    double XMin = 0.0, XMax = 8.0;        // polar: start and end angle, degrees
    double YMin = 0.0, YMax = 10.0;       // polar: radius at the pole and at the rim
    double XInc = 1.0, YInc = 1.0;        // negative when the axis runs backwards
    double TickSize = 3.0;                // mm
    double Width = 160.0, Height = 200.0; // mm; polar: Height is the rim radius
    double XCross = 0.0; // Y value where the X axis runs (polar: radius of the angle axis)
    double YCross = 0.0; // X value where the Y axis runs
    double XOff = 0.0, YOff = 0.0;     // extra distance of the tick labels from their axis, mm
    std::int32_t XDiv = 10, YDiv = 10; // minor divisions per increment
    bool AutoPosX = true, AutoPosY = true;
    bool PosLegend = true;
    bool SizeLegend = true;
    bool ShowXLabels = true, ShowYLabels = true;
    bool AutoXAxis = true, AutoYAxis = true;
    bool AutoXInc = true, AutoYInc = true;
    bool AutoXCross = true, AutoYCross = true;
    bool PlotBorder = true;
    bool ShowXAxis = true, ShowYAxis = true;
    bool ShowXGrid = true, ShowYGrid = true;
    bool ShowXHalf = true, ShowYHalf = true;
    bool XMinorGrid = true, YMinorGrid = true;
    bool ShowLegend = true;
    bool ShowGridTics = false;
    bool ShowAxisTics = true;
    bool SizeBy = true; // the dialog sizes the plot by increment block (else by total size)
    bool ClipX = true, ClipY = true;
    bool Border = true;       // legend border
    std::int32_t XLabels = 0; // 0 below the X axis, 1 above
    std::int32_t YLabels = 0; // 0 left of the Y axis, 1 right
    TTextBox XTitle;          // positions relative to the plot origin
    TTextBox YTitle;
    double LegendX = 0.0, LegendY = 0.0; // legend top-left relative to the origin, y down
    TFont LegendFont;
    bool DefaultFont = true; // the legend font follows the document's default font
    std::int32_t Rows = 10;  // legend entries per column
    double LegendWidth = 0.0, LegendHeight = 0.0;
    std::int32_t LegendPos = 1; // 1..9: top left .. bottom right, inside the frame
    bool Visible = true;

    // A new plot: the titles "X" and "Y", fonts copied from the document's default font.
    explicit TPlotBox(const TFont& defaultFont = TFont{});

    // Copies every field but FrameRect and LegendRect.
    void assignFrom(const TPlotBox& src);

    bool isPolar() const { return Type == plotPolar; }
    double XOrig() const { return static_cast<double>(DrawProps.XOffset); }
    double YOrig() const { return static_cast<double>(DrawProps.YOffset); }
    // The origin in page millimetres: the page position held in the mapping's offsets.
    QPointF origin() const { return QPointF(XOrig(), YOrig()); }
    void setOrigin(double x, double y);

    // Scales from the ranges and the size (1.0 for an empty range); a polar plot gets
    // Width = Height and equal scales.
    void SetScale();
    // From an increment block size (mm per increment) to the total size, and back.
    void BlockToTotal(double blockWidth, double blockHeight);
    void TotalToBlock(double& blockWidth, double& blockHeight) const;

    // Page position of a frame corner: 1 top left, 2 top right, 3 bottom right, 4 bottom left.
    double CornerX(int corner) const;
    double CornerY(int corner) const;
    // Moves a corner (0: the whole plot) to page position (x, y), keeping the opposite edges;
    // the frame never gets smaller than 1 × 1 mm. Rescales.
    void MoveCorner(int corner, double x, double y);

    // One of the chooser's six kinds (PlotPreset), applied to a plot at its defaults. Other
    // numbers change nothing.
    void ApplyPreset(int kind);

    friend bool operator==(const TPlotBox&, const TPlotBox&) = default;
};

} // namespace corvix
