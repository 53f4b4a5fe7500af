#pragma once
// Driving a command that opens a modal dialog: the step runs on the dialog once it is up,
// while the command waits in its exec().
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace corvix::testing {

// Runs `step` on the modal dialog of type T once it is up.
template <class T> void whenModal(std::function<void(T*)> step) {
    auto* poll = new std::function<void()>();
    *poll = [poll, step] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(20, *poll);
            return;
        }
        step(dlg);
        delete poll;
    };
    QTimer::singleShot(20, *poll);
}

} // namespace corvix::testing
