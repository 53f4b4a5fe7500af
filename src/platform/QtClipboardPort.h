#pragma once
// The platform side of the clipboard port.
#include "ports/Ports.h"

namespace corvix {

// The system clipboard.
class QtClipboardPort : public ClipboardPort {
  public:
    static constexpr const char* kSvgMime = "image/svg+xml";
    static constexpr const char* kPngMime = "image/png";
    static constexpr const char* kEmfMime = "image/x-emf";

    QString text() const override;
    bool hasText() const override; // text that is not empty
    void setText(const QString& text) override;
    void clear() override;
    // Puts every form given (EMF, SVG, PNG; empty ones are left out) on the clipboard at
    // once, the PNG also as an image for programs that take only pictures.
    void setPicture(const QByteArray& emf, const QByteArray& svg, const QByteArray& png) override;
    // The same with a PDF form ("application/pdf") of several pages.
    void setPictures(const QByteArray& pdf, const QByteArray& emf, const QByteArray& svg,
                     const QByteArray& png) override;
};

} // namespace corvix
