#pragma once
// "Shape Properties": the dialog of a line, arrow, rectangle or ellipse. It works on its own
// copy of the shape (Shape); the caller fills that copy, the page's plots and the document's
// dash lengths before showing it, and copies Shape back after OK.
#include "model/TGShape.h"
#include "model/TPlotBox.h"
#include "plot/Canvas.h"
#include "plot/Primitives.h"
#include "ports/DialogPorts.h"
#include "ui/dialogs/PlotChoices.h"
#include "ui/dialogs/TransferDialog.h"
#include "ui/widgets/ColorButton.h"
#include "ui/widgets/PenEditor.h"
#include <QList>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace corvix {

class TShapeForm : public TransferDialog {
    Q_OBJECT
  public:
    explicit TShapeForm(ColorFontDialogPort& colorFont, QWidget* parent = nullptr);

    // The working shape. Kind, fill and line settings change it at once (the preview draws
    // it); origin, size, aspect lock and association are copied on OK.
    TGShape Shape;
    // The document's dash lengths, for the preview of dashed lines.
    DashLengths Dash;

    // The plots of the shape's page, offered as "Page" followed by their names; their origins
    // re-express the shape's origin when the association changes.
    void setPlots(const QList<TPlotBox>& plots);

    // Shows the dialog modally on `shape`; the edited shape on OK, nothing on Cancel.
    std::optional<TGShape> run(const TGShape& shape);

    // The controls from the working shape, as on show.
    void TransferShapetoForm();
    // The controls into the working shape. A size or origin field that does not hold a number
    // takes the focus and nothing is copied: returns false.
    bool TransferFormtoShape();

    // Handlers, public so that tests can drive the dialog without exec().
    void FormShow() override;
    void TypeComboBoxChange();
    void StyleComboBoxChange();
    void BrushColorButtonClick();
    void WidthSpinEditChange();
    void ColourButtonClick();
    void PenStyleComboBoxChange();
    void PlotComboBoxChange();
    void OKButtonClick() override;

    // The preview of `shape` on a paint box of `size` pixels at `dpi` dots per inch: the
    // window colour, then the kind drawn with the shape's pen (its width in pixels capped at
    // 30) and brush, 10 pixels in from the edges, as the page view draws it.
    static void PaintShapePreview(Canvas& canvas, const TGShape& shape, QSize size, double dpi,
                                  TColor window, const DashLengths& dash);

    QLabel* TypeLabel = nullptr;
    QComboBox* TypeComboBox = nullptr;
    QLabel* StyleLabel = nullptr;
    QComboBox* StyleComboBox = nullptr;
    ColorButton* BrushColorButton = nullptr;
    QSpinBox* WidthSpinEdit = nullptr;
    ColorButton* ColourButton = nullptr;
    QLabel* PenStyleLabel = nullptr;
    PenStyleBox* PenStyleComboBox = nullptr;
    QCheckBox* ARCheckBox = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QLineEdit* XOrigEdit = nullptr;
    QLineEdit* YOrigEdit = nullptr;
    QLabel* PlotLabel = nullptr;
    QComboBox* PlotComboBox = nullptr;
    QWidget* PaintBox = nullptr;

  private:
    void enableForKind();
    void showOrigin();
    void showSize();

    PlotChoices plots_;
    int association_ = -1; // the plot the shown origin is relative to
    // What the edits were filled with: an edit still showing it keeps the exact value, so
    // that OK on an untouched dialog does not cut the geometry to four digits.
    QString shownX_, shownY_, shownWidth_, shownHeight_;
};

} // namespace corvix
