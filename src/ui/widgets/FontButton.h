#pragma once
// A push button that holds a text font (face, style, size and colour): it opens the font
// dialog on the font when clicked, announces a font chosen there, and names the font in its
// tool tip.
#include "base/Types.h"
#include "ports/DialogPorts.h"
#include <QPushButton>

namespace corvix {

class FontButton : public QPushButton {
    Q_OBJECT
  public:
    FontButton(const QString& text, ColorFontDialogPort& fonts, QWidget* parent = nullptr);

    const TFont& textFont() const { return font_; }
    // Sets the font without announcing it (filling a dialog).
    void setTextFont(const TFont& font);

    // Opens the font dialog on the font. A chosen font becomes the button's and is announced
    // by changed(); true then, false when the dialog was cancelled.
    bool choose();

    // "Arial, 10 pt, bold italic": how the tool tip names a font.
    static QString describe(const TFont& font);

  signals:
    void changed(const TFont& font);

  private:
    ColorFontDialogPort& fonts_;
    TFont font_;
};

} // namespace corvix
