#pragma once
// A push button that holds a colour: it shows the colour as a swatch beside its caption,
// opens the colour dialog on it when clicked, and announces a colour chosen there.
#include "base/Types.h"
#include "ports/DialogPorts.h"
#include <QPushButton>

namespace corvix {

class ColorButton : public QPushButton {
    Q_OBJECT
  public:
    ColorButton(const QString& text, ColorFontDialogPort& colors, QWidget* parent = nullptr);

    TColor color() const { return color_; }
    // Sets the colour without announcing it (filling a dialog).
    void setColor(TColor color);

    // The swatch beside the caption; a dialog that shows the colour elsewhere hides it.
    void setSwatchVisible(bool visible);
    bool swatchVisible() const { return swatchVisible_; }

    // Opens the colour dialog on the colour. A chosen colour becomes the button's and is
    // announced by changed(); true then, false when the dialog was cancelled.
    bool choose();

  signals:
    void changed(TColor color);

  private:
    void showSwatch();

    ColorFontDialogPort& colors_;
    TColor color_ = clBlack;
    bool swatchVisible_ = true;
};

} // namespace corvix
