#include "plot/FontFactory.h"
#include "plot/PainterCanvas.h"
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace corvix;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

QImage white(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

CanvasPen pen(int width, TColor color = clBlack, int style = psSolid,
              PenMode mode = PenMode::Copy) {
    CanvasPen p;
    p.width = width;
    p.color = color;
    p.style = style;
    p.mode = mode;
    return p;
}

CanvasBrush clearBrush() {
    return CanvasBrush{clWhite, false};
}

// Qt itself with the canvas's pen: round caps and joins, aliased. This is what the canvas must
// reproduce exactly.
void referenceLine(QImage& img, std::span<const QPoint> pts, int width,
                   const std::optional<QRect>& clip, bool closed = false) {
    QPainter p(&img);
    if (clip)
        p.setClipRect(*clip);
    p.setPen(QPen(QBrush(Qt::black), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (closed)
        p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
    else
        p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
}

void referenceFill(QImage& img, std::span<const QPoint> pts, QColor color) {
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(pts.data(), static_cast<int>(pts.size()), Qt::OddEvenFill);
}

int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += pa[x] != pb[x];
    }
    return n;
}

// Bounding box of the pixels that are not white (an invalid rect when there are none).
QRect inked(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

int inkCount(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixel(x, y) != kWhite;
    return n;
}

enum class Noise { DenseColumns, NoisySine, RandomWalk };

// n points across the image; the walk wanders up to 200 pixels off it.
std::vector<QPoint> noisyLine(Noise kind, int w, int h, unsigned seed, int n = 100000) {
    std::mt19937 rng(seed);
    std::vector<QPoint> pts;
    pts.reserve(n);
    int x = w / 2;
    int y = h / 2;
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case Noise::DenseColumns:
            pts.push_back(QPoint(static_cast<int>(static_cast<long long>(i) * (w - 40) / n) + 20,
                                 h / 2 + static_cast<int>(rng() % 301) - 150));
            break;
        case Noise::NoisySine:
            pts.push_back(QPoint(static_cast<int>(static_cast<long long>(i) * (w - 40) / n) + 20,
                                 h / 2 + static_cast<int>(std::lround(200 * std::sin(i * 3e-4))) +
                                     static_cast<int>(rng() % 9) - 4));
            break;
        case Noise::RandomWalk:
            x = std::clamp(x + static_cast<int>(rng() % 41) - 20, -200, w + 200);
            y = std::clamp(y + static_cast<int>(rng() % 41) - 20, -200, h + 200);
            pts.push_back(QPoint(x, y));
            break;
        }
    }
    return pts;
}

} // namespace

// The heart of the back-end: a 100,000-point noisy line thinned and cut into pieces gives the
// very pixels of Qt drawing it whole, for every pen width, with and without a clip rectangle.
// Stroking 100,000 points of wild noise whole with a wide pen takes Qt minutes (the very thing
// the thinning spares it), so that one reference has 3,000 points; the noisy sine still has
// over a hundred points per column for the wide pens.
TEST(PainterCanvas, ReducedLinesMatchQtPixelForPixel) {
    constexpr int W = 900;
    constexpr int H = 600;
    const std::optional<QRect> clips[] = {std::nullopt, QRect(130, 90, 500, 300)};
    for (Noise kind : {Noise::DenseColumns, Noise::NoisySine, Noise::RandomWalk}) {
        for (int width : {1, 2, 3, 5}) {
            const int n = kind == Noise::DenseColumns && width > 1 ? 3000 : 100000;
            const std::vector<QPoint> pts = noisyLine(kind, W, H, 11 + static_cast<int>(kind), n);
            QImage whole = white(W, H);
            referenceLine(whole, pts, width, std::nullopt);
            for (const std::optional<QRect>& clip : clips) {
                SCOPED_TRACE(testing::Message() << "noise " << static_cast<int>(kind) << " width "
                                                << width << (clip ? " clipped" : ""));
                // Qt clips pixel by pixel: the clipped line is the whole one cut out.
                QImage expected = white(W, H);
                if (clip) {
                    QPainter p(&expected);
                    p.drawImage(clip->topLeft(), whole, *clip);
                } else {
                    expected = whole;
                }
                QImage got = white(W, H);
                {
                    PainterCanvas c(&got);
                    c.setPen(pen(width));
                    c.setClipRect(clip);
                    c.polyline(pts);
                    const PainterCanvas::Stats& s = c.stats();
                    if (n == 100000) {
                        EXPECT_LT(s.lineVertices,
                                  kind == Noise::RandomWalk ? pts.size() : std::size_t{10000});
                    }
                    if (width > 1) {
                        EXPECT_LE(s.longestCall, PolylineReducer::kMaxChunk);
                    }
                }
                EXPECT_EQ(differingPixels(expected, got), 0);
            }
        }
    }
}

// Polygon outlines are closed lines: thinned and cut the same way, still exact.
TEST(PainterCanvas, ReducedPolygonOutlinesMatchQt) {
    constexpr int W = 700;
    constexpr int H = 500;
    const std::vector<QPoint> pts = noisyLine(Noise::NoisySine, W, H, 5);
    for (int width : {1, 2, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        QImage expected = white(W, H);
        referenceLine(expected, pts, width, std::nullopt, true);
        QImage got = white(W, H);
        {
            PainterCanvas c(&got);
            c.setPen(pen(width));
            c.setBrush(clearBrush());
            c.polygon(pts);
            if (width > 1) {
                EXPECT_LE(c.stats().longestCall, PolylineReducer::kMaxChunk);
            }
        }
        EXPECT_EQ(differingPixels(expected, got), 0);
    }
}

// Even-odd fills without an outline keep the first and last point of each column: same pixels.
// (Qt needs most of a minute to fill 100,000 points of wild noise whole; 3,000 show the same.)
TEST(PainterCanvas, ReducedFillsMatchQt) {
    constexpr int W = 700;
    constexpr int H = 500;
    for (Noise kind : {Noise::DenseColumns, Noise::NoisySine, Noise::RandomWalk}) {
        SCOPED_TRACE(testing::Message() << "noise " << static_cast<int>(kind));
        std::vector<QPoint> pts =
            noisyLine(kind, W, H, 23, kind == Noise::DenseColumns ? 3000 : 100000);
        pts.push_back(QPoint(pts.back().x(), H - 30)); // down to a base line, as a filled series
        pts.push_back(QPoint(pts.front().x(), H - 30));
        QImage expected = white(W, H);
        referenceFill(expected, pts, QColor(0, 0, 255));
        QImage got = white(W, H);
        {
            PainterCanvas c(&got);
            c.setPen(pen(1, clBlack, psClear));
            c.setBrush(CanvasBrush{rgb(0, 0, 255), true});
            c.polygon(pts);
        }
        EXPECT_EQ(differingPixels(expected, got), 0);
    }
}

// Pieces of at most 64 points reach a vector target too, each starting where the last ended.
TEST(PainterCanvas, VectorTargetsGetPiecesOfAtMost64PointsWithoutGaps) {
    std::vector<QPoint> pts;
    for (int i = 0; i < 1000; ++i)
        pts.push_back(QPoint(10 + i, 300 + ((i * 37) % 101) - 50));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(1200, 600));
    svg.setViewBox(QRect(0, 0, 1200, 600));
    {
        PainterCanvas c(&svg);
        EXPECT_FALSE(c.isRaster());
        c.setPen(pen(1));
        c.polyline(pts);
        EXPECT_EQ(c.stats().longestCall, PolylineReducer::kMaxChunk);
    }
    const QString doc = QString::fromUtf8(buffer.data());
    static const QRegularExpression polylineRe(QStringLiteral("<polyline[^>]*points=\"([^\"]*)\""));
    std::vector<QPoint> joined;
    int pieces = 0;
    for (auto it = polylineRe.globalMatch(doc); it.hasNext();) {
        const QStringList coords = it.next().captured(1).split(
            QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
        ASSERT_EQ(coords.size() % 2, 0);
        std::vector<QPoint> piece;
        for (int i = 0; i < coords.size(); i += 2)
            piece.push_back(QPoint(qRound(coords[i].toDouble()), qRound(coords[i + 1].toDouble())));
        ASSERT_LE(piece.size(), PolylineReducer::kMaxChunk);
        if (!joined.empty()) {
            ASSERT_EQ(piece.front(), joined.back()) << "gap before piece " << pieces;
            joined.insert(joined.end(), piece.begin() + 1, piece.end());
        } else {
            joined = piece;
        }
        ++pieces;
    }
    EXPECT_EQ(pieces, 16); // 1 + ceil(999 / 63)
    EXPECT_EQ(joined, pts);
}

// A 1-pixel line lights both end points; a pen w wide covers w pixels across, starting floor(w/2)
// before its path; moveTo/lineTo runs are gathered into one call.
TEST(PainterCanvas, LineEndsAndPenWidths) {
    QImage img = white(40, 30);
    {
        PainterCanvas c(&img);
        c.setPen(pen(1));
        c.moveTo(QPoint(0, 0));
        c.lineTo(QPoint(10, 0));
        c.flush();
        EXPECT_EQ(c.stats().lineCalls, 1u);
    }
    EXPECT_EQ(inked(img), QRect(QPoint(0, 0), QPoint(10, 0)));

    for (int w = 1; w <= 6; ++w) {
        SCOPED_TRACE(testing::Message() << "width " << w);
        QImage band = white(60, 40);
        {
            PainterCanvas c(&band);
            c.setPen(pen(w));
            c.moveTo(QPoint(20, 20));
            c.lineTo(QPoint(40, 20));
        } // the destructor draws what is gathered
        for (int y = 0; y < 40; ++y) {
            const bool inside = y >= 20 - w / 2 && y < 20 - w / 2 + w;
            EXPECT_EQ(band.pixel(30, y) == kBlack, inside) << "row " << y;
        }
    }

    QImage steps = white(40, 30);
    {
        PainterCanvas c(&steps);
        c.setPen(pen(1));
        c.moveTo(QPoint(1, 1));
        c.lineTo(QPoint(10, 1));
        c.lineTo(QPoint(10, 8));
        c.setPen(pen(1, rgb(255, 0, 0))); // a new pen ends the run
        c.lineTo(QPoint(20, 8));
        c.moveTo(QPoint(30, 2));
        c.setPen(pen(1));
        c.lineTo(QPoint(30, 9));
        c.flush();
        EXPECT_EQ(c.stats().lineCalls, 3u);
        EXPECT_EQ(c.penPos(), QPoint(30, 9));
    }
    EXPECT_EQ(steps.pixel(10, 5), kBlack);
    EXPECT_EQ(steps.pixel(15, 8), qRgb(255, 0, 0));
    EXPECT_EQ(steps.pixel(30, 9), kBlack);
}

// GDI leaves out the right and bottom edge: Rectangle(10, 10, 20, 20) covers pixels 10..19.
TEST(PainterCanvas, RectangleAndEllipseLeaveOutRightAndBottomEdges) {
    for (bool isEllipse : {false, true}) {
        SCOPED_TRACE(isEllipse ? "ellipse" : "rectangle");
        QImage img = white(40, 40);
        {
            PainterCanvas c(&img);
            c.setPen(pen(1));
            c.setBrush(CanvasBrush{rgb(255, 0, 0), true});
            if (isEllipse)
                c.ellipse(10, 10, 20, 20);
            else
                c.rectangle(10, 10, 20, 20);
        }
        EXPECT_EQ(inked(img), QRect(QPoint(10, 10), QPoint(19, 19)));
        EXPECT_EQ(img.pixel(15, 10), kBlack);
        EXPECT_EQ(img.pixel(19, 15), kBlack);
        EXPECT_EQ(img.pixel(15, 15), qRgb(255, 0, 0));
    }

    // Without a pen the fill alone is one pixel smaller, as GDI's is.
    QImage fillOnly = white(40, 40);
    {
        PainterCanvas c(&fillOnly);
        c.setPen(pen(1, clBlack, psClear));
        c.setBrush(CanvasBrush{clBlack, true});
        c.rectangle(10, 10, 20, 20);
    }
    EXPECT_EQ(inked(fillOnly), QRect(QPoint(10, 10), QPoint(18, 18)));

    // Wide pens are centred on the same path; a one-pixel-wide box is a line.
    QImage wide = white(40, 40);
    {
        PainterCanvas c(&wide);
        c.setPen(pen(3));
        c.setBrush(clearBrush());
        c.rectangle(10, 10, 20, 20);
        c.setPen(pen(1));
        c.rectangle(30, 5, 31, 15);
    }
    EXPECT_EQ(inked(wide), QRect(QPoint(9, 5), QPoint(30, 20)));
    EXPECT_EQ(wide.pixel(15, 9), kBlack);
    EXPECT_EQ(wide.pixel(15, 11), kBlack);
    EXPECT_EQ(wide.pixel(15, 12), kWhite);
    EXPECT_EQ(wide.pixel(20, 15), kBlack);
    EXPECT_EQ(inkCount(wide, QRect(30, 0, 1, 40)), 10);
}

// Style 6 keeps the whole outline inside the box, w pixels thick, for rectangles and ellipses.
TEST(PainterCanvas, InsideFramePenStaysInsideTheBox) {
    for (bool isEllipse : {false, true}) {
        for (int w = 1; w <= 7; ++w) {
            SCOPED_TRACE(testing::Message()
                         << (isEllipse ? "ellipse" : "rectangle") << " width " << w);
            QImage img = white(80, 60);
            {
                PainterCanvas c(&img);
                c.setPen(pen(w, clBlack, psInsideFrame));
                c.setBrush(clearBrush());
                if (isEllipse)
                    c.ellipse(10, 10, 61, 41);
                else
                    c.rectangle(10, 10, 61, 41);
            }
            EXPECT_EQ(inked(img), QRect(QPoint(10, 10), QPoint(60, 40)));
            // Thickness at the middle of each side.
            EXPECT_EQ(inkCount(img, QRect(35, 0, 1, 25)), w);
            EXPECT_EQ(inkCount(img, QRect(35, 25, 1, 35)), w);
            EXPECT_EQ(inkCount(img, QRect(0, 25, 35, 1)), w);
            EXPECT_EQ(inkCount(img, QRect(36, 25, 44, 1)), w);
        }
    }
    // A box narrower than the pen is filled by it.
    QImage small = white(20, 20);
    {
        PainterCanvas c(&small);
        c.setPen(pen(6, clBlack, psInsideFrame));
        c.setBrush(clearBrush());
        c.rectangle(5, 5, 9, 15);
    }
    EXPECT_EQ(inked(small), QRect(QPoint(5, 5), QPoint(8, 14)));
    EXPECT_EQ(inkCount(small, QRect(5, 5, 4, 10)), 40);
}

// The focus rectangle is every other pixel of the frame, xored: twice restores the picture.
TEST(PainterCanvas, FocusRectTwiceRestoresThePixels) {
    QImage img = white(60, 40);
    {
        QPainter p(&img);
        p.fillRect(QRect(0, 0, 30, 40), QColor(20, 120, 200));
    }
    const QImage before = img.copy();
    PainterCanvas c(&img);
    ASSERT_TRUE(c.isRaster());
    c.focusRect(QRect(5, 5, 40, 20));
    const int changed = differingPixels(before, img);
    EXPECT_EQ(changed, (2 * 40 + 2 * 18) / 2); // half the frame's 116 pixels
    EXPECT_NE(img.pixel(5, 5), before.pixel(5, 5));
    EXPECT_EQ(img.pixel(6, 5), before.pixel(6, 5));
    EXPECT_EQ(img.pixel(43, 5), before.pixel(43, 5) ^ 0x00FFFFFFu);
    EXPECT_EQ(inkCount(img, QRect(45, 0, 15, 40)), 0); // right edge left out
    c.focusRect(QRect(5, 5, 40, 20));
    EXPECT_EQ(differingPixels(before, img), 0);
}

// Xor and not-xor pens: a line drawn twice disappears; grey not-xor on white is grey.
TEST(PainterCanvas, XorPenModes) {
    const std::vector<QPoint> zig{{5, 5}, {30, 25}, {30, 5}, {50, 20}, {50, 21}, {50, 2}};
    for (PenMode mode : {PenMode::Xor, PenMode::NotXor}) {
        for (int w : {1, 4}) {
            QImage img = white(60, 30);
            const QImage before = img.copy();
            PainterCanvas c(&img);
            c.setPen(pen(w, clGray, psSolid, mode));
            c.polyline(zig);
            EXPECT_GT(differingPixels(before, img), 0);
            if (mode == PenMode::NotXor) {
                EXPECT_EQ(img.pixel(30, 15) & 0xFFFFFF, 0x808080u);
            }
            c.polyline(zig);
            EXPECT_EQ(differingPixels(before, img), 0);
        }
    }
}

// Inverted-copy draws the inverted pen colour (and brush colour) over whatever is there.
TEST(PainterCanvas, InvertedCopyDrawsTheInvertedColour) {
    QImage img = white(40, 40);
    {
        PainterCanvas c(&img);
        c.fillRect(QRect(0, 0, 40, 40), clLime);
        c.setPen(pen(1, rgb(255, 0, 0), psSolid, PenMode::InvertedCopy));
        c.setBrush(CanvasBrush{clLime, true});
        c.rectangle(10, 10, 30, 30);
    }
    EXPECT_EQ(img.pixel(20, 10), qRgb(0, 255, 255)); // outline: inverted red
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 255)); // fill: inverted lime
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 255, 0));     // fillRect is never inverted
}

// Text: top-left anchored, background filled with a solid brush's colour or left alone.
TEST(PainterCanvas, TextBackgroundFollowsTheBrush) {
    CanvasFont f;
    f.face = QStringLiteral("Arial");
    f.height = -20;
    f.color = rgb(0, 0, 255);
    const QString s = QStringLiteral("Hello");
    const int tw = FontFactory::textWidth(f, s);
    const int th = FontFactory::textHeight(f, s);
    ASSERT_GT(tw, 20);
    ASSERT_GT(th, 15);

    QImage solid = white(120, 60);
    QImage clear = white(120, 60);
    for (QImage* img : {&solid, &clear}) {
        PainterCanvas c(img);
        c.setFont(f);
        c.setBrush(img == &solid ? CanvasBrush{rgb(255, 255, 0), true} : clearBrush());
        EXPECT_EQ(c.textWidth(s), tw);
        EXPECT_EQ(c.textHeight(s), th);
        c.textOut(10, 8, s);
    }
    EXPECT_EQ(inked(solid), QRect(10, 8, tw, th));
    EXPECT_EQ(solid.pixel(10, 8), qRgb(255, 255, 0));
    EXPECT_EQ(solid.pixel(10 + tw - 1, 8 + th - 1), qRgb(255, 255, 0));
    const QRect glyphs = inked(clear);
    EXPECT_TRUE(QRect(10, 8, tw, th).contains(glyphs)) << glyphs.x() << "," << glyphs.y();
    EXPECT_GT(glyphs.height(), th / 2);
    // Grey antialiased glyphs: some pixels are neither white nor pure blue, none coloured fringe.
    bool grey = false;
    for (int y = glyphs.top(); y <= glyphs.bottom(); ++y)
        for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
            const QRgb p = clear.pixel(x, y);
            if (p != kWhite && p != qRgb(0, 0, 255)) {
                grey = true;
                EXPECT_EQ(qRed(p), qGreen(p)) << "colour fringe at " << x << "," << y;
            }
        }
    EXPECT_TRUE(grey);
}

// Escapement turns the text counter-clockwise about its top-left anchor.
TEST(PainterCanvas, RotatedTextTurnsAboutItsTopLeft) {
    CanvasFont f;
    f.height = -18;
    const QString s = QStringLiteral("Title");
    const int tw = FontFactory::textWidth(f, s);
    const int th = FontFactory::textHeight(f, s);
    struct Case {
        int escapement;
        QRect box; // where the background lands, anchor (100, 100)
    };
    const Case cases[] = {
        {0, QRect(100, 100, tw, th)},
        {900, QRect(100, 100 - tw, th, tw)},       // reads upwards, text body right of x
        {1800, QRect(100 - tw, 100 - th, tw, th)}, // upside down, left of and above
        {2700, QRect(100 - th, 100, th, tw)},      // reads downwards
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "escapement " << k.escapement);
        QImage img = white(220, 220);
        {
            PainterCanvas c(&img);
            f.escapement = k.escapement;
            c.setFont(f);
            c.setBrush(CanvasBrush{rgb(200, 200, 200), true});
            c.textOut(100, 100, s);
        }
        EXPECT_EQ(inked(img), k.box);
    }
    // 45 degrees: the anchor stays the top-left corner of the turned box.
    QImage img = white(220, 220);
    {
        PainterCanvas c(&img);
        f.escapement = 450;
        c.setFont(f);
        c.setBrush(CanvasBrush{rgb(200, 200, 200), true});
        c.textOut(100, 100, s);
    }
    const QRect box = inked(img);
    const double r = std::sqrt(0.5);
    EXPECT_NEAR(box.left(), 100, 1);
    EXPECT_NEAR(box.right() + 1, 100 + (tw + th) * r, 2);
    EXPECT_NEAR(box.top(), 100 - tw * r, 2);
    EXPECT_NEAR(box.bottom() + 1, 100 + th * r, 2);
}

// Text in the Symbol face shows the Greek letters the Symbol font has at those codes.
TEST(PainterCanvas, SymbolFaceTextShowsGreek) {
    CanvasFont sym;
    sym.face = QStringLiteral("Symbol");
    sym.height = -24;
    CanvasFont serif = sym;
    serif.face = QStringLiteral("Times New Roman");
    QImage a = white(100, 40);
    QImage b = white(100, 40);
    {
        PainterCanvas c(&a);
        c.setFont(sym);
        c.textOut(5, 5, QStringLiteral("abp"));
    }
    {
        PainterCanvas c(&b);
        c.setFont(serif);
        c.textOut(5, 5, QStringLiteral("αβπ"));
    }
    EXPECT_TRUE(inked(a).isValid());
    EXPECT_EQ(differingPixels(a, b), 0);
}

// Arcs run counter-clockwise from the start ray to the end ray; equal rays give the ellipse.
TEST(PainterCanvas, ArcRunsCounterClockwise) {
    auto draw = [](QPoint start, QPoint end) {
        QImage img = white(60, 60);
        PainterCanvas c(&img);
        c.setPen(pen(1));
        c.arc(10, 10, 51, 51, start, end);
        c.flush();
        return img;
    };
    // From 3 o'clock to 12 o'clock: the top-right quarter only.
    const QImage q = draw(QPoint(60, 30), QPoint(30, 0));
    EXPECT_GT(inkCount(q, QRect(31, 0, 29, 29)), 20);
    EXPECT_EQ(inkCount(q, QRect(0, 0, 29, 60)), 0);
    EXPECT_EQ(inkCount(q, QRect(0, 32, 60, 28)), 0);
    // From 12 o'clock to 3 o'clock: the other three quarters.
    const QImage r = draw(QPoint(30, 0), QPoint(60, 30));
    EXPECT_EQ(inkCount(r, QRect(32, 0, 28, 28)), 0);
    EXPECT_GT(inkCount(r, QRect(0, 0, 29, 60)), 40);
    // Same ray twice: the whole ellipse, within the box 10..50.
    const QImage full = draw(QPoint(0, 30), QPoint(0, 30));
    EXPECT_EQ(inked(full), QRect(QPoint(10, 10), QPoint(50, 50)));
}

TEST(PainterCanvas, FillRectPixelsAndClip) {
    QImage img = white(50, 50);
    {
        PainterCanvas c(&img);
        c.fillRect(QRect(5, 5, 10, 4), clBlack);
        c.setPixel(40, 40, rgb(255, 0, 0));
        c.setClipRect(QRect(20, 20, 10, 10));
        c.setPen(pen(1));
        c.polyline(std::vector<QPoint>{{0, 25}, {49, 25}});
        c.fillRect(QRect(0, 0, 50, 3), clBlack); // clipped away
        c.setClipRect(std::nullopt);
        c.polyline(std::vector<QPoint>{{0, 45}, {9, 45}});
    }
    EXPECT_EQ(inkCount(img, QRect(5, 5, 10, 4)), 40);
    EXPECT_EQ(img.pixel(15, 5), kWhite);
    EXPECT_EQ(img.pixel(5, 9), kWhite);
    EXPECT_EQ(img.pixel(40, 40), qRgb(255, 0, 0));
    EXPECT_EQ(inkCount(img, QRect(0, 25, 50, 1)), 10);
    EXPECT_EQ(img.pixel(20, 25), kBlack);
    EXPECT_EQ(img.pixel(29, 25), kBlack);
    EXPECT_EQ(inkCount(img, QRect(0, 0, 50, 3)), 0);
    EXPECT_EQ(inkCount(img, QRect(0, 45, 50, 1)), 10);
}

TEST(PainterCanvas, StretchImageScalesAndMirrors) {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    QImage img = white(50, 30);
    {
        PainterCanvas c(&img);
        c.stretchImage(QRect(0, 0, 20, 10), src);
        c.stretchImage(QRect(45, 15, -20, 10), src);   // negative width: mirrored, 25..44
        c.stretchImage(QRect(0, 0, 10, 10), QImage()); // nothing to draw
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(19, 9), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(20, 5), kWhite);
    EXPECT_EQ(img.pixel(25, 20), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(44, 20), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(45, 20), kWhite);
    EXPECT_EQ(img.pixel(24, 20), kWhite);
}

// Dashed pens and xor modes get the line whole: a piece boundary would restart the dash pattern
// or xor a joint twice. Inverted-copy is a copy and is thinned as usual.
TEST(PainterCanvas, DashedAndXorLinesReachQtWhole) {
    std::vector<QPoint> pts;
    for (int i = 0; i < 300; ++i)
        pts.push_back(QPoint(5 + i, 50 + (i * 17) % 23));
    struct Case {
        CanvasPen pen;
        std::size_t longest;
    };
    const Case cases[] = {
        {pen(2, clBlack, psDash), 300},
        {pen(2, clBlack, psSolid, PenMode::Xor), 300},
        {pen(2, clBlack, psSolid, PenMode::NotXor), 300},
        {pen(2, clBlack, psSolid, PenMode::InvertedCopy), PolylineReducer::kMaxChunk},
        {pen(2, clBlack, psInsideFrame), PolylineReducer::kMaxChunk},
    };
    for (const Case& k : cases) {
        QImage img = white(320, 100);
        PainterCanvas c(&img);
        c.setPen(k.pen);
        c.polyline(pts);
        EXPECT_EQ(c.stats().longestCall, k.longest);
    }
}

// On a painter that already clips (a widget's paint event), setClipRect narrows that clip and
// clearing it goes back to it, never beyond.
TEST(PainterCanvas, ClipNarrowsThePaintersOwnClip) {
    QImage img = white(60, 20);
    {
        QPainter p(&img);
        p.setClipRect(QRect(10, 0, 40, 20));
        PainterCanvas c(p);
        c.setPen(pen(1));
        c.setClipRect(QRect(0, 0, 30, 20));
        c.polyline(std::vector<QPoint>{{0, 5}, {59, 5}});
        c.setClipRect(std::nullopt);
        c.polyline(std::vector<QPoint>{{0, 10}, {59, 10}});
    }
    EXPECT_EQ(inked(img.copy(0, 5, 60, 1)), QRect(10, 0, 20, 1));
    EXPECT_EQ(inked(img.copy(0, 10, 60, 1)), QRect(10, 0, 40, 1));
}

// A PDF page takes every call (xor modes and the focus rectangle drawn plainly there).
TEST(PainterCanvas, PdfTargetTakesEveryCall) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        PainterCanvas c(&pdf);
        EXPECT_FALSE(c.isRaster());
        c.setPen(pen(3, rgb(200, 0, 0), psSolid, PenMode::Xor));
        c.setBrush(CanvasBrush{rgb(0, 200, 0), true});
        c.rectangle(100, 100, 900, 500);
        c.ellipse(1000, 100, 1600, 500);
        c.roundRect(100, 600, 900, 900, 80, 80);
        c.arc(1000, 600, 1600, 900, QPoint(1600, 750), QPoint(1300, 600));
        c.polygon(std::vector<QPoint>{{100, 1000}, {900, 1000}, {500, 1400}});
        c.moveTo(QPoint(1000, 1000));
        c.lineTo(QPoint(1600, 1400));
        c.focusRect(QRect(1000, 1000, 600, 400));
        c.setPixel(50, 50, clBlack);
        c.fillRect(QRect(60, 60, 10, 10), clBlack);
        CanvasFont f;
        f.height = -100;
        f.escapement = 300;
        c.setFont(f);
        c.textOut(100, 1600, QStringLiteral("Corvix"));
        QImage tiny(2, 2, QImage::Format_RGB32);
        tiny.fill(Qt::red);
        c.stretchImage(QRect(1000, 1600, 400, 200), tiny);
    }
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    EXPECT_GT(buffer.data().size(), 1000);
}

TEST(PainterCanvas, VisibleAreaIsTheDevice) {
    // What drawing bounds its work by: the device's pixels in the painter's coordinates.
    QImage plain(200, 100, QImage::Format_RGB32);
    EXPECT_EQ(PainterCanvas(&plain).visibleArea(), QRect(0, 0, 200, 100));
    // The page view's cache at a device pixel ratio of 2 holds half as many page pixels.
    QImage sharp(200, 100, QImage::Format_RGB32);
    sharp.setDevicePixelRatio(2);
    EXPECT_EQ(PainterCanvas(&sharp).visibleArea(), QRect(0, 0, 100, 50));
    // A painter moved by the caller: the same pixels, seen from where it now stands.
    QImage moved(200, 100, QImage::Format_RGB32);
    QPainter p(&moved);
    p.translate(-50, 30);
    EXPECT_EQ(PainterCanvas(p).visibleArea(), QRect(50, -30, 200, 100));
    p.end();
    // A canvas with no device falls back to the fixed area every other canvas has.
    QImage none;
    EXPECT_EQ(PainterCanvas(&none).visibleArea().width(), 1 << 15);
}
