#include "base/TDrawProps.h"
#include <gtest/gtest.h>

using namespace corvix;

TEST(TDrawProps, TiesToEven) {
    TDrawProps d;
    d.XScale = 1;
    d.XOffset = 0;
    EXPECT_EQ(d.X(2.5), 2);
    EXPECT_EQ(d.X(3.5), 4);
}
