#pragma once
// The platform side of the file dialog port.
#include "ports/Ports.h"

class QWidget;

namespace corvix {

// The platform's file dialogs. Filters come in Qt's form: "Text (*.txt);;All Files (*)".
class QtFileDialogPort : public FileDialogPort {
  public:
    explicit QtFileDialogPort(QWidget* parent) : parent_(parent) {}
    std::optional<QString> openFile(const QString& title, const QString& filter,
                                    const QString& dir = {}) override;
    std::optional<QString> saveFile(const QString& title, const QString& filter,
                                    const QString& dir = {}) override;
    std::optional<QStringList> openFiles(const QString& title, const QString& filter,
                                         const QString& dir = {}) override;

  private:
    QWidget* parent_;
};

} // namespace corvix
