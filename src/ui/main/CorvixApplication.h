#pragma once
// The window program's application object. Every command runs inside an event it delivers, so
// this is where a command that runs out of memory is stopped and said, instead of the program
// aborting. The session has put the document back as it was by then (Session::edit).
#include <QApplication>
#include <functional>

namespace corvix {

class CorvixApplication : public QApplication {
  public:
    CorvixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Says that a command ran out of memory; a message box unless replaced (tests record it).
    std::function<void(const QString&)> sayOutOfMemory;
};

} // namespace corvix
