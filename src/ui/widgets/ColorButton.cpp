/*
 * Keeps a colour on a push button and shows it as an icon swatch, which is rebuilt from the
 * current font height each time the colour or its visibility changes. A click goes to choose(),
 * which asks the dialog port; only a colour chosen there is stored and then emitted by changed(),
 * so setColor alone never signals.
 */
#include "ui/widgets/ColorButton.h"

#include "ui/dialogs/QtDialogPorts.h"
#include <QPainter>
#include <QPixmap>

namespace corvix {

namespace {

// The swatch: the colour in a dark frame, as wide as two lines of text are high.
QIcon swatch(TColor color, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(QRect(QPoint(0, 0), size), toQColor(color));
    p.setPen(QColor(64, 64, 64));
    // The frame is drawn one pixel inside the edges so that its right and bottom sides stay on the
    // pixmap: a 32×16 swatch gets the rectangle from (0,0) to (31,15).
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

ColorButton::ColorButton(const QString& text, ColorFontDialogPort& colors, QWidget* parent)
    : QPushButton(text, parent), colors_(colors) {
    connect(this, &QPushButton::clicked, this, [this] { choose(); });
    showSwatch();
}

void ColorButton::setColor(TColor color) {
    color_ = color;
    showSwatch();
}

void ColorButton::setSwatchVisible(bool visible) {
    swatchVisible_ = visible;
    showSwatch();
}

bool ColorButton::choose() {
    const std::optional<TColor> c = colors_.chooseColor(color_);
    if (!c)
        return false;
    setColor(*c);
    emit changed(*c);
    return true;
}

void ColorButton::showSwatch() {
    // Hiding clears the icon rather than leaving the last swatch in place.
    if (!swatchVisible_) {
        setIcon(QIcon());
        return;
    }
    // The font decides the size: a font 16 pixels high gives a 32×16 swatch.
    const int h = fontMetrics().height();
    const QSize size(2 * h, h);
    setIconSize(size);
    setIcon(swatch(color_, size));
}

} // namespace corvix
