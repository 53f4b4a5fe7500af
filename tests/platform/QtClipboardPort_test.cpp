// The system clipboard port on the offscreen platform.
#include "platform/QtClipboardPort.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace corvix;

// Tabs and CRLF line ends come back unchanged. Both clearing the clipboard and setting an empty
// string leave hasText false.
TEST(QtClipboardPort, TextAndPictures) {
    QtClipboardPort port;
    port.setText(QStringLiteral("1\t2\r\n"));
    EXPECT_TRUE(port.hasText());
    EXPECT_EQ(port.text(), "1\t2\r\n");
    port.clear();
    EXPECT_FALSE(port.hasText());
    port.setText(QString());
    EXPECT_FALSE(port.hasText()); // empty text is no text to paste

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // The arguments are EMF, SVG and PNG bytes, in that order, and each goes under its own MIME
    // type. Because PNG data is present, hasImage is also true.
    port.setPicture(QByteArray("EMF bytes"), QByteArray("<svg/>"), png);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data(QStringLiteral("image/x-emf")), "EMF bytes");
    EXPECT_EQ(m->data(QStringLiteral("image/svg+xml")), "<svg/>");
    EXPECT_EQ(m->data(QStringLiteral("image/png")), png);
    EXPECT_TRUE(m->hasImage());
    EXPECT_FALSE(port.hasText()); // a picture replaces the text

    // An empty byte array leaves its format out altogether rather than storing it empty.
    port.setPicture(QByteArray(), QByteArray("<svg/>"), QByteArray());
    m = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(m->hasFormat(QStringLiteral("image/x-emf")));
    EXPECT_FALSE(m->hasFormat(QStringLiteral("image/png")));
    EXPECT_TRUE(m->hasFormat(QStringLiteral("image/svg+xml")));
}
