#pragma once
#include "plot/Canvas.h"
#include <QRect>
#include <optional>
#include <span>
#include <vector>

namespace corvix {

// A canvas in front of another that drops what cannot show inside `visible` before the
// canvas behind sees it: line segments lying wholly beyond one side of the visible rectangle
// grown by the pen width, figures whose box lies wholly outside it, and runs of polygon
// corners beyond one side (a run there becomes its first and last corner, which leaves the
// filled area inside the rectangle exactly as it was). The moves that skipped segments would
// have made are made only when a visible segment follows. Everything else passes unchanged.
class CullingCanvas : public Canvas {
  public:
    CullingCanvas(Canvas& inner, const std::optional<QRect>& visible);

    void setPen(const CanvasPen& p) override;
    void setBrush(const CanvasBrush& b) override;
    void setFont(const CanvasFont& f) override;
    void moveTo(QPoint p) override;
    void lineTo(QPoint p) override;
    void polylineTo(std::span<const QPoint> pts) override;
    void polyline(std::span<const QPoint> pts) override;
    void polygon(std::span<const QPoint> pts) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void ellipse(int left, int top, int right, int bottom) override;
    void roundRect(int left, int top, int right, int bottom, int w, int h) override;
    void arc(int left, int top, int right, int bottom, QPoint start, QPoint end) override;
    void fillRect(const QRect& r, TColor color) override;
    void focusRect(const QRect& r) override;
    void setPixel(int x, int y, TColor color) override;
    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;
    void setClipRect(const std::optional<QRect>& r) override;
    void stretchImage(const QRect& target, const QImage& image) override;
    void flush() override;

    // True when a box (inclusive corners) lies wholly outside the grown visible rectangle.
    bool outside(int left, int top, int right, int bottom) const;

  private:
    // Which sides of the grown rectangle a point lies beyond: left 1, right 2, top 4,
    // bottom 8.
    unsigned code(QPoint p) const {
        return (p.x() < gl_ ? 1u : 0u) | (p.x() > gr_ ? 2u : 0u) | (p.y() < gt_ ? 4u : 0u) |
               (p.y() > gb_ ? 8u : 0u);
    }
    void grow();

    Canvas& inner_;
    std::optional<QRect> visible_;
    // The visible rectangle grown by the pen width, inclusive edges.
    long long gl_ = 0, gt_ = 0, gr_ = 0, gb_ = 0;
    bool innerAt_ = false; // the canvas behind stands at pos_
    std::vector<QPoint> scratch_;
};

} // namespace corvix
