#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The settings tests write the program's settings: they get a home of their own, whoever
// runs them, so that a developer's own settings are never touched. Style records hold fonts,
// so a GUI application is made (offscreen unless told otherwise).
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
