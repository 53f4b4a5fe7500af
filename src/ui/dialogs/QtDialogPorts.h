#pragma once
// The platform side of the dialog ports: the colour and font dialogs and the select-list
// dialog, each modal over `parent`.
#include "ports/DialogPorts.h"

class QWidget;
class QColor;

namespace corvix {

class QtColorFontDialogPort : public ColorFontDialogPort {
  public:
    explicit QtColorFontDialogPort(QWidget* parent) : parent_(parent) {}
    std::optional<TColor> chooseColor(TColor initial) override;
    // The platform's font chooser with a colour button beside it, as the font has a colour.
    std::optional<TFont> chooseFont(const TFont& initial) override;

  private:
    QWidget* parent_;
};

class QtSelectListPort : public SelectListPort {
  public:
    explicit QtSelectListPort(QWidget* parent) : parent_(parent) {}
    std::optional<int> selectFromList(const QString& caption, const QStringList& items,
                                      int selected) override;

  private:
    QWidget* parent_;
};

// 0x00BBGGRR and back.
QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

} // namespace corvix
