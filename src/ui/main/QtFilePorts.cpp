/*
 * Wraps Qt's static file dialogs for the file dialog port. Each method passes the parent, title,
 * starting directory and filter. It turns an empty result, which is what the dialogs return on
 * cancel, into nullopt, so callers see a cancelled dialog as no value.
 */
#include "ui/main/QtFilePorts.h"

#include <QFileDialog>

namespace corvix {

std::optional<QString> QtFileDialogPort::openFile(const QString& title, const QString& filter,
                                                  const QString& dir) {
    // Qt takes the directory before the filter, the reverse of the port's last two parameters.
    const QString path = QFileDialog::getOpenFileName(parent_, title, dir, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QStringList> QtFileDialogPort::openFiles(const QString& title, const QString& filter,
                                                       const QString& dir) {
    const QStringList paths = QFileDialog::getOpenFileNames(parent_, title, dir, filter);
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

std::optional<QString> QtFileDialogPort::saveFile(const QString& title, const QString& filter,
                                                  const QString& dir) {
    const QString path = QFileDialog::getSaveFileName(parent_, title, dir, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace corvix
