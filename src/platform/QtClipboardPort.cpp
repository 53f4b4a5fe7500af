/*
 * Puts text and pictures on the system clipboard through Qt's QClipboard and reads text back. Each
 * call first asks QGuiApplication for the clipboard; when there is none, it does nothing or
 * returns an empty result. A picture goes on as one QMimeData that holds every non-empty form at
 * once.
 */
#include "platform/QtClipboardPort.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace corvix {

namespace {

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

} // namespace

QString QtClipboardPort::text() const {
    QClipboard* c = clipboard();
    return c ? c->text() : QString();
}

bool QtClipboardPort::hasText() const {
    QClipboard* c = clipboard();
    if (!c)
        return false;
    const QMimeData* m = c->mimeData();
    // A clipboard whose text is empty counts as holding no text.
    return m && m->hasText() && !m->text().isEmpty();
}

void QtClipboardPort::setText(const QString& text) {
    if (QClipboard* c = clipboard())
        c->setText(text);
}

void QtClipboardPort::clear() {
    if (QClipboard* c = clipboard())
        c->clear();
}

void QtClipboardPort::setPicture(const QByteArray& emf, const QByteArray& svg,
                                 const QByteArray& png) {
    // The PDF form is passed as empty, and setPictures leaves it out.
    setPictures(QByteArray(), emf, svg, png);
}

void QtClipboardPort::setPictures(const QByteArray& pdf, const QByteArray& emf,
                                  const QByteArray& svg, const QByteArray& png) {
    QClipboard* c = clipboard();
    if (!c)
        return;
    auto* data = new QMimeData();
    if (!pdf.isEmpty())
        data->setData(QStringLiteral("application/pdf"), pdf);
    if (!emf.isEmpty())
        data->setData(QLatin1String(kEmfMime), emf);
    if (!svg.isEmpty())
        data->setData(QLatin1String(kSvgMime), svg);
    if (!png.isEmpty()) {
        data->setData(QLatin1String(kPngMime), png);
        // The image form is added only when the PNG bytes decode; otherwise the raw PNG form
        // stands alone.
        const QImage image = QImage::fromData(png, "PNG");
        if (!image.isNull())
            data->setImageData(image);
    }
    c->setMimeData(data); // the clipboard owns it
}

} // namespace corvix
