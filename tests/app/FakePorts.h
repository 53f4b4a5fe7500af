#pragma once
// Ports for the app tests: a prompter that keeps its errors and answers Cancel, and file
// dialogs that give one answer and keep the filters they were opened with.
#include "ports/Ports.h"
#include <QStringList>
#include <optional>

namespace corvix::testing {

struct FakePrompter : Prompter {
    QStringList errors;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString&, int) override {}
    void information(const QString&, int) override {}
    Button confirm(const QString&, Buttons, int) override { return Button::Cancel; }
};

struct FakeFiles : FileDialogPort {
    std::optional<QString> answer; // what every dialog gives
    QString filter;                // of the last dialog
    QStringList filters;           // of every dialog, in order
    int calls = 0;
    std::optional<QString> openFile(const QString&, const QString& f, const QString&) override {
        return asked(f);
    }
    std::optional<QString> saveFile(const QString&, const QString& f, const QString&) override {
        return asked(f);
    }

  private:
    std::optional<QString> asked(const QString& f) {
        ++calls;
        filter = f;
        filters << f;
        return answer;
    }
};

} // namespace corvix::testing
