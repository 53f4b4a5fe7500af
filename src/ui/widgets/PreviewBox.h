#pragma once
// A plain box that a dialog draws its preview in (pens, shapes, series): the dialog's
// drawing gets a canvas over the box, the box's size and resolution, and the window colour
// to fill it with.
#include "base/Types.h"
#include "plot/Canvas.h"
#include <QSize>
#include <QWidget>
#include <functional>

namespace corvix {

class PreviewBox : public QWidget {
  public:
    using Draw = std::function<void(Canvas& canvas, QSize size, double dpi, TColor window)>;
    PreviewBox(Draw draw, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Draw draw_;
};

} // namespace corvix
