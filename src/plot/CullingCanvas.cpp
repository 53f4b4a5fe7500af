#include "plot/CullingCanvas.h"

#include <algorithm>
#include <array>

namespace corvix {

CullingCanvas::CullingCanvas(Canvas& inner, const std::optional<QRect>& visible)
    : inner_(inner), visible_(visible) {
    pen_ = inner.pen();
    brush_ = inner.brush();
    font_ = inner.font();
    pos_ = inner.penPos();
    innerAt_ = true;
    grow();
}

void CullingCanvas::grow() {
    if (!visible_)
        return;
    // Round caps and joins reach half the pen width beyond a line; a whole width and a pixel
    // more leaves room for every back-end's placement of odd widths.
    const long long w = std::max(1, pen_.width) + 1;
    gl_ = static_cast<long long>(visible_->left()) - w;
    gt_ = static_cast<long long>(visible_->top()) - w;
    gr_ = static_cast<long long>(visible_->left()) + visible_->width() - 1 + w;
    gb_ = static_cast<long long>(visible_->top()) + visible_->height() - 1 + w;
}

bool CullingCanvas::outside(int left, int top, int right, int bottom) const {
    if (!visible_)
        return false;
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    return r < gl_ || l > gr_ || b < gt_ || t > gb_;
}

// The state is kept here as well as behind, for the culling and for pen() and the others.
void CullingCanvas::setPen(const CanvasPen& p) {
    pen_ = p;
    grow();
    inner_.setPen(p);
}

void CullingCanvas::setBrush(const CanvasBrush& b) {
    brush_ = b;
    inner_.setBrush(b);
}

void CullingCanvas::setFont(const CanvasFont& f) {
    font_ = f;
    inner_.setFont(f);
}

void CullingCanvas::moveTo(QPoint p) {
    pos_ = p;
    if (!visible_) {
        inner_.moveTo(p);
        innerAt_ = true;
        return;
    }
    innerAt_ = false; // made when a visible segment starts here
}

void CullingCanvas::lineTo(QPoint p) {
    const std::array<QPoint, 1> one{p};
    polylineTo(one);
}

void CullingCanvas::polylineTo(std::span<const QPoint> pts) {
    if (pts.empty())
        return;
    if (!visible_) {
        if (!innerAt_)
            inner_.moveTo(pos_);
        inner_.polylineTo(pts);
        innerAt_ = true;
        pos_ = pts.back();
        return;
    }
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t runStart = none;
    QPoint prev = pos_;
    unsigned prevCode = code(prev);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const unsigned c = code(pts[i]);
        if ((c & prevCode) == 0) {
            if (runStart == none) {
                if (!innerAt_)
                    inner_.moveTo(prev);
                runStart = i;
            }
        } else if (runStart != none) {
            inner_.polylineTo(pts.subspan(runStart, i - runStart));
            runStart = none;
            innerAt_ = false;
        } else {
            innerAt_ = false;
        }
        prev = pts[i];
        prevCode = c;
    }
    if (runStart != none) {
        inner_.polylineTo(pts.subspan(runStart));
        innerAt_ = true;
    }
    pos_ = pts.back();
}

void CullingCanvas::polyline(std::span<const QPoint> pts) {
    if (pts.empty())
        return;
    if (visible_) {
        unsigned all = ~0u;
        for (const QPoint& p : pts)
            all &= code(p);
        if (all != 0)
            return;
    }
    inner_.polyline(pts);
}

void CullingCanvas::polygon(std::span<const QPoint> pts) {
    if (!visible_ || pts.size() < 3) {
        inner_.polygon(pts);
        return;
    }
    // A run of corners all beyond one side becomes its first and last corner. The edges
    // dropped and the one put in their place all lie beyond that side, so a ray from any
    // point of the rectangle drawn away from that side crosses the same edges as before: the
    // fill inside is unchanged, and the outline there too. Runs are taken in list order and
    // do not wrap round.
    unsigned all = ~0u;
    bool reducible = false;
    unsigned prevCode = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const unsigned c = code(pts[i]);
        all &= c;
        if (i >= 2 && (c & prevCode & code(pts[i - 2])) != 0)
            reducible = true;
        prevCode = c;
    }
    if (all != 0)
        return; // wholly beyond one side
    if (!reducible) {
        inner_.polygon(pts);
        return;
    }
    scratch_.clear();
    std::size_t i = 0;
    const std::size_t n = pts.size();
    while (i < n) {
        const unsigned c = code(pts[i]);
        std::size_t j = i + 1;
        if (c != 0) {
            // The longest run from i whose corners share a side with all of it.
            unsigned common = c;
            while (j < n && (common & code(pts[j])) != 0) {
                common &= code(pts[j]);
                ++j;
            }
        }
        scratch_.push_back(pts[i]);
        if (j - i >= 2)
            scratch_.push_back(pts[j - 1]);
        i = j;
    }
    inner_.polygon(scratch_);
}

void CullingCanvas::rectangle(int left, int top, int right, int bottom) {
    if (!outside(left, top, right, bottom))
        inner_.rectangle(left, top, right, bottom);
}

void CullingCanvas::ellipse(int left, int top, int right, int bottom) {
    if (!outside(left, top, right, bottom))
        inner_.ellipse(left, top, right, bottom);
}

void CullingCanvas::roundRect(int left, int top, int right, int bottom, int w, int h) {
    if (!outside(left, top, right, bottom))
        inner_.roundRect(left, top, right, bottom, w, h);
}

void CullingCanvas::arc(int left, int top, int right, int bottom, QPoint start, QPoint end) {
    if (!outside(left, top, right, bottom))
        inner_.arc(left, top, right, bottom, start, end);
}

void CullingCanvas::fillRect(const QRect& r, TColor color) {
    if (!outside(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()))
        inner_.fillRect(r, color);
}

void CullingCanvas::focusRect(const QRect& r) {
    inner_.focusRect(r);
}

void CullingCanvas::setPixel(int x, int y, TColor color) {
    if (!outside(x, y, x, y))
        inner_.setPixel(x, y, color);
}

void CullingCanvas::textOut(int x, int y, const QString& text) {
    inner_.textOut(x, y, text);
}

int CullingCanvas::textWidth(const QString& text) {
    return inner_.textWidth(text);
}

int CullingCanvas::textHeight(const QString& text) {
    return inner_.textHeight(text);
}

void CullingCanvas::setClipRect(const std::optional<QRect>& r) {
    inner_.setClipRect(r);
}

void CullingCanvas::stretchImage(const QRect& target, const QImage& image) {
    inner_.stretchImage(target, image);
}

void CullingCanvas::flush() {
    inner_.flush();
}

} // namespace corvix
