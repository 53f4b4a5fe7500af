#include "plot/Canvas.h"

#include "plot/FontFactory.h"

namespace corvix {

int Canvas::textWidth(const QString& text) {
    return FontFactory::textWidth(font_, text);
}

int Canvas::textHeight(const QString& text) {
    return FontFactory::textHeight(font_, text);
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
