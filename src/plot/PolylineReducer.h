#pragma once
// Thins a long device polyline before a back-end hands it to the platform, without changing a
// pixel of what a round-capped, round-joined pen (or an even-odd fill) would draw:
//
// - repeated points are dropped;
// - a segment lying wholly beyond one side of the visible rectangle grown by the pen is dropped
//   unless it touches a segment that can show; the line is broken there into runs. The invisible
//   segment next to a visible one is kept, so that the visible one keeps its real neighbour
//   (the platform's one-pixel lines pick their end pixels from the neighbouring segments);
// - within a run, consecutive points sharing a device x collapse. For lines the column keeps its
//   first and last point with the directions by which the path leaves the first and reaches the
//   last, and turns only where the original turned, at its lowest valley and highest peak (plus
//   the first or last turn where the direction needs it): at most six points per column, the same
//   covered span, the same joins at both ends. For fills a column keeps its first and last point
//   (crossing counts, and so the even-odd and winding rules, are unchanged).
//
// Buffers are members and are reused from call to call; nothing is allocated per point.
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvix {

class PolylineReducer {
  public:
    // The most points one platform polyline call receives.
    static constexpr std::size_t kMaxChunk = 64;

    // Reduces a line drawn with a pen `penWidth` device pixels wide. `visible`: the pixels that
    // can show (inclusive QRect; nullopt: everything). `closed`: the line returns to its first
    // point (a polygon outline).
    void reduceLine(std::span<const QPoint> pts, int penWidth, const std::optional<QRect>& visible,
                    bool closed = false);
    // Reduces the outline of a polygon that is filled and not outlined (one closed run).
    void reduceFill(std::span<const QPoint> pts);

    std::size_t runCount() const { return runEnds_.size(); }
    std::span<const QPoint> run(std::size_t i) const;
    // True when the line was closed and no segment was dropped: run 0 then starts and ends at
    // the same point and is drawn as a closed figure.
    bool closedRun() const { return closedRun_; }
    std::size_t pointCount() const { return out_.size(); }

    // Pieces of at most `maxChunk` (>= 2) points covering a run; consecutive pieces share their
    // joint point. chunkCount is 0 for an empty run and 1 for a run that fits in one piece.
    static std::size_t chunkCount(std::size_t runSize, std::size_t maxChunk = kMaxChunk);
    static std::span<const QPoint> chunk(std::span<const QPoint> run, std::size_t i,
                                         std::size_t maxChunk = kMaxChunk);

  private:
    struct Column;
    void clear();
    void dedupe(std::span<const QPoint> pts, bool closed);
    void emitRun(std::size_t from, std::size_t to, bool fill);
    void endRun();

    std::vector<QPoint> pts_;        // deduplicated input (closed lines: first point repeated)
    std::vector<std::uint8_t> keep_; // per segment of pts_: drawn
    std::vector<QPoint> out_;
    std::vector<std::size_t> runEnds_;
    bool closedRun_ = false;
};

} // namespace corvix
