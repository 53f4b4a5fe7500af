/*
 * Draws the screen-only decoration of the page view on a Canvas, mapping page device units to
 * paint-box pixels through the setup's TDrawProps. paintBackground lays down the paper with its
 * shadow, the dotted printable-area outline and the dot grid before the page content is drawn.
 * paintOverlay draws the ruler strips with their ticks and millimetre labels, and the run-mode
 * mark, over everything else. Both thin their marks through gridStep, so grid dots stay at least
 * one pixel apart and ruler ticks at least two.
 */
#include "plot/PageViewPainter.h"

#include "base/NumberText.h"
#include "base/Rounding.h"
#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

const CanvasPen kDefaultPen{2, clBlack, psSolid, PenMode::Copy};
const CanvasBrush kDefaultBrush{clWhite, true};

void line(Canvas& c, int x0, int y0, int x1, int y1) {
    c.moveTo(QPoint(x0, y0));
    c.lineTo(QPoint(x1, y1));
}

} // namespace

// Example: 4 units per mm, precision 5 gives a step of 20 units; at a screen scale of 0.03 that is
// 0.6 pixels, so with minPixels 1 the step becomes 20 × ceil(1 / 0.6) = 40. The negated tests also
// reject NaN, and fabs lets a flipped axis count by its size.
double PageViewPainter::gridStep(double unitsPerMm, double precision, double screenScale,
                                 double minPixels) {
    if (!(precision > 0) || !std::isfinite(precision) || !(unitsPerMm > 0))
        return 0;
    const double step = unitsPerMm * precision;
    const double pixels = step * std::fabs(screenScale);
    if (!std::isfinite(pixels) || pixels <= 0)
        return 0;
    if (pixels >= minPixels)
        return step;
    // Finer than the screen can show: thin out to a whole multiple of the density.
    return step * std::ceil(minPixels / pixels);
}

void PageViewPainter::paintBackground(Canvas& c, const PageViewSetup& s) {
    const TDrawProps& scr = s.scr;
    const double W = s.paper.width();
    const double H = s.paper.height();
    c.setBrush(kDefaultBrush);
    c.setPen(kDefaultPen);
    const int x0 = scr.X(0), y0 = scr.Y(0), x1 = scr.X(W), y1 = scr.Y(H);
    // The gray shadow goes first, 5 pixels down and right, and the white paper covers all of it
    // except an L-shaped strip on the right and bottom.
    c.fillRect(QRect(x0 + 5, y0 + 5, x1 - x0, y1 - y0), clGray);
    c.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), clWhite);
    c.setPen(kDefaultPen);

    if (s.showPrintableArea) {
        c.setPen(CanvasPen{1, clSilver, psDot, PenMode::Copy});
        c.setBrush(CanvasBrush{clWhite, false});
        const QRect& p = s.printable;
        // rectangle takes the right and bottom corners, not a width and height, so both corners
        // are mapped separately.
        c.rectangle(scr.X(p.left()), scr.Y(p.top()), scr.X(p.left() + p.width()),
                    scr.Y(p.top() + p.height()));
        c.setBrush(kDefaultBrush);
        c.setPen(kDefaultPen);
    }

    if (s.showGrid) {
        const double sx = gridStep(s.pxPerMmX, s.precision, static_cast<double>(scr.XScale), 1);
        const double sy = gridStep(s.pxPerMmY, s.precision, static_cast<double>(scr.YScale), 1);
        if (sx > 0 && sy > 0) {
            // Only the dots that can land inside the paint box.
            const double uLeft = std::min(scr.InvX(0), scr.InvX(s.paintBox.width()));
            const double uTop = std::min(scr.InvY(0), scr.InvY(s.paintBox.height()));
            const double uRight = std::max(scr.InvX(0), scr.InvX(s.paintBox.width()));
            const double uBottom = std::max(scr.InvY(0), scr.InvY(s.paintBox.height()));
            // The loops start one step before the first visible dot, never below index 0, and stop
            // past the paper or one step past the visible edge. Example: uLeft 95 with sx 20 gives
            // floor(4.75) − 1 = 3, so the first column is x = 60.
            const long iFirst = std::max(0L, static_cast<long>(std::floor(uLeft / sx)) - 1);
            const long jFirst = std::max(0L, static_cast<long>(std::floor(uTop / sy)) - 1);
            for (long i = iFirst;; ++i) {
                const double x = i * sx;
                if (x > W || x > uRight + sx)
                    break;
                const int px = scr.X(x);
                for (long j = jFirst;; ++j) {
                    const double y = j * sy;
                    if (y > H || y > uBottom + sy)
                        break;
                    c.setPixel(px, scr.Y(y), clGray);
                }
            }
        }
    }
}

void PageViewPainter::paintOverlay(Canvas& c, const PageViewSetup& s) {
    const TDrawProps& scr = s.scr;
    if (s.showRulers) {
        const double W = s.paper.width();
        const double H = s.paper.height();
        c.setBrush(kDefaultBrush);
        c.setPen(CanvasPen{1, clGray, psSolid, PenMode::Copy});
        CanvasFont font;
        font.face = QStringLiteral("Arial");
        font.height = s.uiFontHeight;
        c.setFont(font);
        const int TH = c.textHeight(QStringLiteral("1234567890"));
        const int HH = roundEven(TH / 2.0);
        // The ruler's left strip is as wide as the page height written in whole millimetres, which
        // is the largest Y label.
        const int pageMm = roundEven(s.pxPerMmY > 0 ? H / s.pxPerMmY : 0.0);
        const int TW = c.textWidth(QString::number(pageMm));
        // The two strips, TH + 5 high across the top and TW + 5 wide down the left, are filled
        // white with a gray outline.
        c.rectangle(0, 0, s.paintBox.width(), TH + 5);
        c.rectangle(0, 0, TW + 5, s.paintBox.height());
        // A hollow brush keeps textOut from painting a box behind each label.
        c.setBrush(CanvasBrush{clWhite, false});
        // A label is left out unless a blank this wide parts it from the one before: labels
        // that touch read as one number ("510" for 5 and 10).
        const int gapX = std::max(2, c.textWidth(QStringLiteral(" ")));
        const int gapY = 2;

        // Ticks closer than a pixel apart would only smear: thin out like the grid.
        const double stepX =
            PageViewPainter::gridStep(s.pxPerMmX, s.precision, static_cast<double>(scr.XScale), 2);
        const double stepY =
            PageViewPainter::gridStep(s.pxPerMmY, s.precision, static_cast<double>(scr.YScale), 2);
        if (stepX > 0) {
            const double mmStep = stepX / s.pxPerMmX;
            double x = 0, v = 0;
            int lastRight = 0;
            while (x <= W) {
                const int sx = scr.X(x);
                line(c, sx, TH, sx, TH + 5);
                const QString label = QString::fromStdString(formatGeneral(v, 8));
                const int width = c.textWidth(label);
                const int LW = roundEven(width / 2.0);
                // lastRight starts at 0, so a label is drawn only if its left edge clears the
                // previous one by gapX, or clears pixel 0 for the first label.
                if (sx - LW > lastRight + gapX) {
                    c.textOut(sx - LW, 1, label);
                    lastRight = sx - LW + width;
                }
                // Each step draws a full tick with its label, then a 3-pixel tick halfway to the
                // next.
                x += stepX / 2;
                const int sx2 = scr.X(x);
                line(c, sx2, TH + 2, sx2, TH + 5);
                x += stepX / 2;
                // v counts millimetres. At precision 5 with no thinning, the labels read 0, 5, 10
                // and so on.
                v += mmStep;
            }
        }
        if (stepY > 0) {
            const double mmStep = stepY / s.pxPerMmY;
            double y = 0, v = 0;
            int lastBottom = 0;
            while (y <= H) {
                const int sy = scr.Y(y);
                line(c, TW, sy, TW + 5, sy);
                const QString label = QString::fromStdString(formatGeneral(v, 8));
                if (sy - HH > lastBottom + gapY) {
                    c.textOut(1, sy - HH, label);
                    lastBottom = sy - HH + TH;
                }
                y += stepY / 2;
                const int sy2 = scr.Y(y);
                line(c, TW + 2, sy2, TW + 5, sy2);
                y += stepY / 2;
                v += mmStep;
            }
        }
        c.setBrush(kDefaultBrush);
        // The corner box is drawn last and covers the spot where the two strips cross.
        c.rectangle(0, 0, TW + 5, TH + 5);
    }
    if (s.runMode) {
        c.setBrush(kDefaultBrush);
        c.setPen(kDefaultPen);
        CanvasFont font;
        font.height = s.uiFontHeight;
        c.setFont(font);
        c.textOut(1, 1, QStringLiteral("Run Mode"));
    }
    c.flush();
}

} // namespace corvix
