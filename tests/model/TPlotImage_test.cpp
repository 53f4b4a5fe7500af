// The image value: corners, the corner-drag rule with its 1 mm floor and the aspect lock,
// the ratio of a picture, and copies that share their picture until written.
#include "model/TPlotImage.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace corvix;

namespace {

// Builds an image with its fields set straight, so that each case starts from a known origin,
// size, ratio and lock.
TPlotImage image(double x, double y, double w, double h, double ratio, bool ar) {
    TPlotImage im;
    im.XOrig = x;
    im.YOrig = y;
    im.Width = w;
    im.Height = h;
    im.Ratio = ratio;
    im.AR = ar;
    return im;
}

// One row of the drag table: the image before, the corner dragged (0 moves the whole image to the
// point, keeping its size), the point dragged to, and the expected origin and size afterwards.
struct MoveCase {
    const char* what;
    TPlotImage before;
    int corner;
    double x, y;
    double xOrig, yOrig, width, height;
};

} // namespace

TEST(TPlotImage, DefaultsAndCorners) {
    const TPlotImage d;
    EXPECT_EQ(d.Width, 50.0);
    EXPECT_EQ(d.Height, 50.0);
    EXPECT_EQ(d.Ratio, 0.0);
    EXPECT_FALSE(d.Border);
    EXPECT_TRUE(d.AR);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_TRUE(d.Picture.isNull());

    // The origin is the bottom-left corner. With origin (10, 100) and size 40 × 30, the top edge
    // is 100 − 30 = 70 and the right edge is 10 + 40 = 50.
    const TPlotImage im = image(10, 100, 40, 30, 0, false);
    // 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left; y grows downwards.
    EXPECT_EQ(im.CornerX(1), 10);
    EXPECT_EQ(im.CornerY(1), 70);
    EXPECT_EQ(im.CornerX(2), 50);
    EXPECT_EQ(im.CornerY(2), 70);
    EXPECT_EQ(im.CornerX(3), 50);
    EXPECT_EQ(im.CornerY(3), 100);
    EXPECT_EQ(im.CornerX(4), 10);
    EXPECT_EQ(im.CornerY(4), 100);
}

TEST(TPlotImage, MoveCornerTable) {
    // Worked rows: corner 3 of (10, 100, 40, 30) dragged to (60, 110) keeps the top edge at 70 and
    // the left edge at 10, giving 50 × 40. With the lock and ratio 0.75, corner 2 dragged to (40,
    // 40) asks for height 60, so the width becomes 60 / 0.75 = 80. For the flat picture, width 600
    // × 0.01 gives height 6, and the top edge 95 is kept, so YOrig is 101.
    const MoveCase cases[] = {
        {"move keeps the size", image(10, 100, 40, 30, 0, false), 0, 20, 90, 20, 90, 40, 30},
        {"corner 3 widens and lowers", image(10, 100, 40, 30, 0, false), 3, 60, 110, 10, 110, 50,
         40},
        {"corner 1 moves the origin without AR", image(10, 100, 40, 30, 0, false), 1, 15, 75, 15,
         100, 35, 25},
        {"AR: corner 2 ten mm right gives 60 x 45, lower edge kept",
         image(0, 100, 50, 37.5, 0.75, true), 2, 60, 62.5, 0, 100, 60, 45},
        {"AR: corner 3 wider keeps the top edge", image(0, 60, 40, 20, 0.5, true), 3, 60, 60, 0, 70,
         60, 30},
        {"AR: corner 4 keeps the right edge and the top edge", image(10, 100, 40, 30, 0.75, true),
         4, 0, 100, 0, 107.5, 50, 37.5},
        {"AR: a taller drag widens instead", image(0, 100, 40, 30, 0.75, true), 2, 40, 40, 0, 100,
         80, 60},
        {"corner 1 past the right edge stops at 1 mm", image(10, 100, 40, 30, 0, false), 1, 80, 75,
         80, 100, 1, 25},
        {"corner 3 above the top edge stops at 1 mm", image(10, 100, 40, 30, 0, false), 3, 50, 20,
         10, 20, 40, 1},
        {"corner 2 left of the left edge stops at 1 mm", image(10, 100, 40, 30, 0, false), 2, 0, 70,
         10, 100, 1, 30},
        {"ratio 0 (stored with three decimals) leaves the drag as it is",
         image(0, 100, 50, 5, 0.0, true), 3, 70, 100, 0, 100, 70, 5},
        {"a non-finite ratio is not used", image(0, 100, 50, 5, std::nan(""), true), 3, 70, 100, 0,
         100, 70, 5},
        {"an infinite ratio is not used",
         image(0, 100, 50, 5, std::numeric_limits<double>::infinity(), true), 2, 70, 95, 0, 100, 70,
         5},
        {"a flat picture: the height follows the width", image(0, 100, 500, 5, 0.01, true), 3, 600,
         100, 0, 101, 600, 6},
    };
    // Each row drags its own copy of the image, so one row's result never feeds the next.
    for (const MoveCase& c : cases) {
        TPlotImage im = c.before;
        im.MoveCorner(c.corner, c.x, c.y);
        EXPECT_DOUBLE_EQ(im.XOrig, c.xOrig) << c.what;
        EXPECT_DOUBLE_EQ(im.YOrig, c.yOrig) << c.what;
        EXPECT_DOUBLE_EQ(im.Width, c.width) << c.what;
        EXPECT_DOUBLE_EQ(im.Height, c.height) << c.what;
        EXPECT_TRUE(std::isfinite(im.Width) && std::isfinite(im.Height)) << c.what;
    }
}

// Corners 1 and 4 are dragged right of the right edge and corners 1 and 2 below the bottom edge;
// the others go the opposite way. Corner 0 is a plain move to (−500, −500), and it must still lift
// the 0.2 mm width to 1 mm.
TEST(TPlotImage, SizesNeverFallBelowOneMillimetre) {
    // Every corner dragged far past the opposite edges, with and without the lock.
    for (bool ar : {false, true}) {
        for (int corner = 0; corner <= 4; ++corner) {
            TPlotImage im = image(10, 100, 40, 30, 0.75, ar);
            im.Width = 0.2; // a size typed into the dialog below the floor
            im.MoveCorner(corner, corner == 1 || corner == 4 ? 500 : -500,
                          corner == 1 || corner == 2 ? 500 : -500);
            EXPECT_GE(im.Width, 1.0) << corner << ar;
            EXPECT_GE(im.Height, 1.0) << corner << ar;
        }
    }
}

// The ratio is height over width: 300 / 400 = 0.75 and 20 / 1 = 20. A null picture gives 0, the
// ratio that leaves a locked drag unscaled.
TEST(TPlotImage, RatioOfAPicture) {
    EXPECT_DOUBLE_EQ(TPlotImage::pictureRatio(QImage(400, 300, QImage::Format_RGB32)), 0.75);
    EXPECT_DOUBLE_EQ(TPlotImage::pictureRatio(QImage(1, 20, QImage::Format_RGB32)), 20.0);
    EXPECT_EQ(TPlotImage::pictureRatio(QImage()), 0.0);
}

// QImage copies share their pixel data until one of them is written. The final inequality shows
// that comparing two images takes the picture's content into account.
TEST(TPlotImage, CopiesShareThePictureUntilWritten) {
    TPlotImage a = image(1, 2, 3, 4, 0.5, false);
    a.Picture = QImage(8, 8, QImage::Format_RGB32);
    a.Picture.fill(Qt::red);
    a.FileName = QStringLiteral("/p/a.jpg");
    a.Kind = PictureKind::Jpeg;
    a.Border = true;
    TPlotImage b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Picture.constBits(), b.Picture.constBits()); // shared, not duplicated
    b.Picture.setPixel(0, 0, qRgb(0, 0, 255));
    EXPECT_EQ(a.Picture.pixel(0, 0), qRgb(255, 0, 0)); // writing the copy detaches it
    EXPECT_NE(a, b);
}
