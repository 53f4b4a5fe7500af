#pragma once
// Text is measured with real fonts, and SVG pictures draw text: both need a GUI application.
// A fuzz target makes one, on the offscreen platform unless another is asked for, for the
// whole run. True the first time, so that a target can set up what goes with it once.
#include <QGuiApplication>

inline bool ensureFuzzApp(const char* name) {
    static char argv0[64] = {};
    static int argc = 1;
    static char* argv[] = {argv0, nullptr};
    static QGuiApplication* app = nullptr;
    if (app)
        return false;
    qstrncpy(argv0, name, sizeof argv0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(argc, argv);
    return true;
}
