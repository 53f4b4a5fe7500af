#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The platform's ports on the offscreen platform: the settings tests get a home of their own,
// so that a developer's own settings are never touched, and the printer is the virtual one.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CORVIX_VIRTUAL_PRINTER", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
