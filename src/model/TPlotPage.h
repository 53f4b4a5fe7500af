#pragma once
#include "model/PageObjects.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace corvix {

// The view window of the page view, in page device units; saved per page when the user
// leaves it.
struct ViewWindow {
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    friend bool operator==(const ViewWindow&, const ViewWindow&) = default;
};

class TPlotPage {
  public:
    QString Name;
    std::uint8_t Orientation = 0; // 0 portrait, 1 landscape
    QList<TPlotImage> Images;
    QList<TTextBox> Texts;
    QList<TPlotBox> Plots;
    QList<TGShape> Shapes;
    // The area a clipboard copy of the page takes, mm, and which edges come from the objects.
    std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    bool L = false, T = false, R = true, B = true;
    bool Rotate = false; // not stored in the document file
    std::uint8_t PageExtents = 0;
    ViewWindow SavedView;         // not stored in the document file
    std::int32_t CursorPlot = -1; // not stored in the document file

    TPlotPage() = default;
    explicit TPlotPage(QString name) : Name(std::move(name)) {}

    // Page copy: everything but Rotate, which keeps the target's value.
    void assignFrom(const TPlotPage& src);

    friend bool operator==(const TPlotPage&, const TPlotPage&) = default;
};

} // namespace corvix
