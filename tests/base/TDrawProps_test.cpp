/*
 * Tests TDrawProps, which maps world coordinates to device pixels through a scale and offset on
 * each axis. The tests cover the ties-to-even rounding in X and Y, the floating forms XF and YF
 * and their inverses, and SetWindow, which fits a world window into a device rectangle with
 * optional aspect keeping, centring and margin. They also cover the rotation matrix that SetAngles
 * builds from two angles, and Assign together with the option letters.
 */
#include "base/TDrawProps.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// World and device coordinates coincide here, so the test below sees only the rounding that X and
// Y apply.
TDrawProps identity() {
    TDrawProps d;
    d.XScale = 1;
    d.XOffset = 0;
    d.YScale = 1;
    d.YOffset = 0;
    return d;
}

} // namespace

TEST(TDrawProps, ConversionsRoundTiesToEven) {
    const TDrawProps d = identity();
    struct Row {
        double v;
        int expected;
    };
    // A half goes to the even neighbour on both signs: 2.5 to 2, 3.5 to 4. Values a hair off the
    // half go to the nearer integer.
    for (const Row& r : {Row{2.5, 2}, Row{3.5, 4}, Row{-2.5, -2}, Row{-3.5, -4}, Row{0.5, 0},
                         Row{1.5, 2}, Row{2.4999, 2}, Row{2.5001, 3}}) {
        EXPECT_EQ(d.X(r.v), r.expected) << r.v;
        EXPECT_EQ(d.Y(r.v), r.expected) << r.v;
    }
}

TEST(TDrawProps, ScaledConversionsAndInverse) {
    TDrawProps d;
    d.XScale = 23.622047244094488L;
    d.XOffset = -100;
    d.YScale = -4;
    d.YOffset = 500;
    // Worked: XF(10) = 23.622… × 10 − 100 = 136.22, and X rounds it to 136. Y(10) = −4 × 10 + 500
    // = 460. YF(3) − YF(0) is 3 times the scale, −12.
    EXPECT_EQ(d.X(10), 136); // 236.22 - 100
    EXPECT_DOUBLE_EQ(d.XF(10), static_cast<double>(23.622047244094488L * 10 - 100));
    EXPECT_EQ(d.Y(10), 460);
    EXPECT_DOUBLE_EQ(d.YF(3) - d.YF(0), -12.0);
    // InvX undoes XF, and InvY maps 460 back to the world 10 that Y sent there.
    EXPECT_NEAR(d.InvX(d.XF(12.345)), 12.345, 1e-12);
    EXPECT_DOUBLE_EQ(d.InvY(460), 10.0);
    // NaN and huge values never reach the integer cast unguarded.
    EXPECT_EQ(d.X(std::nan("")), 0);
    // An oversized result is clamped to 1073741824, 2 to the 30th, rather than cast.
    EXPECT_EQ(d.X(1e300), 1073741824);
}

TEST(TDrawProps, InverseOfZeroScaleIsZero) {
    TDrawProps d;
    d.XScale = 0;
    d.YScale = 0;
    d.XOffset = 7;
    // A zero scale would make the inverse divide by zero; instead 0 comes back whatever the
    // coordinate and offset.
    EXPECT_EQ(d.InvX(123), 0.0);
    EXPECT_EQ(d.InvY(-5), 0.0);
}

TEST(TDrawProps, SetWindowZeroExtentStaysFinite) {
    TDrawProps d;
    // The window 5..5 across and 3..3 up has no extent. The test expects it widened to 0.1 units:
    // 100 px / 0.1 = 1000 across and 50 px / 0.1 = 500 up, negative as when top lies above bottom.
    // X(5) = 0 and Y(3.1) = 0 put the widened window's left and top edges at the rectangle's
    // corner.
    d.SetWindow(false, false, DeviceRect{0, 0, 100, 50}, 5, 5, 3, 3);
    EXPECT_TRUE(std::isfinite(static_cast<double>(d.XScale)));
    EXPECT_NEAR(static_cast<double>(d.XScale), 1000.0, 1e-9); // 100 px over 0.1 units
    EXPECT_NEAR(static_cast<double>(d.YScale), -500.0, 1e-9);
    EXPECT_EQ(d.X(5), 0);
    EXPECT_EQ(d.Y(3.1), 0);
}

TEST(TDrawProps, SetWindowKeepsAspectAndCentres) {
    TDrawProps d;
    // A rectangle twice as wide as high and a square window: both scales take the vertical
    // one and the window is centred horizontally.
    d.SetWindow(true, true, DeviceRect{0, 0, 200, 100}, 0, 10, 10, 0);
    // Worked: 200 by 100 px over 10 by 10 units allows 20 and 10 px per unit. The smaller, 10,
    // applies on both axes, so the 100 px picture is shifted by (200 − 100) / 2 = 50, giving X(0)
    // = 50 and X(10) = 150.
    EXPECT_DOUBLE_EQ(static_cast<double>(d.XScale), 10.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.YScale), -10.0);
    EXPECT_EQ(d.X(0), 50);
    EXPECT_EQ(d.X(10), 150);
    EXPECT_EQ(d.Y(10), 0);
    EXPECT_EQ(d.Y(0), 100);

    // Without centring the window starts at the rectangle's top-left corner.
    TDrawProps e;
    e.SetWindow(false, true, DeviceRect{0, 0, 200, 100}, 0, 10, 10, 0);
    EXPECT_EQ(e.X(0), 0);
    EXPECT_EQ(e.Y(10), 0);
}

TEST(TDrawProps, SetWindowMarginOnEverySide) {
    // The page view's use: y downward (top < bottom) gives a positive vertical scale.
    TDrawProps d;
    d.Margin = 0.05;
    // Margin is a fraction of the extent added on each side: 1000 × 0.05 = 50 units per side, so
    // 1100 units span 110 px and the scale is 0.1. X(0) = 50 × 0.1 = 5.
    d.SetWindow(true, true, DeviceRect{0, 0, 110, 110}, 0, 1000, 0, 1000);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.XScale), 0.1);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.YScale), 0.1);
    EXPECT_EQ(d.X(0), 5);
    EXPECT_EQ(d.Y(0), 5);
    EXPECT_EQ(d.X(1000), 105);
    EXPECT_EQ(d.Y(1000), 105);
}

TEST(TDrawProps, SetAnglesBuildsRotation) {
    TDrawProps d;
    d.AngleA = 0;
    d.AngleB = 180;
    // AngleA 0 with AngleB 180 is a half turn about the second axis: the first and third diagonal
    // entries become −1 and the second stays 1.
    d.SetAngles();
    const double expected[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(d.Rotation[i], expected[i], 1e-15) << i;
    d.AngleA = 90;
    d.AngleB = 0;
    // A quarter turn by AngleA alone puts its sine terms, 1 and −1, at indices 1 and 3 of the nine
    // entries.
    d.SetAngles();
    EXPECT_NEAR(d.Rotation[1], 1.0, 1e-15);
    EXPECT_NEAR(d.Rotation[3], -1.0, 1e-15);
}

TEST(TDrawProps, AssignCopiesEveryField) {
    TDrawProps a;
    a.AngleA = 12;
    a.XScale = 3.25L;
    a.Tag1 = 7;
    a.Tag2 = -3;
    a.setOption('S', true);
    a.setOption('L', true);
    a.Margin = 0.2;
    TDrawProps b;
    // After Assign the two compare equal. Options lists the letters sorted, LS, although S was set
    // first. Clearing S in the copy removes only that letter and leaves the source untouched.
    b.Assign(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b.Options, QByteArray("LS"));
    b.setOption('S', false);
    EXPECT_EQ(b.Options, QByteArray("L"));
    EXPECT_TRUE(a.hasOption('S'));
}
