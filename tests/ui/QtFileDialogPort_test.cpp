// The file dialog port on the offscreen platform.
#include "ui/main/QtFilePorts.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Returns the first visible file dialog among the top-level widgets, or null while none is open
// yet.
QFileDialog* openFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Answers the next file dialog once it shows: with `path` typed in, or cancelled when empty.
void answerFileDialog(const QString& path, QString* title, QStringList* filters) {
    // The answer goes through a timer because openFile blocks inside the dialog's event loop,
    // where the timer still fires; if no dialog is up yet, it schedules itself again 50 ms later.
    QTimer::singleShot(50, [=] {
        QFileDialog* d = openFileDialog();
        if (!d) {
            answerFileDialog(path, title, filters);
            return;
        }
        *title = d->windowTitle();
        *filters = d->nameFilters();
        if (path.isEmpty()) {
            // Rejecting is how an empty path stands for the user cancelling.
            d->reject();
            return;
        }
        // The path is typed into the dialog's file-name edit, found by its object name, and then
        // accept acts as OK.
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(d)->accept();
    });
}

} // namespace

TEST(QtFileDialogPort, ChosenFileOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // The port is built with no parent window.
    QtFileDialogPort port(nullptr);
    QString title;
    QStringList filters;
    answerFileDialog(path, &title, &filters);
    const auto chosen =
        port.openFile(QStringLiteral("Import"),
                      QStringLiteral("Data Files (*.txt *.csv);;All Files (*)"), dir.path());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, path);
    EXPECT_EQ(title, "Import");
    // The filter string split at ";;" reaches the dialog as two name filters.
    EXPECT_EQ(filters, (QStringList{"Data Files (*.txt *.csv)", "All Files (*)"}));

    answerFileDialog(QString(), &title, &filters);
    // Without a start folder, a cancelled dialog still gives an empty optional.
    EXPECT_FALSE(port.openFile(QStringLiteral("Import"), QStringLiteral("All Files (*)")));

    const QString saved = dir.filePath(QStringLiteral("new.stm"));
    answerFileDialog(saved, &title, &filters);
    // saveFile returns the typed path although the file does not exist yet.
    EXPECT_EQ(port.saveFile(QStringLiteral("Save"), QStringLiteral("Series Template (*.stm)"),
                            dir.path()),
              std::optional<QString>(saved));
}
