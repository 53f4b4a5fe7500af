#include "app/CommandLine.h"
#include "cli/Cli.h"
#include "ui/main/CorvixApplication.h"
#include "ui/main/TMainForm.h"
#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);

    if (corvix::isCliInvocation(words)) {
        // No window, but text is measured with the real fonts (layout before writing): a GUI
        // application on the offscreen platform unless one was asked for.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        return corvix::runCli(words, out, err);
    }

    corvix::CorvixApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvix"));
    QApplication::setOrganizationName(QStringLiteral("Marrick"));
    corvix::TMainForm form;
    form.setStartArgs(corvix::parseStartArgs(words));
    form.setShowTitleAtStart(true);
    form.show();
    return app.exec();
}
