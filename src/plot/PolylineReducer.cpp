#include "plot/PolylineReducer.h"

#include <algorithm>

namespace corvix {

// One run of consecutive points sharing a device x, summarised as it streams past.
struct PolylineReducer::Column {
    int x = 0;
    int first = 0;
    int last = 0;
    int count = 0;
    int dirPrev = 0; // sign of the last step
    int turns = 0;   // turning points seen (they alternate valley, peak, ...)
    int t1 = 0;      // first turning point
    bool t1Valley = false;
    int tn = 0; // last turning point
    bool tnValley = false;
    int valley = 0; // lowest valley and the turn number where it first occurs
    int valleyTurn = -1;
    int peak = 0; // highest peak likewise
    int peakTurn = -1;

    void start(QPoint p) {
        x = p.x();
        first = last = p.y();
        count = 1;
        dirPrev = 0;
        turns = 0;
        valleyTurn = peakTurn = -1;
    }

    void add(int y) {
        const int dir = y > last ? 1 : -1; // repeated points are gone: y != last
        if (count >= 2 && dir != dirPrev) {
            const bool isValley = dirPrev < 0;
            if (turns == 0) {
                t1 = last;
                t1Valley = isValley;
            }
            tn = last;
            tnValley = isValley;
            if (isValley && (valleyTurn < 0 || last < valley)) {
                valley = last;
                valleyTurn = turns;
            } else if (!isValley && (peakTurn < 0 || last > peak)) {
                peak = last;
                peakTurn = turns;
            }
            ++turns;
        }
        dirPrev = dir;
        last = y;
        ++count;
    }

    void emitLine(std::vector<QPoint>& out) const {
        out.push_back(QPoint(x, first));
        if (count < 2)
            return;
        if (turns == 1) {
            out.push_back(QPoint(x, t1));
        } else if (turns >= 2) {
            // Lowest valley and highest peak in path order; the first (last) turn is kept too when
            // it is of the other kind, so that the path leaves `first` and reaches `last` in the
            // original directions and every turn stays a turn of the original path.
            const bool valleyFirst = valleyTurn < peakTurn;
            const int e1 = valleyFirst ? valley : peak;
            const int e2 = valleyFirst ? peak : valley;
            if (t1Valley != valleyFirst)
                out.push_back(QPoint(x, t1));
            out.push_back(QPoint(x, e1));
            out.push_back(QPoint(x, e2));
            if (tnValley == valleyFirst) // e2 is of the other kind than tn
                out.push_back(QPoint(x, tn));
        }
        out.push_back(QPoint(x, last));
    }

    void emitFill(std::vector<QPoint>& out) const {
        out.push_back(QPoint(x, first));
        if (count >= 2)
            out.push_back(QPoint(x, last));
    }
};

void PolylineReducer::clear() {
    pts_.clear();
    keep_.clear();
    out_.clear();
    runEnds_.clear();
    closedRun_ = false;
}

void PolylineReducer::dedupe(std::span<const QPoint> pts, bool closed) {
    pts_.reserve(pts.size() + 1);
    for (const QPoint& p : pts)
        if (pts_.empty() || pts_.back() != p)
            pts_.push_back(p);
    if (closed && pts_.size() >= 2) {
        while (pts_.size() >= 2 && pts_.back() == pts_.front())
            pts_.pop_back();
        if (pts_.size() >= 2)
            pts_.push_back(pts_.front());
    }
}

std::span<const QPoint> PolylineReducer::run(std::size_t i) const {
    const std::size_t from = i == 0 ? 0 : runEnds_[i - 1];
    return std::span<const QPoint>(out_.data() + from, runEnds_[i] - from);
}

void PolylineReducer::endRun() {
    if (runEnds_.empty() ? !out_.empty() : runEnds_.back() != out_.size())
        runEnds_.push_back(out_.size());
}

void PolylineReducer::emitRun(std::size_t from, std::size_t to, bool fill) {
    Column col;
    col.start(pts_[from]);
    for (std::size_t i = from + 1; i <= to; ++i) {
        const QPoint p = pts_[i];
        if (p.x() == col.x) {
            col.add(p.y());
            continue;
        }
        if (fill)
            col.emitFill(out_);
        else
            col.emitLine(out_);
        col.start(p);
    }
    if (fill)
        col.emitFill(out_);
    else
        col.emitLine(out_);
    endRun();
}

void PolylineReducer::reduceLine(std::span<const QPoint> pts, int penWidth,
                                 const std::optional<QRect>& visible, bool closed) {
    clear();
    dedupe(pts, closed);
    const std::size_t n = pts_.size();
    if (n < 2)
        return; // no segment: nothing is drawn
    out_.reserve(n);
    const std::size_t segs = n - 1;
    if (!visible) {
        emitRun(0, n - 1, false);
        closedRun_ = closed;
        return;
    }

    // A pen reaches at most half its width (plus a pixel of end-point rounding) beyond its path;
    // growing by the whole width plus one leaves a margin for the half-pixel placement too.
    const long long grow = static_cast<long long>(std::max(penWidth, 1)) + 1;
    const long long left = static_cast<long long>(visible->left()) - grow;
    const long long right = static_cast<long long>(visible->right()) + grow;
    const long long top = static_cast<long long>(visible->top()) - grow;
    const long long bottom = static_cast<long long>(visible->bottom()) + grow;
    auto shows = [&](std::size_t i) {
        const QPoint a = pts_[i];
        const QPoint b = pts_[i + 1];
        return !((a.x() < left && b.x() < left) || (a.x() > right && b.x() > right) ||
                 (a.y() < top && b.y() < top) || (a.y() > bottom && b.y() > bottom));
    };

    // keep_: 1 bit "shows", then "kept" = shows here or next to a segment that shows.
    keep_.resize(segs);
    for (std::size_t i = 0; i < segs; ++i)
        keep_[i] = shows(i) ? 1 : 0;
    std::size_t firstDropped = segs;
    for (std::size_t i = 0; i < segs; ++i) {
        bool k = keep_[i] & 1;
        if (!k && i > 0)
            k = keep_[i - 1] & 1;
        else if (!k && closed)
            k = keep_[segs - 1] & 1;
        if (!k && i + 1 < segs)
            k = keep_[i + 1] & 1;
        else if (!k && closed)
            k = keep_[0] & 1;
        if (k)
            keep_[i] |= 2;
        else if (firstDropped == segs)
            firstDropped = i;
    }
    if (closed && firstDropped == segs) {
        emitRun(0, n - 1, false);
        closedRun_ = true;
        return;
    }
    if (closed) {
        // Open the ring at a dropped segment so that no run is split where it shows.
        const std::size_t shift = firstDropped + 1;
        pts_.pop_back();
        std::rotate(pts_.begin(), pts_.begin() + static_cast<std::ptrdiff_t>(shift % segs),
                    pts_.end());
        pts_.push_back(pts_.front());
        std::rotate(keep_.begin(), keep_.begin() + static_cast<std::ptrdiff_t>(shift % segs),
                    keep_.end());
    }
    std::size_t i = 0;
    while (i < segs) {
        if (!(keep_[i] & 2)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < segs && (keep_[j + 1] & 2))
            ++j;
        emitRun(i, j + 1, false);
        i = j + 1;
    }
}

void PolylineReducer::reduceFill(std::span<const QPoint> pts) {
    clear();
    dedupe(pts, true);
    const std::size_t n = pts_.size();
    if (n == 0)
        return;
    out_.reserve(n);
    if (n < 4) { // fewer than three corners: nothing to thin
        out_.assign(pts_.begin(), pts_.end() - (n >= 2 ? 1 : 0));
        endRun();
        closedRun_ = true;
        return;
    }
    emitRun(0, n - 1, true);
    out_.pop_back(); // the closing copy of the first point: the fill closes by itself
    runEnds_.back() = out_.size();
    closedRun_ = true;
}

std::size_t PolylineReducer::chunkCount(std::size_t runSize, std::size_t maxChunk) {
    if (runSize == 0)
        return 0;
    if (runSize <= maxChunk)
        return 1;
    return (runSize - 1 + maxChunk - 2) / (maxChunk - 1);
}

std::span<const QPoint> PolylineReducer::chunk(std::span<const QPoint> run, std::size_t i,
                                               std::size_t maxChunk) {
    const std::size_t start = i * (maxChunk - 1);
    const std::size_t len = std::min(maxChunk, run.size() - start);
    return run.subspan(start, len);
}

} // namespace corvix
