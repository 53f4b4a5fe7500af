#pragma once
// The canvas that writes an Enhanced Metafile: the metafile export, the clipboard picture and
// the batch metafiles. Every call becomes GDI records, written straight into one buffer:
//
// - pens are round-capped and round-joined (a geometric pen above one pixel), brushes solid or
//   clear, polygons filled even-odd; style 6 keeps the outline of a box figure inside its box;
// - text is UTF-16 with one advance per character taken from the metrics the layout measured
//   with, anchored at its top-left and turned by the font's escapement; the font record names
//   the document's face, not the metric twin the program measures with;
// - clip rectangles are intersections inside a saved device context, undone by restoring it;
// - long lines are thinned by PolylineReducer exactly as on the other outputs;
// - xor pen modes and focus rectangles mark the screen (raster targets only): here figures drawn
//   in an xor mode and focus rectangles leave nothing; inverted-copy draws the inverted colours.
#include "plot/Canvas.h"
#include <QByteArray>
#include <QSize>
#include <memory>
#include <vector>

class QFont;

namespace corvix {

// The advance of each UTF-16 unit of `text` in `font` as whole device units, summing to the
// text's rounded width: each is the step between two rounded prefix widths, so the glyphs land
// where the layout measured them. The second unit of a surrogate pair carries the pair's
// advance. The work is linear in the text: a long text is measured in pieces of a bounded
// length, cut at character boundaries where it can be. `unitsMeasured`, when given, receives
// the number of UTF-16 units the font measured.
std::vector<quint32> textAdvances(const QFont& font, const QString& text,
                                  qsizetype* unitsMeasured = nullptr);

class EmfCanvas : public Canvas {
  public:
    // A picture of `size` device pixels of a reference device of dpiX × dpiY (the printer).
    // With rotateLeft the picture is turned 90° counter-clockwise: the file's picture is
    // size.height() wide and size.width() high, and everything is drawn through the world
    // transform x' = y, y' = w − x (w = size.width()) — the result of playing the unturned
    // picture into a turned metafile.
    EmfCanvas(QSize size, int dpiX, int dpiY, bool rotateLeft = false);
    ~EmfCanvas() override;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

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
    void stretchImage(const QRect& target, const QImage& image) override;

    // Ends the picture (EOF record, header completed: bounds, frame in 0.01 mm, record
    // count, size, handle count, reference device size in pixels and millimetres) and
    // returns the file's bytes. Drawing after finish() is not allowed: it is ignored, and a
    // second finish() returns the same bytes.
    QByteArray finish();

  protected:
    void strokeRun(std::span<const QPoint> run) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace corvix
