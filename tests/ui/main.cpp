#include "ui/main/CorvixApplication.h"
#include <gtest/gtest.h>

// Widget tests run on the offscreen platform with the virtual printer.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CORVIX_VIRTUAL_PRINTER", "1");
    corvix::CorvixApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
