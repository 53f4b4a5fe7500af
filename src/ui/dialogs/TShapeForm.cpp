/*
 * Runs the shape properties dialog over a working TGShape and draws it in a preview box. Type,
 * fill, colours, line width and line style are written into Shape by their handlers as soon as
 * they change, and the preview is repainted. Origin, size, aspect lock and plot association are
 * read from the controls only by TransferFormtoShape on OK. TransferShapetoForm fills every
 * control under a FillGuard, and the combo and spin handlers are connected through unlessFilling.
 * Changing the associated plot re-expresses the origin through the plot origins given to setPlots,
 * so setPlots comes before the dialog is shown.
 */
#include "ui/dialogs/TShapeForm.h"

#include "app/ShapeCommands.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "plot/TextBoxDrawing.h"
#include "ui/Texts.h"
#include "ui/widgets/PreviewBox.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace corvix {

namespace {

// Sizes and positions are shown with at most four significant digits.
constexpr int kDigits = 4;
// The preview keeps its figure this many pixels in from the paint box's edges, and caps the
// pen so that a thick line still shows the kind.
constexpr int kPreviewMargin = 10;
constexpr int kPreviewMaxPen = 30;

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// The number in an edit; an edit that still shows what it was filled with gives the exact
// value it was filled from. Text that is not a finite number gives nothing.
std::optional<double> numberIn(const QLineEdit* edit, const QString& shown, double exact) {
    // An origin of 12.34567 shown as "12.35" comes back as 12.34567 while the text matches, even
    // if it was retyped to the same text; any other text gives the value typed.
    if (edit->text() == shown)
        return exact;
    const std::optional<double> v = parseCellNumber(edit->text().trimmed());
    // Infinite or NaN results are refused as well, so they count as a bad field.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

} // namespace

TShapeForm::TShapeForm(ColorFontDialogPort& colorFont, QWidget* parent) : TransferDialog(parent) {
    setObjectName(QStringLiteral("ShapeForm"));
    setWindowTitle(texts::shapePropertiesCaption());
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    main->addLayout(top);

    auto* grid = new QGridLayout();
    top->addLayout(grid, 1);
    int row = 0;
    TypeLabel = label(QStringLiteral("Shape Type"), this);
    TypeComboBox = new QComboBox(this);
    TypeComboBox->setObjectName(QStringLiteral("TypeComboBox"));
    // The item order must follow the shape type numbering: TransferShapetoForm uses Shape.Type as
    // the index, and TypeComboBoxChange stores the index back as the type.
    TypeComboBox->addItems({QStringLiteral("Line"), QStringLiteral("Arrow"),
                            QStringLiteral("Rectangle"), QStringLiteral("Ellipse")});
    grid->addWidget(TypeLabel, row, 0);
    grid->addWidget(TypeComboBox, row, 1, 1, 2);
    ++row;

    StyleLabel = label(QStringLiteral("Fill Style"), this);
    StyleLabel->setObjectName(QStringLiteral("StyleLabel"));
    StyleComboBox = new QComboBox(this);
    StyleComboBox->setObjectName(QStringLiteral("StyleComboBox"));
    // Index 0 maps to bsSolid and 1 to bsClear, both in TransferShapetoForm and in
    // StyleComboBoxChange; reordering the items means changing both.
    StyleComboBox->addItems({QStringLiteral("Solid"), QStringLiteral("Clear")});
    grid->addWidget(StyleLabel, row, 0);
    grid->addWidget(StyleComboBox, row, 1, 1, 2);
    ++row;
    // The preview shows the colours: the buttons carry no swatch of their own.
    BrushColorButton = new ColorButton(QStringLiteral("Fill Colour"), colorFont, this);
    BrushColorButton->setObjectName(QStringLiteral("BrushColorButton"));
    BrushColorButton->setSwatchVisible(false);
    grid->addWidget(BrushColorButton, row, 1, 1, 2);
    ++row;

    WidthSpinEdit = new QSpinBox(this);
    WidthSpinEdit->setObjectName(QStringLiteral("WidthSpinEdit"));
    // The width is in tenths of a millimetre, so the range is 0.1 to 10 mm; the preview turns it
    // into pixels.
    WidthSpinEdit->setRange(1, 100);
    grid->addWidget(label(QStringLiteral("Line Width"), this), row, 0);
    grid->addWidget(WidthSpinEdit, row, 1);
    grid->addWidget(label(QStringLiteral("/10 mm"), this), row, 2);
    ++row;
    ColourButton = new ColorButton(QStringLiteral("Line Colour"), colorFont, this);
    ColourButton->setObjectName(QStringLiteral("ColourButton"));
    ColourButton->setSwatchVisible(false);
    grid->addWidget(ColourButton, row, 1, 1, 2);
    ++row;
    PenStyleLabel = label(QStringLiteral("Line Style"), this);
    PenStyleLabel->setObjectName(QStringLiteral("PenStyleLabel"));
    PenStyleComboBox = new PenStyleBox(PenStyleBox::ClearEntry::None, this);
    PenStyleComboBox->setObjectName(QStringLiteral("PenStyleComboBox"));
    grid->addWidget(PenStyleLabel, row, 0);
    grid->addWidget(PenStyleComboBox, row, 1, 1, 2);
    ++row;
    ARCheckBox = new QCheckBox(QStringLiteral("Lock Aspect Ratio"), this);
    ARCheckBox->setObjectName(QStringLiteral("ARCheckBox"));
    grid->addWidget(ARCheckBox, row, 0, 1, 3);
    ++row;
    PlotLabel = label(QStringLiteral("Associate with"), this);
    PlotLabel->setObjectName(QStringLiteral("PlotLabel"));
    PlotComboBox = new QComboBox(this);
    PlotComboBox->setObjectName(QStringLiteral("PlotComboBox"));
    grid->addWidget(PlotLabel, row, 0);
    grid->addWidget(PlotComboBox, row, 1, 1, 2);

    // The paint callback reads Shape and Dash at each paint, so the handlers only need
    // PaintBox->update() after changing Shape.
    PaintBox = new PreviewBox(
        [this](Canvas& canvas, QSize size, double dpi, TColor window) {
            PaintShapePreview(canvas, Shape, size, dpi, window, Dash);
        },
        this);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setFixedSize(140, 140);
    top->addWidget(PaintBox, 0, Qt::AlignTop);

    auto* boxes = new QHBoxLayout();
    main->addLayout(boxes);
    // Builds one group box of two labelled millimetre edits and stores them, through the reference
    // parameters, in the members passed in.
    auto pair = [this, boxes](const QString& title, const QString& first, QLineEdit*& a,
                              const char* aName, const QString& second, QLineEdit*& b,
                              const char* bName) {
        auto* group = new QGroupBox(title, this);
        auto* g = new QGridLayout(group);
        a = new QLineEdit(group);
        a->setObjectName(QString::fromLatin1(aName));
        b = new QLineEdit(group);
        b->setObjectName(QString::fromLatin1(bName));
        g->addWidget(label(first, group), 0, 0);
        g->addWidget(a, 0, 1);
        g->addWidget(label(QStringLiteral("mm"), group), 0, 2);
        g->addWidget(label(second, group), 1, 0);
        g->addWidget(b, 1, 1);
        g->addWidget(label(QStringLiteral("mm"), group), 1, 2);
        boxes->addWidget(group);
    };
    pair(QStringLiteral("Shape Size"), QStringLiteral("Width"), WidthEdit, "WidthEdit",
         QStringLiteral("Height"), HeightEdit, "HeightEdit");
    pair(QStringLiteral("Shape Origin"), QStringLiteral("X"), XOrigEdit, "XOrigEdit",
         QStringLiteral("Y"), YOrigEdit, "YOrigEdit");

    addButtonRow(main);

    // The combo and spin handlers go through unlessFilling; the colour buttons' changed signals go
    // straight to lambdas that write the colour into Shape and repaint.
    connect(TypeComboBox, &QComboBox::currentIndexChanged, this,
            unlessFilling(&TShapeForm::TypeComboBoxChange));
    connect(StyleComboBox, &QComboBox::currentIndexChanged, this,
            unlessFilling(&TShapeForm::StyleComboBoxChange));
    connect(WidthSpinEdit, &QSpinBox::valueChanged, this,
            unlessFilling(&TShapeForm::WidthSpinEditChange));
    connect(PenStyleComboBox, &QComboBox::currentIndexChanged, this,
            unlessFilling(&TShapeForm::PenStyleComboBoxChange));
    connect(PlotComboBox, &QComboBox::currentIndexChanged, this,
            unlessFilling(&TShapeForm::PlotComboBoxChange));
    connect(BrushColorButton, &ColorButton::changed, this, [this](TColor c) {
        Shape.Brush.Color = c;
        PaintBox->update();
    });
    connect(ColourButton, &ColorButton::changed, this, [this](TColor c) {
        Shape.Pen.Color = c;
        PaintBox->update();
    });
}

void TShapeForm::setPlots(const QList<TPlotBox>& plots) {
    plots_.set(plots);
}

std::optional<TGShape> TShapeForm::run(const TGShape& shape) {
    return runOn(Shape, shape);
}

void TShapeForm::FormShow() {
    TransferShapetoForm();
    TypeComboBox->setFocus();
}

void TShapeForm::TransferShapetoForm() {
    {
        // The guard covers the plot combo's clear and refill, which move its current index, and
        // ends before the repaint.
        const FillGuard filling(*this);
        // Values a newer file may hold that the lists do not offer show as no choice and are
        // kept unless the user picks one.
        TypeComboBox->setCurrentIndex(Shape.Type <= stEllipse ? Shape.Type : -1);
        StyleComboBox->setCurrentIndex(Shape.Brush.Style == bsSolid   ? 0
                                       : Shape.Brush.Style == bsClear ? 1
                                                                      : -1);
        BrushColorButton->setColor(Shape.Brush.Color);
        WidthSpinEdit->setValue(Shape.Pen.Width);
        ColourButton->setColor(Shape.Pen.Color);
        PenStyleComboBox->setStyle(Shape.Pen.Style);
        ARCheckBox->setChecked(Shape.AR);

        // A plot the page does not have counts as the page, as it does when drawn.
        association_ = plots_.existing(Shape.Plot);
        PlotComboBox->clear();
        PlotComboBox->addItem(texts::associateWithPage());
        PlotComboBox->addItems(plots_.names);
        // Entry 0 is the page, so association -1 selects index 0 and plot n selects index n + 1.
        PlotComboBox->setCurrentIndex(association_ + 1);
        // Besides filling the edits, showOrigin and showSize record the texts that numberIn
        // compares against on OK.
        showOrigin();
        showSize();
        enableForKind();
    }
    PaintBox->update();
}

bool TShapeForm::TransferFormtoShape() {
    // Type, fill and pen are already in Shape from the handlers, so only the four numbers, the
    // aspect lock and the association are copied here.
    const std::optional<double> x = numberIn(XOrigEdit, shownX_, Shape.XOrig);
    const std::optional<double> y = numberIn(YOrigEdit, shownY_, Shape.YOrig);
    const std::optional<double> w = numberIn(WidthEdit, shownWidth_, Shape.Width);
    const std::optional<double> h = numberIn(HeightEdit, shownHeight_, Shape.Height);
    // Each bad field takes the focus in turn: the last of X, Y, width, height keeps it.
    if (!x)
        XOrigEdit->setFocus();
    if (!y)
        YOrigEdit->setFocus();
    if (!w)
        WidthEdit->setFocus();
    if (!h)
        HeightEdit->setFocus();
    if (!x || !y || !w || !h)
        return false;
    Shape.XOrig = *x;
    Shape.YOrig = *y;
    Shape.Width = *w;
    Shape.Height = *h;
    Shape.AR = ARCheckBox->isChecked();
    // The association shown in the combo is stored rather than the plot number read in, so a plot
    // the page lacks is saved as the page entry.
    Shape.Plot = association_;
    normaliseShapeSize(Shape);
    return true;
}

void TShapeForm::OKButtonClick() {
    if (TransferFormtoShape())
        accept();
}

void TShapeForm::TypeComboBoxChange() {
    // Index -1, a type the list does not offer, leaves Shape.Type as it was; the enabling and the
    // preview still refresh.
    if (TypeComboBox->currentIndex() >= 0)
        Shape.Type = static_cast<std::uint8_t>(TypeComboBox->currentIndex());
    enableForKind();
    PaintBox->update();
}

void TShapeForm::StyleComboBoxChange() {
    if (StyleComboBox->currentIndex() >= 0)
        Shape.Brush.Style = StyleComboBox->currentIndex() == 0 ? bsSolid : bsClear;
    PaintBox->update();
}

void TShapeForm::BrushColorButtonClick() {
    BrushColorButton->choose();
}

void TShapeForm::WidthSpinEditChange() {
    Shape.Pen.Width = WidthSpinEdit->value();
    PaintBox->update();
}

void TShapeForm::ColourButtonClick() {
    ColourButton->choose();
}

void TShapeForm::PenStyleComboBoxChange() {
    // A negative style means no entry is chosen, so the pen keeps a style the list does not offer.
    if (PenStyleComboBox->style() >= 0)
        Shape.Pen.Style = PenStyleComboBox->style();
    PaintBox->update();
}

void TShapeForm::PlotComboBoxChange() {
    // The shape stays where it is on the page: leaving a plot adds its origin, joining one
    // subtracts it. The edits are refilled; what was typed there is dropped.
    const int chosen = PlotComboBox->currentIndex() - 1;
    // chosen is below -1 only when the combo has no current entry (index -1); picking the current
    // association again changes nothing.
    if (chosen < -1 || chosen == association_)
        return;
    const QPointF from = plots_.originOf(association_);
    const QPointF to = plots_.originOf(chosen);
    // X 5 relative to a plot at origin 20, moved to a plot at origin 50, becomes 5 + 20 - 50 =
    // -25: the same place on the page.
    Shape.XOrig = Shape.XOrig + from.x() - to.x();
    Shape.YOrig = Shape.YOrig + from.y() - to.y();
    Shape.Plot = chosen;
    association_ = chosen;
    // Only the origin edits and their recorded texts are refilled; the size edits keep what they
    // show.
    showOrigin();
}

void TShapeForm::enableForKind() {
    // Lines have no fill, so the fill controls are disabled for them; only lines offer a line
    // style, since rectangles and ellipses draw dashed outlines solid. Arrows take the non-line
    // branch: fill enabled, line style disabled.
    const bool line = Shape.Type == stLine;
    StyleLabel->setEnabled(!line);
    StyleComboBox->setEnabled(!line);
    BrushColorButton->setEnabled(!line);
    PenStyleLabel->setEnabled(line);
    PenStyleComboBox->setEnabled(line);
}

void TShapeForm::showOrigin() {
    shownX_ = generalText(Shape.XOrig, kDigits);
    shownY_ = generalText(Shape.YOrig, kDigits);
    XOrigEdit->setText(shownX_);
    YOrigEdit->setText(shownY_);
}

void TShapeForm::showSize() {
    shownWidth_ = generalText(Shape.Width, kDigits);
    shownHeight_ = generalText(Shape.Height, kDigits);
    WidthEdit->setText(shownWidth_);
    HeightEdit->setText(shownHeight_);
}

void TShapeForm::PaintShapePreview(Canvas& canvas, const TGShape& shape, QSize size, double dpi,
                                   TColor window, const DashLengths& dash) {
    canvas.fillRect(QRect(QPoint(0, 0), size), window);
    // Screen pixels per millimetre, used for dash lengths and the arrowhead: 96 dpi gives about
    // 3.78.
    const double pxPerMmScreen = dpi / 25.4;
    // At 96 dpi a width of 10 (1 mm) gives 96 × 10 / 254 = 3.78, rounded to 4 pixels; the clamp
    // keeps any pen between 1 and 30 pixels.
    const int width = std::clamp(roundEven(dpi * shape.Pen.Width / 254.0), 1, kPreviewMaxPen);
    canvas.setPen(CanvasPen{width, shape.Pen.Color, shape.Pen.Style, PenMode::Copy});
    canvas.setBrush(CanvasBrush{shape.Brush.Color, shape.Brush.isSolid()});
    const int m = kPreviewMargin;
    // On the 140-pixel box the figure spans 10 to 130 in both directions.
    const int l = m, t = m, r = size.width() - m, b = size.height() - m;
    switch (shape.Type) {
    case stLine:
        // Lines and arrows run from bottom-left to top-right; the line is drawn through StyledLine
        // with the document's dash lengths.
        StyledLine(canvas, QPoint(l, b), QPoint(r, t), pxPerMmScreen, dash);
        break;
    case stArrow:
        // The arrowhead is 4 mm on screen: at 96 dpi, 3.78 × 4 = 15.1, rounded to 15 pixels.
        DrawArrow(canvas, l, b, roundEven(pxPerMmScreen * 4.0), r, t);
        break;
    case stRectangle:
    case stEllipse: {
        // As on the page view: dashed outlines show solid.
        CanvasPen outline = canvas.pen();
        // The test relies on psDash through psDashDotDot being consecutive values.
        if (outline.style >= psDash && outline.style <= psDashDotDot)
            outline.style = psSolid;
        canvas.setPen(outline);
        if (shape.Type == stRectangle)
            canvas.rectangle(l, t, r, b);
        else
            canvas.ellipse(l, t, r, b);
        break;
    }
    // A type outside the four kinds leaves only the window colour.
    default:
        break;
    }
}

} // namespace corvix
