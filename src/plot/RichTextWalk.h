#pragma once
// The one walk over a line of rich text that both drawing and measuring take, so that a box
// measured for its frame is exactly the text that is then drawn. `M` is anything with the
// font state of a device context: font(), setFont(CanvasFont), textWidth(), textHeight()
// (a Canvas, or the Measurer that stands for the printer).
#include "base/Rounding.h"
#include "plot/Canvas.h"
#include "plot/FontFactory.h"
#include "plot/RichText.h"
#include <algorithm>

namespace corvix {

namespace richtext_detail {

inline bool isSymbolFace(const QString& face) {
    return face.trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0;
}

// Half a font height, never 0: a height of 0 asks for the default size, which would undo
// the halving of a tiny superscript. A height of 0 to start with is halved from the default.
inline int halfHeight(int h) {
    if (h == 0)
        h = CanvasFont{}.height;
    const int half = roundEven(h / 2.0);
    if (half == 0)
        return h < 0 ? -1 : 1;
    return half;
}

} // namespace richtext_detail

// Walks `text` (one line) from the font `m` holds now: for each run of text calls
// onRun(adv, shift, run), adv being the distance along the baseline and shift the baseline
// offset (downward positive) of the run, with the run's font set on `m`. Every font set
// carries `escapement`. Superscripts are raised by half the height of "Fg", subscripts
// lowered to half the height of "Fg" below the line's foot, Symbol runs aligned on the
// height of "a". The starting font is set back at the end.
template <class M, class Emit>
void walkRichText(M& m, const QString& text, int escapement, Emit&& onRun) {
    const CanvasFont start = m.font();
    auto setFont = [&](const QString& face, int height) {
        CanvasFont f = m.font();
        f.face = face;
        f.height = height;
        f.escapement = escapement;
        if (!(f == m.font()))
            m.setFont(f);
    };
    setFont(start.face, start.height);
    double adv = 0;
    int shift = 0;
    const QString fg = QStringLiteral("Fg");
    const QString a = QStringLiteral("a");
    for (const RichTextOp& op : parseRichText(text)) {
        switch (op.kind) {
        case RichTextOp::Text: {
            const QString s =
                richtext_detail::isSymbolFace(m.font().face) ? symbolToUnicode(op.text) : op.text;
            onRun(adv, shift, s);
            adv += m.textWidth(s);
            break;
        }
        case RichTextOp::Up: {
            const int h = m.textHeight(fg);
            shift -= roundEven(h / 2.0);
            setFont(m.font().face, richtext_detail::halfHeight(m.font().height));
            break;
        }
        case RichTextOp::Down: {
            const int base = shift + m.textHeight(fg);
            setFont(m.font().face, richtext_detail::halfHeight(m.font().height));
            shift = base - roundEven(m.textHeight(fg) / 2.0);
            break;
        }
        case RichTextOp::Symbol: {
            const int h1 = m.textHeight(a);
            setFont(QStringLiteral("Symbol"), m.font().height);
            shift += h1 - m.textHeight(a);
            break;
        }
        case RichTextOp::Back:
            setFont(start.face, start.height);
            shift = 0;
            break;
        }
    }
    // An escape left open must not shrink the next line or the next text box.
    if (!(m.font() == start))
        m.setFont(start);
}

// How far one line of rich text reaches as drawn, unturned, from its top-left: its advance
// width, and its top and bottom relative to the line's top (top ≤ 0 where a superscript
// rises above the line; bottom ≥ the line height where a subscript hangs below it).
struct RichTextExtent {
    int width = 0;
    int top = 0;
    int bottom = 0;
};

template <class M> RichTextExtent MeasureRichText(M& m, const QString& line) {
    RichTextExtent e;
    e.bottom = m.textHeight(line);
    double right = 0;
    walkRichText(m, line, m.font().escapement, [&](double adv, int shift, const QString& s) {
        right = std::max(right, adv + m.textWidth(s));
        e.top = std::min(e.top, shift);
        e.bottom = std::max(e.bottom, shift + m.textHeight(s));
    });
    e.width = roundEven(right);
    return e;
}

} // namespace corvix
