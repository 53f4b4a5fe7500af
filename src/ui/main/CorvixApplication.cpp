#include "ui/main/CorvixApplication.h"

#include "app/Texts.h"
#include "ui/Texts.h"
#include <QMessageBox>
#include <new>

namespace corvix {

CorvixApplication::CorvixApplication(int& argc, char** argv) : QApplication(argc, argv) {
    sayOutOfMemory = [](const QString& text) {
        QMessageBox::critical(activeWindow(), texts::messageBoxTitle(), text);
    };
}

bool CorvixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The failed allocation was a large one (small ones do not fail first), so the
        // message itself still has room; if even that fails, the command stays stopped.
        try {
            if (sayOutOfMemory)
                sayOutOfMemory(texts::outOfMemory());
        } catch (const std::bad_alloc&) {
        }
        return true;
    }
}

} // namespace corvix
