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

    virtual void setPen(const CanvasPen& p) { pen_ = p; }
    virtual void setBrush(const CanvasBrush& b) { brush_ = b; }
    virtual void setFont(const CanvasFont& f) { font_ = f; }
    const CanvasPen& pen() const { return pen_; }
    const CanvasBrush& brush() const { return brush_; }
    const CanvasFont& font() const { return font_; }

    virtual void moveTo(QPoint p) = 0;
    virtual void lineTo(QPoint p) = 0;
    // lineTo to each point in turn, one call for a whole run of them (GDI's PolylineTo).
    // Back-ends that gather runs should take the span at once; this default makes every
    // single call, so the result and the pen position afterwards are the same either way.
    virtual void polylineTo(std::span<const QPoint> pts) {
        for (const QPoint& p : pts)
            lineTo(p);
        if (!pts.empty())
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
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;
    virtual void setClipRect(const std::optional<QRect>& r) = 0;
    virtual void stretchImage(const QRect& target, const QImage& image) = 0;
    // Completes any gathered drawing (moveTo/lineTo runs); called before reading results.
    virtual void flush() {}

  protected:
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    QPoint pos_;
};

} // namespace corvix
