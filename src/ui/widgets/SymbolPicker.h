#pragma once
// The list of the 18 point symbols ("none" to "anchor"), each entry with its picture drawn
// by the plot engine's symbol routine.
#include "base/Types.h"
#include <QComboBox>
#include <QImage>
#include <QStringList>

namespace corvix {

class SymbolPicker : public QComboBox {
    Q_OBJECT
  public:
    explicit SymbolPicker(QWidget* parent = nullptr);

    // The chosen symbol kind 0..17; -1 while nothing is chosen.
    int symbol() const { return currentIndex(); }
    // Chooses `kind`; a kind outside 0..17 chooses nothing.
    void setSymbol(int kind);

    // The names of the symbols, in the order of their kinds.
    static const QStringList& names();
    // Symbol `kind` drawn unfilled in `color` on a transparent square of `side` pixels.
    static QImage picture(int kind, int side, TColor color = clBlack);

  signals:
    // The user chose another symbol.
    void changed(int kind);
};

} // namespace corvix
