#pragma once
// A canvas that draws nothing and measures text like every other canvas: what the page
// renderer lays out and where it puts things, without the cost of a back-end.
#include "plot/Canvas.h"

namespace corvix {

class MeasuringCanvas : public Canvas {
  public:
    void moveTo(QPoint p) override { pos_ = p; }
    void lineTo(QPoint p) override { pos_ = p; }
    void polylineTo(std::span<const QPoint> pts) override {
        if (!pts.empty())
            pos_ = pts.back();
    }
    void polyline(std::span<const QPoint>) override {}
    void polygon(std::span<const QPoint>) override {}
    void rectangle(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void roundRect(int, int, int, int, int, int) override {}
    void arc(int, int, int, int, QPoint, QPoint) override {}
    void fillRect(const QRect&, TColor) override {}
    void focusRect(const QRect&) override {}
    void setPixel(int, int, TColor) override {}
    void textOut(int, int, const QString&) override {}
    void setClipRect(const std::optional<QRect>&) override {}
    void stretchImage(const QRect&, const QImage&) override {}
};

} // namespace corvix
