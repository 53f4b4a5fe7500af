#pragma once
// The canvas over a QPainter: the page view, PNG pictures (QImage), PDF (QPdfWriter), SVG
// (QSvgGenerator) and the printer. GDI's conventions are kept where they decide pixels:
//
// - Every pen has round caps and round joins; lines are aliased on every output. A pen w pixels
//   wide covers w pixels across a horizontal or vertical line, starting floor(w/2) before it
//   (figures with pens of odd width are placed so that their curves are symmetric too).
//   Both end points of a line are lit: Qt's one-pixel lines pick their end pixels by direction,
//   so GDI's "last pixel left out" cannot be had consistently.
// - Rectangles, ellipses, round rectangles and arcs leave out the right and bottom edge of
//   their box; pen style 6 draws the outline inside the box.
// - Pen modes: copy, xor, not-xor, inverted-copy (the inverted colour in copy mode). Like GDI's
//   drawing modes they apply to outlines and to brush fills, not to fillRect, setPixel, text or
//   images. Xor and not-xor need a raster target (QImage, widget); elsewhere they draw as copy.
// - Text: FontFactory's fonts, top-left anchored, rotated about the anchor by the escapement,
//   grey antialiased, the background filled with the brush colour when the brush is solid.
//
// Long lines are thinned by PolylineReducer before Qt sees them and handed over in pieces of at
// most 64 points, without changing a pixel. Two cases are passed whole instead: one-pixel pens
// on raster targets (Qt's one-pixel stroker draws segment by segment, and a piece boundary would
// move its end pixels), and dashed pens or xor modes (a piece boundary would restart the dash
// pattern or xor a joint twice).
#include "plot/Canvas.h"
#include "plot/PolylineReducer.h"
#include <QRegion>
#include <QTransform>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace corvix {

class PainterCanvas : public Canvas {
  public:
    // Paints on `device` with a painter of its own, ended when the canvas goes.
    explicit PainterCanvas(QPaintDevice* device);
    // Paints with the caller's active painter (a widget's paint event, a printer between
    // pages). Coordinates are the painter's; its clip is kept and narrowed by setClipRect.
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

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
    void setClipRect(const std::optional<QRect>& r) override;
    // The paint device's area in the painter's coordinates.
    QRect visibleArea() const override;
    void stretchImage(const QRect& target, const QImage& image) override;

    // Off: lines reach Qt exactly as given, in one call (measurements and comparisons).
    void setReduction(bool on);
    bool reduction() const { return reduce_; }
    // True on targets drawn by Qt's raster engine, where the xor modes work.
    bool isRaster() const { return raster_; }

    // What Qt was handed for lines (polylines, line runs and polygon outlines).
    struct Stats {
        std::size_t lineCalls = 0;
        std::size_t lineVertices = 0;
        std::size_t longestCall = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

  protected:
    void strokeRun(std::span<const QPoint> run) override;

  private:
    void init();
    void strokeLine(std::span<const QPoint> pts, bool closed);
    void drawLineCall(std::span<const QPoint> pts, bool closed);
    bool penVisible() const;
    int penWidth() const;
    bool copyLikeMode() const;
    void applyMode();
    void applyStroke();
    void applyFill();
    // Draws one closed figure in the box: fill with the brush, then the outline with the pen.
    enum class Shape { Rect, Ellipse, RoundRect };
    void boxFigure(Shape shape, int left, int top, int right, int bottom, int w, int h);
    std::optional<QRect> visibleRect() const;

    std::unique_ptr<QPainter> owned_;
    QPainter* p_ = nullptr;
    bool raster_ = false;
    bool rasterOps_ = false;
    bool reduce_ = true;
    std::optional<QRegion> baseClip_;
    std::optional<QRect> clip_;
    std::optional<QRect> deviceRect_;
    std::vector<QPoint> scratch_;
    PolylineReducer reducer_;
    Stats stats_;
};

} // namespace corvix
