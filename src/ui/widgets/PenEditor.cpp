/*
 * Maps combo box rows to pen style numbers for the three places the clear entry can take. It also
 * lays out a pen editor whose style box, width box and colour button each write into the held pen
 * and repaint the preview. Changes the user makes are emitted by changed(), while setPen raises
 * filling_ so that filling the controls repaints without emitting. The preview draws through
 * PaintPenPreview with the held pen and the dash lengths from setDash.
 */
#include "ui/widgets/PenEditor.h"

#include "base/Rounding.h"
#include "ui/widgets/ColorButton.h"
#include "ui/widgets/PreviewBox.h"
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

namespace corvix {

namespace {

// The number of drawn styles, and also the row of "Clear" in the Last layout: with five drawn
// styles, Clear sits at row 5. In the Last and None layouts a row equals its style number.
constexpr int kDrawnStyles = psDashDotDot + 1;

} // namespace

PenStyleBox::PenStyleBox(ClearEntry clear, QWidget* parent) : QComboBox(parent), clear_(clear) {
    if (clear_ == ClearEntry::First)
        addItem(QStringLiteral("None"));
    addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
              QStringLiteral("Dash Dot"), QStringLiteral("Dash Dot Dot")});
    if (clear_ == ClearEntry::Last)
        addItem(QStringLiteral("Clear"));
}

int PenStyleBox::style() const {
    const int i = currentIndex();
    if (i < 0)
        return -1;
    switch (clear_) {
    case ClearEntry::First:
        // In the First layout row 0 is the clear pen and every other row is one past its style:
        // row 3 gives style 2.
        return i == 0 ? psClear : i - 1;
    case ClearEntry::Last:
        return i == kDrawnStyles ? psClear : i;
    case ClearEntry::None:
        break;
    }
    return i;
}

void PenStyleBox::setStyle(int style) {
    // A style the layout does not offer keeps index -1, which clears the selection; psClear in the
    // None layout is one such case.
    int index = -1;
    if (style >= psSolid && style <= psDashDotDot)
        index = clear_ == ClearEntry::First ? style + 1 : style;
    else if (style == psClear && clear_ != ClearEntry::None)
        index = clear_ == ClearEntry::First ? 0 : kDrawnStyles;
    setCurrentIndex(index);
}

PenEditor::PenEditor(ColorFontDialogPort& colors, PenStyleBox::ClearEntry clear, QWidget* parent)
    : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    StyleComboBox = new PenStyleBox(clear, this);
    StyleComboBox->setObjectName(QStringLiteral("StyleComboBox"));
    grid->addWidget(new QLabel(QStringLiteral("Line Style"), this), 0, 0);
    grid->addWidget(StyleComboBox, 0, 1, 1, 2);
    WidthSpinEdit = new QSpinBox(this);
    WidthSpinEdit->setObjectName(QStringLiteral("WidthSpinEdit"));
    WidthSpinEdit->setRange(1, 100);
    grid->addWidget(new QLabel(QStringLiteral("Line Width"), this), 1, 0);
    grid->addWidget(WidthSpinEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("/10 mm"), this), 1, 2);
    ColourButton = new ColorButton(QStringLiteral("Colour"), colors, this);
    ColourButton->setObjectName(QStringLiteral("ColourButton"));
    grid->addWidget(ColourButton, 2, 1, 1, 2);
    PaintBox = new PreviewBox(
        [this](Canvas& canvas, QSize size, double dpi, TColor window) {
            PaintPenPreview(canvas, pen_, size, dpi, window, dash_);
        },
        this);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setMinimumWidth(120);
    PaintBox->setFixedHeight(48);
    grid->addWidget(PaintBox, 3, 0, 1, 3);

    // A style of -1 (no row chosen) leaves pen_.Style untouched, so a style the list does not
    // offer survives.
    connect(StyleComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (StyleComboBox->style() >= 0)
            pen_.Style = StyleComboBox->style();
        edited();
    });
    connect(WidthSpinEdit, &QSpinBox::valueChanged, this, [this](int width) {
        pen_.Width = width;
        edited();
    });
    connect(ColourButton, &ColorButton::changed, this, [this](TColor color) {
        pen_.Color = color;
        edited();
    });
    // Fills the controls from the default pen so that they match pen_ from the start.
    setPen(pen_);
}

void PenEditor::setPen(const TPen& pen) {
    filling_ = true;
    pen_ = pen;
    // The style and width setters fire their handlers, which write into pen_ and call edited();
    // filling_ keeps those calls from emitting changed().
    StyleComboBox->setStyle(pen.Style);
    WidthSpinEdit->setValue(pen.Width);
    ColourButton->setColor(pen.Color);
    // A width outside the box's range stays as it is until the user changes it.
    pen_ = pen;
    filling_ = false;
    // Repaints once more with the restored pen, because the handlers repainted with intermediate
    // values.
    PaintBox->update();
}

void PenEditor::setDash(const DashLengths& dash) {
    dash_ = dash;
    PaintBox->update();
}

void PenEditor::edited() {
    PaintBox->update();
    // Only edits made by the user are announced; filling the controls still repaints.
    if (!filling_)
        emit changed(pen_);
}

void PenEditor::PaintPenPreview(Canvas& canvas, const TPen& pen, QSize size, double dpi,
                                TColor window, const DashLengths& dash) {
    canvas.fillRect(QRect(QPoint(0, 0), size), window);
    // A clear pen shows the window colour alone.
    if (pen.Style == psClear)
        return;
    // The width in tenths of a millimetre becomes pixels: at 96 dpi a width of 5 gives 1.89, so 2
    // pixels, while a width of 1 gives 0.38, which rounds to 0 and is raised to 1.
    const int width = std::max(1, roundEven(dpi * pen.Width / 254.0));
    canvas.setPen(CanvasPen{width, pen.Color, pen.Style, PenMode::Copy});
    const int y = size.height() / 2;
    // The last argument is pixels per millimetre at this resolution, about 3.78 at 96 dpi.
    StyledLine(canvas, QPoint(0, y), QPoint(size.width(), y), dpi / 25.4, dash);
}

} // namespace corvix
