#include "plot/TextBoxDrawing.h"

#include "base/Rounding.h"
#include "plot/Primitives.h"
#include "plot/RichText.h"
#include "plot/RichTextWalk.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvix {

namespace {

// Sums of device coordinates are formed in 64 bits and brought back into the range every
// rounding clamps to, so that an absurd size or margin cannot overflow.
int clampCoord(long long v) {
    constexpr long long limit = 1LL << 30;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

int add(int a, long long b) {
    return clampCoord(static_cast<long long>(a) + b);
}

} // namespace

QPoint rotatedOffset(double angle, double a, double b) {
    const double t = angle * std::numbers::pi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    return QPoint(roundEven(c * a - s * b), -roundEven(s * a + c * b));
}

TextBoxLayout layoutTextBox(Canvas& canvas, const QString& text, int angle, int x, int y,
                            double marginMm, double pxPerMm) {
    TextBoxLayout out;
    out.lineHeight = canvas.textHeight(text);
    out.lines = splitLines(text);
    // The block as it will be drawn: the widest line as laid out (escape codes take no room),
    // and whatever a superscript of the first line or a subscript of the last reaches beyond
    // the stacked line heights. The measuring font is unturned; the walk sets it back.
    double top = 0;
    double bottom = static_cast<double>(out.lineHeight) * static_cast<double>(out.lines.size());
    for (qsizetype i = 0; i < out.lines.size(); ++i) {
        const RichTextExtent e = MeasureRichText(canvas, out.lines.at(i));
        const double lineTop = static_cast<double>(out.lineHeight) * static_cast<double>(i);
        out.width = std::max(out.width, e.width);
        top = std::min(top, lineTop + e.top);
        bottom = std::max(bottom, lineTop + e.bottom);
    }
    const double w = out.width;
    const QPoint corners[] = {rotatedOffset(angle, 0, -top), rotatedOffset(angle, 0, -bottom),
                              rotatedOffset(angle, w, -top), rotatedOffset(angle, w, -bottom)};
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const QPoint& p : corners) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const long long f = roundEven(marginMm * pxPerMm);
    out.rect.left = add(x, static_cast<long long>(minX) - f);
    out.rect.top = add(y, static_cast<long long>(minY) - f);
    out.rect.right = add(x, static_cast<long long>(maxX) + f);
    out.rect.bottom = add(y, static_cast<long long>(maxY) + f);
    return out;
}

DeviceRect DrawTextBox(Canvas& canvas, const TTextBox& box, int x, int y, double pxPerMm) {
    const TextBoxLayout l =
        layoutTextBox(canvas, box.Text, box.Angle, x, y, box.BorderFrame, pxPerMm);
    const DeviceRect& r = l.rect;
    if (!box.Transparent)
        canvas.fillRect(toQRect(r), box.Colour);
    if (box.Border) {
        const long long d = roundEven((canvas.pen().width + 1) / 2.0);
        DrawRectanglePlain(canvas, add(r.left, -d), add(r.top, -d), add(r.right, d),
                           add(r.bottom, d));
    }
    // The fill and the frame are behind the text, and glyph cells are never filled.
    CanvasBrush clear = canvas.brush();
    clear.solid = false;
    canvas.setBrush(clear);
    for (int i = 0; i < l.lines.size(); ++i) {
        const QPoint d = rotatedOffset(box.Angle, 0, -static_cast<double>(l.lineHeight) * i);
        DrawRichText(canvas, add(x, d.x()), add(y, d.y()), l.lines.at(i), box.Angle);
    }
    return r;
}

const TFont& effectiveFont(const TTextBox& box, const DocumentSettings& settings) {
    return box.DefaultFont ? settings.DefaultTextFont : box.Font;
}

CanvasFont textBoxCanvasFont(const TFont& font, int angle, const OutputContext& ctx) {
    CanvasFont f;
    f.face = font.Name;
    f.height = ctx.fontHeight(font.Size);
    f.style = font.Style;
    f.escapement = clampCoord(static_cast<long long>(angle) * 10);
    f.color = font.Color;
    return f;
}

QPointF attachmentOrigin(const TTextBox& box, const TPlotPage& p) {
    if (box.Plot > -1 && box.Plot < p.Plots.size())
        return p.Plots.at(box.Plot).origin();
    return QPointF(0, 0);
}

DeviceRect DrawTextBoxOn(Canvas& canvas, const TTextBox& box, double oxMm, double oyMm,
                         const DocumentSettings& settings, const OutputContext& ctx) {
    const TPen& bp = settings.BorderPen;
    canvas.setPen(CanvasPen{ctx.penWidth(bp.Width), bp.Color, bp.Style, PenMode::Copy});
    canvas.setBrush(CanvasBrush{clWhite, false});
    canvas.setFont(textBoxCanvasFont(effectiveFont(box, settings), box.Angle, ctx));
    const int x = ctx.pageX(box.XOrig + oxMm);
    const int y = ctx.pageY(box.YOrig + oyMm);
    // The margin is converted with the output's pixels per millimetre at its zoom.
    return DrawTextBox(canvas, box, x, y, ctx.dashScale());
}

DrawnTexts DrawPageTexts(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                         const OutputContext& ctx) {
    DrawnTexts out;
    out.texts.reserve(p.Texts.size());
    for (const TTextBox& box : p.Texts) {
        const QPointF o = attachmentOrigin(box, p);
        out.texts.append(toQRect(DrawTextBoxOn(canvas, box, o.x(), o.y(), settings, ctx)));
    }
    out.xTitles.resize(p.Plots.size());
    out.yTitles.resize(p.Plots.size());
    for (int i = 0; i < p.Plots.size(); ++i) {
        const TPlotBox& plot = p.Plots.at(i);
        if (!plot.Visible)
            continue;
        const QPointF o = plot.origin();
        out.xTitles[i] = toQRect(DrawTextBoxOn(canvas, plot.XTitle, o.x(), o.y(), settings, ctx));
        out.yTitles[i] = toQRect(DrawTextBoxOn(canvas, plot.YTitle, o.x(), o.y(), settings, ctx));
    }
    return out;
}

bool layoutTextBoxes(Document& doc, int page) {
    if (page < 0 || page >= doc.pages().size())
        return false;
    const TPlotPage& cp = std::as_const(doc.pages()).at(page);
    const TFont& def = doc.settings.DefaultTextFont;
    // Look first, write only what differs: the page's lists stay shared with the undo
    // snapshots when nothing changes.
    bool needed = false;
    for (const TTextBox& box : cp.Texts)
        if ((box.DefaultFont && !(box.Font == def)) || box.Plot < -1 || box.Plot >= cp.Plots.size())
            needed = true;
    if (!needed)
        return false;
    TPlotPage& p = doc.pages()[page];
    const qsizetype plots = p.Plots.size();
    for (TTextBox& box : p.Texts) {
        if (box.DefaultFont && !(box.Font == def))
            box.Font = def;
        if (box.Plot < -1 || box.Plot >= plots)
            box.Plot = -1;
    }
    return true;
}

} // namespace corvix
