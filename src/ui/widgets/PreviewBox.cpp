/*
 * Forwards each paint of the box to the drawing function given at construction. The function
 * receives a canvas over a painter on the widget, the widget's size, its horizontal logical dpi
 * and the palette's window colour.
 */
#include "ui/widgets/PreviewBox.h"

#include "plot/PainterCanvas.h"
#include "ui/dialogs/QtDialogPorts.h"
#include <QPainter>
#include <utility>

namespace corvix {

PreviewBox::PreviewBox(Draw draw, QWidget* parent) : QWidget(parent), draw_(std::move(draw)) {}

void PreviewBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PainterCanvas canvas(painter);
    draw_(canvas, size(), logicalDpiX(), fromQColor(palette().color(QPalette::Window)));
    canvas.flush();
}

} // namespace corvix
