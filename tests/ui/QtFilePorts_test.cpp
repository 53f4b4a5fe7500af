// The system clipboard and file dialog ports on the offscreen platform.
#include "ui/main/QtFilePorts.h"
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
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
    // The timer fires inside the blocking dialog's event loop; if no dialog is visible yet, it
    // reschedules itself 50 ms later until one appears.
    QTimer::singleShot(50, [=] {
        QFileDialog* d = openFileDialog();
        if (!d) {
            answerFileDialog(path, title, filters);
            return;
        }
        *title = d->windowTitle();
        *filters = d->nameFilters();
        // An empty path means the answer is a cancel.
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        // The path goes into the dialog's file-name edit, found by its object name, before accept
        // acts as OK.
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog*>(d)->accept();
    });
}

} // namespace

TEST(QtClipboardPort, TextAndPictures) {
    QtClipboardPort port;
    // Tabs and CRLF must come back unchanged, since pasted table text depends on them.
    port.setText(QStringLiteral("1\t2\r\n"));
    EXPECT_TRUE(port.hasText());
    EXPECT_EQ(port.text(), "1\t2\r\n");
    port.clear();
    EXPECT_FALSE(port.hasText());
    // Setting an empty string leaves hasText false, so there is nothing to paste.
    port.setText(QString());
    EXPECT_FALSE(port.hasText()); // empty text is no text to paste

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // setPicture puts each non-empty byte array on the clipboard under its own MIME type: EMF, SVG
    // and PNG.
    port.setPicture(QByteArray("EMF bytes"), QByteArray("<svg/>"), png);
    const QMimeData* m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data(QStringLiteral("image/x-emf")), "EMF bytes");
    EXPECT_EQ(m->data(QStringLiteral("image/svg+xml")), "<svg/>");
    EXPECT_EQ(m->data(QStringLiteral("image/png")), png);
    // Beyond the raw formats, the clipboard must also report an image.
    EXPECT_TRUE(m->hasImage());
    EXPECT_FALSE(port.hasText()); // a picture replaces the text

    // Empty EMF and PNG arrays leave those formats off, and the earlier ones are gone because the
    // clipboard content is replaced as a whole.
    port.setPicture(QByteArray(), QByteArray("<svg/>"), QByteArray());
    m = QApplication::clipboard()->mimeData();
    EXPECT_FALSE(m->hasFormat(QStringLiteral("image/x-emf")));
    EXPECT_FALSE(m->hasFormat(QStringLiteral("image/png")));
    EXPECT_TRUE(m->hasFormat(QStringLiteral("image/svg+xml")));
}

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
    // The ";;" separated filter string arrives as two name filters.
    EXPECT_EQ(filters, (QStringList{"Data Files (*.txt *.csv)", "All Files (*)"}));

    answerFileDialog(QString(), &title, &filters);
    // A cancelled dialog gives an empty optional.
    EXPECT_FALSE(port.openFile(QStringLiteral("Import"), QStringLiteral("All Files (*)")));

    const QString saved = dir.filePath(QStringLiteral("new.stm"));
    answerFileDialog(saved, &title, &filters);
    // saveFile returns the typed path even though the file does not exist yet.
    EXPECT_EQ(port.saveFile(QStringLiteral("Save"), QStringLiteral("Series Template (*.stm)"),
                            dir.path()),
              std::optional<QString>(saved));
}
