/*
 * Implements the recording canvas. Each drawing override turns its arguments into a flat list of
 * ints and hands it to record. record appends a Call stamped with the current pen, brush and font.
 * Rectangles are stored with right as left plus width and bottom as top plus height. lines()
 * renders the stored calls as text for tests to compare.
 */
#include "plot/RecordingCanvas.h"

namespace corvix {

// Arguments follow the op name, separated by single spaces; only TextOut adds its text in single
// quotes.
QString RecordingCanvas::Call::toString() const {
    QString s = op;
    for (int a : args)
        s += QLatin1Char(' ') + QString::number(a);
    if (op == QLatin1String("TextOut"))
        s += QStringLiteral(" '") + text + QLatin1Char('\'');
    return s;
}

void RecordingCanvas::record(const QString& op, std::vector<int> args, const QString& text) {
    // Pen, brush and font are copied at the time of the call, so later state changes leave earlier
    // calls as they were.
    calls_.push_back(Call{op, std::move(args), text, pen_, brush_, font_});
}

// Interleaves coordinates: points (1,2),(3,4) become 1 2 3 4.
static std::vector<int> flatten(std::span<const QPoint> pts) {
    std::vector<int> v;
    v.reserve(pts.size() * 2);
    for (const QPoint& p : pts) {
        v.push_back(p.x());
        v.push_back(p.y());
    }
    return v;
}

void RecordingCanvas::moveTo(QPoint p) {
    pos_ = p;
    record(QStringLiteral("MoveTo"), {p.x(), p.y()});
}

void RecordingCanvas::lineTo(QPoint p) {
    pos_ = p;
    record(QStringLiteral("LineTo"), {p.x(), p.y()});
}

void RecordingCanvas::polylineTo(std::span<const QPoint> pts) {
    // The batch is counted before any point, so an empty span still counts one batch and records
    // nothing.
    ++batches_;
    for (const QPoint& p : pts)
        lineTo(p);
}

void RecordingCanvas::polyline(std::span<const QPoint> pts) {
    record(QStringLiteral("Polyline"), flatten(pts));
}

void RecordingCanvas::polygon(std::span<const QPoint> pts) {
    record(QStringLiteral("Polygon"), flatten(pts));
}

void RecordingCanvas::rectangle(int l, int t, int r, int b) {
    record(QStringLiteral("Rectangle"), {l, t, r, b});
}

void RecordingCanvas::ellipse(int l, int t, int r, int b) {
    record(QStringLiteral("Ellipse"), {l, t, r, b});
}

void RecordingCanvas::roundRect(int l, int t, int r, int b, int w, int h) {
    record(QStringLiteral("RoundRect"), {l, t, r, b, w, h});
}

void RecordingCanvas::arc(int l, int t, int r, int b, QPoint s, QPoint e) {
    record(QStringLiteral("Arc"), {l, t, r, b, s.x(), s.y(), e.x(), e.y()});
}

void RecordingCanvas::fillRect(const QRect& r, TColor color) {
    // A QRect whose left is 10 and width is 10 is recorded with right 20, one past QRect's right()
    // of 19.
    record(QStringLiteral("FillRect"), {r.left(), r.top(), r.left() + r.width(),
                                        r.top() + r.height(), static_cast<int>(color)});
}

void RecordingCanvas::focusRect(const QRect& r) {
    record(QStringLiteral("FocusRect"),
           {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

void RecordingCanvas::setPixel(int x, int y, TColor color) {
    record(QStringLiteral("SetPixel"), {x, y, static_cast<int>(color)});
}

void RecordingCanvas::textOut(int x, int y, const QString& text) {
    record(QStringLiteral("TextOut"), {x, y}, text);
}

void RecordingCanvas::setClipRect(const std::optional<QRect>& r) {
    // An empty optional clears the clip and is recorded as ClipOff with no arguments.
    if (r)
        record(QStringLiteral("ClipRect"),
               {r->left(), r->top(), r->left() + r->width(), r->top() + r->height()});
    else
        record(QStringLiteral("ClipOff"), {});
}

void RecordingCanvas::stretchImage(const QRect& t, const QImage& image) {
    // Only the image's pixel size is kept, not its contents.
    record(QStringLiteral("StretchImage"), {t.left(), t.top(), t.left() + t.width(),
                                            t.top() + t.height(), image.width(), image.height()});
}

QStringList RecordingCanvas::lines() const {
    QStringList out;
    for (const Call& c : calls_)
        out << c.toString();
    return out;
}

// Matches the op name exactly, so "LineTo" also returns the points that polylineTo recorded.
QStringList RecordingCanvas::lines(const QString& op) const {
    QStringList out;
    for (const Call& c : calls_)
        if (c.op == op)
            out << c.toString();
    return out;
}

} // namespace corvix
