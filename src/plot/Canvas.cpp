#include "plot/Canvas.h"

#include "plot/FontFactory.h"

namespace corvix {

int Canvas::textWidth(const QString& text) {
    return FontFactory::textWidth(font_, text);
}

int Canvas::textHeight(const QString& text) {
    return FontFactory::textHeight(font_, text);
}

QRect Canvas::visibleArea() const {
    // A 1.3 m square at 600 dpi; the page's origin lies near the top-left corner.
    constexpr int kReach = 1 << 15;
    return QRect(-kReach / 8, -kReach / 8, kReach, kReach);
}

void Canvas::flush() {
    if (run_.size() < 2) {
        run_.clear();
        return;
    }
    // Taken out first, so that drawing it (a polyline completes gathered drawing too) finds
    // nothing gathered.
    run_.swap(done_);
    run_.clear();
    strokeRun(done_);
    done_.clear();
}

} // namespace corvix
