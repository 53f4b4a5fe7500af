#include <QCoreApplication>
#include <gtest/gtest.h>

// The data layer needs no windows: a core application is enough.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
