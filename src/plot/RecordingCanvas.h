#pragma once
// A canvas that records every call with its device coordinates, before any reduction, so
// that tests can assert geometry exactly. Text is measured like every other canvas.
#include "plot/Canvas.h"
#include <QList>
#include <QStringList>
#include <vector>

namespace corvix {

class RecordingCanvas : public Canvas {
  public:
    struct Call {
        QString op;            // "MoveTo", "LineTo", "Polyline", "Polygon", "Rectangle", ...
        std::vector<int> args; // coordinates in call order
        QString text;          // TextOut's text
        CanvasPen pen;         // state when the call was made
        CanvasBrush brush;
        CanvasFont font;
        QString toString() const; // "LineTo 10 20", "TextOut 1 2 'abc'"
    };

    void moveTo(QPoint p) override;
    void lineTo(QPoint p) override;
    // Recorded as one "LineTo" per point, exactly like single calls.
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
    void setClipRect(const std::optional<QRect>& r) override;
    void stretchImage(const QRect& target, const QImage& image) override;

    const std::vector<Call>& calls() const { return calls_; }
    QStringList lines() const;                  // every call as toString()
    QStringList lines(const QString& op) const; // the calls of one kind
    // How many polylineTo batches arrived (their points are in calls() as LineTo).
    std::size_t polylineToBatches() const { return batches_; }
    void clear() {
        calls_.clear();
        batches_ = 0;
    }

  private:
    void record(const QString& op, std::vector<int> args, const QString& text = {});
    std::vector<Call> calls_;
    std::size_t batches_ = 0;
};

} // namespace corvix
