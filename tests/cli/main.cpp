#include <QGuiApplication>
#include <gtest/gtest.h>

// The command line measures text with the real fonts but opens no window: a GUI application
// on the offscreen platform, as the program makes for it.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CORVIX_VIRTUAL_PRINTER", "1");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
