#pragma once
// The drawing surface every output shares, shaped like a GDI device context: integer
// device coordinates, a current pen, brush and font, a current position for moveTo/lineTo.
#include "base/Types.h"
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace corvix {

enum class PenMode { Copy, Xor, NotXor, InvertedCopy };

struct CanvasPen {
    int width = 1; // device pixels
    TColor color = clBlack;
    int style = psSolid; // PenStyle
    PenMode mode = PenMode::Copy;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

struct CanvasBrush {
    TColor color = clWhite;
    bool solid = true; // false: clear
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

struct CanvasFont {
    QString face = QStringLiteral("Arial");
    int height = -13;   // pixels; negative: em height, positive: cell height (GDI's sign)
    int style = 0;      // FontStyleBits
    int escapement = 0; // tenths of a degree, counter-clockwise
    TColor color = clBlack;
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // The current pen, brush and font. Setting one that differs completes the gathered
    // drawing first (flush()), so a moveTo/lineTo run is drawn in the state it was made in;
    // setting the current one again changes nothing.
    virtual void setPen(const CanvasPen& p) {
        if (p == pen_)
            return;
        flush();
        pen_ = p;
    }
    virtual void setBrush(const CanvasBrush& b) {
        if (b == brush_)
            return;
        flush();
        brush_ = b;
    }
    virtual void setFont(const CanvasFont& f) {
        if (f == font_)
            return;
        flush();
        font_ = f;
    }
    const CanvasPen& pen() const { return pen_; }
    const CanvasBrush& brush() const { return brush_; }
    const CanvasFont& font() const { return font_; }

    // moveTo, lineTo and polylineTo (GDI's PolylineTo: lineTo to each point in turn) gather
    // one run of points, drawn by strokeRun() when it ends: at a move, a change of state or
    // flush(), which back-ends also call before any other figure. A canvas that takes these
    // calls another way overrides all three.
    virtual void moveTo(QPoint p) {
        flush();
        pos_ = p;
    }
    virtual void lineTo(QPoint p) {
        if (run_.empty())
            run_.push_back(pos_);
        run_.push_back(p);
        pos_ = p;
    }
    virtual void polylineTo(std::span<const QPoint> pts) {
        if (pts.empty())
            return;
        if (run_.empty())
            run_.push_back(pos_);
        run_.insert(run_.end(), pts.begin(), pts.end());
        pos_ = pts.back();
    }
    QPoint penPos() const { return pos_; }

    // Open polyline with the pen.
    virtual void polyline(std::span<const QPoint> pts) = 0;
    // Closed polygon, even-odd filled with the brush and outlined with the pen.
    virtual void polygon(std::span<const QPoint> pts) = 0;
    // Right and bottom edges excluded, as GDI draws them.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    virtual void ellipse(int left, int top, int right, int bottom) = 0;
    virtual void roundRect(int left, int top, int right, int bottom, int w, int h) = 0;
    // Counter-clockwise arc of the ellipse in the box from the ray through start to the ray
    // through end.
    virtual void arc(int left, int top, int right, int bottom, QPoint start, QPoint end) = 0;
    // Fills with a colour, no outline, pen and brush untouched.
    virtual void fillRect(const QRect& r, TColor color) = 0;
    // A dotted XOR rectangle; drawing it twice removes it (raster targets only).
    virtual void focusRect(const QRect& r) = 0;
    virtual void setPixel(int x, int y, TColor color) = 0;
    // Top-left anchored text, rotated about its anchor by the font's escapement; the
    // background is filled when the brush is solid.
    virtual void textOut(int x, int y, const QString& text) = 0;
    // The text's size in the current font, as every canvas and the measurer take it.
    virtual int textWidth(const QString& text);
    virtual int textHeight(const QString& text);
    virtual void setClipRect(const std::optional<QRect>& r) = 0;
    // The device area this canvas shows, in its coordinates. Nothing drawn far outside it can
    // be seen, so drawing code bounds its work by it (grid lines, ticks and labels of an axis
    // that runs far off the page, dashes of a line that does) instead of by the numbers it
    // draws. Canvases over a device give the device; the rest a fixed area larger than any
    // page at the resolutions the program prints at.
    virtual QRect visibleArea() const;
    virtual void stretchImage(const QRect& target, const QImage& image) = 0;
    // Completes any gathered drawing (the moveTo/lineTo run); called before reading results.
    virtual void flush();

  protected:
    // Draws a gathered run of at least two points; by default as one polyline.
    virtual void strokeRun(std::span<const QPoint> run) { polyline(run); }

    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    QPoint pos_;

  private:
    std::vector<QPoint> run_;  // the gathered moveTo/lineTo run
    std::vector<QPoint> done_; // the run being drawn (its buffer kept for the next)
};

} // namespace corvix
