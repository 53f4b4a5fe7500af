/*
 * Computes a plot's automatic axis ranges, increments and axis crossings from the visible series
 * that name the plot, and resizes a page's plots to match. SetAutoRange gathers the data extents
 * and replaces them with any fixed ranges. It lets NiceRange round them, snaps polar angles to
 * quadrants and writes back only the values whose Auto switch is on. SizePlots runs it for each
 * plot of a page and then rescales the plot; when a plot is sized by block, it keeps the increment
 * block size.
 */
#include "plot/AxisRanges.h"

#include "model/Document.h"
#include "plot/Ticks.h"
#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

// Data beyond this magnitude is taken at it, so that every extent, increment and rounded
// bound computed from the data stays a finite number.
constexpr double kExtentLimit = 1e300;

double limited(double v) {
    return std::clamp(v, -kExtentLimit, kExtentLimit);
}

struct Extents {
    bool any = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    // The first point sets every bound; later points only widen them.
    void add(double x, double y) {
        x = limited(x);
        y = limited(y);
        if (!any) {
            any = true;
            xMin = xMax = x;
            yMin = yMax = y;
            return;
        }
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
};

Extents seriesExtents(const QList<TPlotData>& plotDatas, int page, int plotIndex) {
    Extents e;
    SeriesPoints pts;
    for (const TPlotData& set : plotDatas) {
        if (!set.Visible)
            continue;
        for (int j = 0; j < set.Columns.size(); ++j) {
            // Only series columns that name this page and plot count; hidden data sets were
            // already skipped.
            if (!set.isSeries(j) || !set.Columns.at(j).IsInPlot(page, plotIndex))
                continue;
            set.GetPoints(pts, j);
            const double* xs = pts.X.constData();
            const double* ys = pts.Y.constData();
            for (qsizetype i = 0; i < pts.count(); ++i)
                e.add(xs[i], ys[i]);
        }
    }
    return e;
}

// The start angle snaps down to a quadrant, the end angle up.
double snapStartAngle(double a) {
    // For example, 120 snaps down to 90; 360 and above fall back to 0.
    if (a < 90)
        return 0;
    if (a < 180)
        return 90;
    if (a < 270)
        return 180;
    if (a < 360)
        return 270;
    return 0;
}

// For example, 100 snaps up to 180; 0 and below give the full-circle end of 360.
double snapEndAngle(double a) {
    if (a > 270)
        return 360;
    if (a > 180)
        return 270;
    if (a > 90)
        return 180;
    if (a > 0)
        return 90;
    return 360;
}

} // namespace

void SetAutoRange(TPlotBox& plot, const QList<TPlotData>& plotDatas, int page, int plotIndex) {
    // With no Auto switch on, the plot is left untouched.
    if (!(plot.AutoXAxis || plot.AutoYAxis || plot.AutoXInc || plot.AutoYInc || plot.AutoXCross ||
          plot.AutoYCross))
        return;
    const bool polar = plot.isPolar();
    AxisRanges r;
    if (plot.AutoXAxis || plot.AutoYAxis) {
        // The extents start from the first point rather than from sentinels of ±1 000 000,
        // which would pull the range of data lying wholly beyond them back to ±1 000 000.
        const Extents e = seriesExtents(plotDatas, page, plotIndex);
        if (e.any) {
            r.xMin = e.xMin;
            r.xMax = e.xMax;
            r.yMin = e.yMin;
            r.yMax = e.yMax;
        } else {
            r.xMin = 0;
            r.xMax = polar ? 90 : 8;
            r.yMin = 0;
            r.yMax = 10;
        }
        // A single point at x = 3 gives the range 3..4, so the range is never empty.
        if (r.xMin == r.xMax)
            r.xMax = r.xMin + 1;
        if (r.yMin == r.yMax)
            r.yMax = r.yMin + 1;
    }
    // A fixed range replaces the data extents, clamped the same way as the data.
    if (!plot.AutoXAxis) {
        r.xMin = limited(plot.XMin);
        r.xMax = limited(plot.XMax);
    }
    if (!plot.AutoYAxis) {
        r.yMin = limited(plot.YMin);
        r.yMax = limited(plot.YMax);
    }
    // An automatic Cartesian increment is handed to NiceRange as 0; a polar angle axis is given 15
    // degrees.
    r.xInc = plot.AutoXInc ? (polar ? 15.0 : 0.0) : plot.XInc;
    r.yInc = plot.AutoYInc ? 0.0 : plot.YInc;

    NiceRange(r);

    if (polar) {
        r.xMin = snapStartAngle(r.xMin);
        r.xMax = snapEndAngle(r.xMax);
        if (plot.AutoYInc)
            r.yInc *= 2;
    }

    if (plot.AutoXAxis) {
        plot.XMin = r.xMin;
        plot.XMax = r.xMax;
    }
    if (plot.AutoXInc)
        plot.XInc = r.xInc;
    if (plot.AutoYAxis) {
        plot.YMin = r.yMin;
        plot.YMax = r.yMax;
    }
    if (plot.AutoYInc)
        plot.YInc = r.yInc;

    // The axes run through 0 when it lies inside the range, otherwise along the frame edge
    // nearest to it, with their labels outside the frame.
    if (plot.AutoXCross) {
        // For example, with YInc 1 and Y from 2 to 10, the X axis runs at 2 with labels below;
        // with Y from −10 to −2, it runs at −2 with labels above.
        plot.XLabels = 0;
        plot.XCross = 0;
        if (plot.YInc > 0 && plot.YMin > 0)
            plot.XCross = plot.YMin;
        if (plot.YInc < 0 && plot.YMax >= 0) {
            plot.XCross = plot.YMax;
            plot.XLabels = 1;
        }
        if (plot.YInc > 0 && plot.YMax <= 0) {
            plot.XCross = plot.YMax;
            plot.XLabels = 1;
        }
        if (plot.YInc < 0 && plot.YMin < 0)
            plot.XCross = plot.YMin;
    }
    if (plot.AutoYCross) {
        plot.YLabels = 0;
        plot.YCross = 0;
        if (plot.XInc > 0 && plot.XMin > 0)
            plot.YCross = plot.XMin;
        if (plot.XInc < 0 && plot.XMax >= 0) {
            plot.YCross = plot.XMax;
            plot.YLabels = 1;
        }
        if (plot.XInc > 0 && plot.XMax <= 0) {
            plot.YCross = plot.XMax;
            plot.YLabels = 1;
        }
        if (plot.XInc < 0 && plot.XMin < 0)
            plot.YCross = plot.XMin;
    }
}

void SizePlots(Document& doc, int page) {
    if (page < 0 || page >= doc.pages().size())
        return;
    QList<TPlotBox>& plots = doc.pages()[page].Plots;
    for (int i = 0; i < plots.size(); ++i) {
        TPlotBox& p = plots[i];
        double blockWidth = 0, blockHeight = 0;
        // The block size is read before the ranges change and turned back into a total afterwards,
        // so a range that gains increments makes the plot larger instead of its blocks smaller.
        if (p.SizeBy)
            p.TotalToBlock(blockWidth, blockHeight);
        SetAutoRange(p, doc.plotDatas(), page, i);
        if (p.SizeBy)
            p.BlockToTotal(blockWidth, blockHeight);
        // The scales are recomputed last, from the new ranges and size.
        p.SetScale();
    }
}

} // namespace corvix
