#include <QGuiApplication>
#include <gtest/gtest.h>

// Style records hold fonts; a GUI application keeps the font code happy (offscreen under
// CTest, which also points HOME and XDG_CONFIG_HOME at a folder of its own for the settings).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
