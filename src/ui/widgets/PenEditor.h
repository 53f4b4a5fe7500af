#pragma once
// Editing a pen: the list of line styles on its own (PenStyleBox), and the whole pen as one
// control (PenEditor): style list, width in tenths of a millimetre, colour button and a
// preview of the line as it prints.
#include "base/Types.h"
#include "plot/Canvas.h"
#include "plot/Primitives.h"
#include "ports/DialogPorts.h"
#include <QComboBox>
#include <QSize>
#include <QWidget>

class QSpinBox;

namespace corvix {

class ColorButton;

// The line styles solid, dash, dot, dash dot and dash dot dot, with or without an entry for
// the clear pen. A style the list does not offer shows as no choice.
class PenStyleBox : public QComboBox {
    Q_OBJECT
  public:
    enum class ClearEntry {
        None,  // the five drawn styles only
        Last,  // ... then "Clear"
        First, // "None" first, then the five drawn styles
    };
    explicit PenStyleBox(ClearEntry clear = ClearEntry::None, QWidget* parent = nullptr);

    // The chosen pen style; -1 while nothing is chosen.
    int style() const;
    // Chooses `style`; a style the list does not offer chooses nothing.
    void setStyle(int style);

  private:
    ClearEntry clear_;
};

class PenEditor : public QWidget {
    Q_OBJECT
  public:
    PenEditor(ColorFontDialogPort& colors,
              PenStyleBox::ClearEntry clear = PenStyleBox::ClearEntry::Last,
              QWidget* parent = nullptr);

    // The pen as edited. A style the list does not offer is kept until another is chosen.
    const TPen& pen() const { return pen_; }
    // Fills the controls without announcing a change.
    void setPen(const TPen& pen);
    // The document's dash lengths, for the preview of dashed styles.
    void setDash(const DashLengths& dash);

    // The preview of `pen` on a box of `size` pixels at `dpi` dots per inch: the window
    // colour, then a horizontal line through the middle from edge to edge, its width
    // round(dpi × width / 254) pixels (at least one), in the pen's dash style.
    static void PaintPenPreview(Canvas& canvas, const TPen& pen, QSize size, double dpi,
                                TColor window, const DashLengths& dash);

    PenStyleBox* StyleComboBox = nullptr;
    QSpinBox* WidthSpinEdit = nullptr;
    ColorButton* ColourButton = nullptr;
    QWidget* PaintBox = nullptr;

  signals:
    // Every change the user makes to the style, width or colour.
    void changed(const TPen& pen);

  private:
    void edited();

    TPen pen_;
    DashLengths dash_;
    bool filling_ = false;
};

} // namespace corvix
