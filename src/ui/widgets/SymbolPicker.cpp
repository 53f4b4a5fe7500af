/*
 * Fills a combo box with one entry per symbol kind, so that an entry's index is its kind; each
 * entry has an icon drawn by DrawSymbol and a name from names(). Only activated, which fires on
 * the user's choice, is passed on as changed(), so setSymbol changes the selection silently.
 * picture() draws a symbol into an image through a painter canvas and can be called without a
 * picker.
 */
#include "ui/widgets/SymbolPicker.h"

#include "data/TDataArray.h"
#include "plot/PainterCanvas.h"
#include "plot/Primitives.h"
#include <QIcon>
#include <QPixmap>

namespace corvix {

SymbolPicker::SymbolPicker(QWidget* parent) : QComboBox(parent) {
    // Icons follow the font height but are never smaller than 12 pixels: a font 16 pixels high
    // gives 16×16 icons.
    const int side = std::max(12, fontMetrics().height());
    setIconSize(QSize(side, side));
    // names() must hold at least kSymbolKinds entries for this at() lookup.
    for (int kind = 0; kind < kSymbolKinds; ++kind)
        addItem(QIcon(QPixmap::fromImage(picture(kind, side))), names().at(kind));
    connect(this, &QComboBox::activated, this, [this](int kind) { emit changed(kind); });
}

void SymbolPicker::setSymbol(int kind) {
    // A kind out of range clears the selection with -1; it is not clamped.
    setCurrentIndex(kind >= 0 && kind < kSymbolKinds ? kind : -1);
}

const QStringList& SymbolPicker::names() {
    static const QStringList kNames = {QStringLiteral("none"),
                                       QStringLiteral("plus"),
                                       QStringLiteral("cross"),
                                       QStringLiteral("star"),
                                       QStringLiteral("box"),
                                       QStringLiteral("circle"),
                                       QStringLiteral("triangle"),
                                       QStringLiteral("inverted triangle"),
                                       QStringLiteral("diamond"),
                                       QStringLiteral("rounded box"),
                                       QStringLiteral("horizontal line"),
                                       QStringLiteral("vertical line"),
                                       QStringLiteral("right triangle"),
                                       QStringLiteral("left triangle"),
                                       QStringLiteral("box with plus"),
                                       QStringLiteral("circle with plus"),
                                       QStringLiteral("diamond with plus"),
                                       QStringLiteral("anchor")};
    return kNames;
}

QImage SymbolPicker::picture(int kind, int side, TColor color) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        PainterCanvas canvas(&image);
        canvas.setPen(CanvasPen{1, color, psSolid, PenMode::Copy});
        const int centre = side / 2;
        // Half a side, less a pixel for the pen, so that the symbol fills its square.
        const int half = std::max(1, centre - 2);
        DrawSymbol(canvas, centre, centre, clWhite, false, false, half, kind);
        canvas.flush();
    }
    return image;
}

} // namespace corvix
