/*
 * Edits a copy of a text box. run hands the box to runOn along with the TextBox member, FormShow
 * fills the controls from TextBox, and OK writes the controls back only when X, Y and the border
 * frame all parse as numbers. Font and background colour do not go through the controls: the
 * buttons' changed signals write straight into TextBox and refresh the memo and the swatch. The
 * Associate-with combo lists the page first and then the plots from setPlots, so each combo index
 * is the plot index plus one. association_ holds the plot the shown origin is measured from, and
 * changing it moves the origin so the text keeps its place on the page.
 */
#include "ui/dialogs/TInsertTextForm.h"

#include "app/TextCommands.h"
#include "base/NumberText.h"
#include "plot/TextBoxDrawing.h"
#include "ui/Texts.h"
#include "ui/dialogs/QtDialogPorts.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace corvix {

namespace {

// Positions as they open: every digit a double has; after an association change and for the
// frame margin: four significant digits.
constexpr int kFullDigits = 15;
// Four significant digits are used after an association change and for the frame margin.
constexpr int kShortDigits = 4;

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// The text is trimmed first, so surrounding blanks do not make a number fail. An empty optional
// means parseCellNumber rejected the text.
std::optional<double> numberIn(const QLineEdit* edit) {
    return parseCellNumber(edit->text().trimmed());
}

} // namespace

// colorFont is not stored here. It is only passed to the font and colour buttons, which do the
// choosing.
TInsertTextForm::TInsertTextForm(Prompter& prompter, ColorFontDialogPort& colorFont,
                                 SelectListPort& selectList, QWidget* parent)
    : TransferDialog(parent), prompter_(prompter), selectList_(selectList) {
    setObjectName(QStringLiteral("InsertTextForm"));
    setWindowTitle(texts::textPropertiesCaption());
    auto* main = new QVBoxLayout(this);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // No wrapping is used, so the lines seen in the memo are the box's own lines.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setMinimumSize(Memo->fontMetrics().averageCharWidth() * 56,
                         Memo->fontMetrics().lineSpacing() * 6);
    main->addWidget(Memo, 1);

    auto* fontRow = new QHBoxLayout();
    FontButton = new corvix::FontButton(QStringLiteral("&Font"), colorFont, this);
    FontButton->setObjectName(QStringLiteral("FontButton"));
    defaultfontcheckbox = new QCheckBox(QStringLiteral("Set as default font"), this);
    defaultfontcheckbox->setObjectName(QStringLiteral("defaultfontcheckbox"));
    TextFromDataButton = new QPushButton(QStringLiteral("Text From Data..."), this);
    TextFromDataButton->setObjectName(QStringLiteral("TextFromDataButton"));
    fontRow->addWidget(FontButton);
    fontRow->addWidget(defaultfontcheckbox);
    fontRow->addStretch(1);
    fontRow->addWidget(TextFromDataButton);
    main->addLayout(fontRow);

    auto* grid = new QGridLayout();
    int row = 0;
    AngleSpinEdit = new QSpinBox(this);
    AngleSpinEdit->setObjectName(QStringLiteral("AngleSpinEdit"));
    AngleSpinEdit->setRange(-360, 360);
    grid->addWidget(label(QStringLiteral("Angle"), this), row, 0);
    grid->addWidget(AngleSpinEdit, row, 1);
    grid->addWidget(label(QStringLiteral("degrees"), this), row, 2);
    ++row;

    TransparentCheckBox = new QCheckBox(QStringLiteral("Transparent Background"), this);
    TransparentCheckBox->setObjectName(QStringLiteral("TransparentCheckBox"));
    grid->addWidget(TransparentCheckBox, row, 0, 1, 3);
    ++row;
    // The frame beside the button shows the colour (none while transparent): the button
    // carries no swatch of its own.
    ColorButton = new corvix::ColorButton(QStringLiteral("Background Colour..."), colorFont, this);
    ColorButton->setObjectName(QStringLiteral("ColorButton"));
    ColorButton->setSwatchVisible(false);
    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setFrameShape(QFrame::Box);
    Shape->setFixedSize(32, 20);
    grid->addWidget(ColorButton, row, 0, 1, 2);
    grid->addWidget(Shape, row, 2);
    ++row;

    BorderCheckBox = new QCheckBox(QStringLiteral("Show Border"), this);
    BorderCheckBox->setObjectName(QStringLiteral("BorderCheckBox"));
    grid->addWidget(BorderCheckBox, row, 0, 1, 3);
    ++row;
    BorderFrameEdit = new QLineEdit(this);
    BorderFrameEdit->setObjectName(QStringLiteral("BorderFrameEdit"));
    grid->addWidget(label(QStringLiteral("Border Frame"), this), row, 0);
    grid->addWidget(BorderFrameEdit, row, 1);
    grid->addWidget(label(QStringLiteral("mm"), this), row, 2);
    ++row;

    PlotLabel = label(QStringLiteral("Associate with"), this);
    PlotLabel->setObjectName(QStringLiteral("PlotLabel"));
    PlotComboBox = new QComboBox(this);
    PlotComboBox->setObjectName(QStringLiteral("PlotComboBox"));
    grid->addWidget(PlotLabel, row, 0);
    grid->addWidget(PlotComboBox, row, 1, 1, 2);
    main->addLayout(grid);

    auto* origin = new QGroupBox(QStringLiteral("Text Origin"), this);
    auto* og = new QGridLayout(origin);
    XOrigEdit = new QLineEdit(origin);
    XOrigEdit->setObjectName(QStringLiteral("XOrigEdit"));
    YOrigEdit = new QLineEdit(origin);
    YOrigEdit->setObjectName(QStringLiteral("YOrigEdit"));
    og->addWidget(label(QStringLiteral("X"), origin), 0, 0);
    og->addWidget(XOrigEdit, 0, 1);
    og->addWidget(label(QStringLiteral("mm"), origin), 0, 2);
    og->addWidget(label(QStringLiteral("Y"), origin), 1, 0);
    og->addWidget(YOrigEdit, 1, 1);
    og->addWidget(label(QStringLiteral("mm"), origin), 1, 2);
    main->addWidget(origin);

    addButtonRow(main);

    // These signals write to TextBox directly and are not guarded by filling, unlike the checkbox
    // and combo connections below.
    connect(FontButton, &corvix::FontButton::changed, this, [this](const TFont& f) {
        TextBox.Font = f;
        showFont();
    });
    // unlessFilling keeps these handlers from running while TransferTextBoxtoForm sets the
    // controls, for example while the combo is cleared and refilled.
    connect(defaultfontcheckbox, &QCheckBox::toggled, this,
            unlessFilling(&TInsertTextForm::defaultfontcheckboxClick));
    connect(TransparentCheckBox, &QCheckBox::toggled, this,
            unlessFilling(&TInsertTextForm::TransparentCheckBoxClick));
    connect(ColorButton, &corvix::ColorButton::changed, this, [this](TColor c) {
        TextBox.Colour = c;
        showSwatch();
    });
    connect(PlotComboBox, &QComboBox::currentIndexChanged, this,
            unlessFilling(&TInsertTextForm::PlotComboBoxChange));
    connect(TextFromDataButton, &QPushButton::clicked, this, [this] { TextFromDataButtonClick(); });
}

void TInsertTextForm::setPlots(const QList<TPlotBox>& plots) {
    plots_.set(plots);
}

std::optional<TTextBox> TInsertTextForm::run(const TTextBox& box) {
    return runOn(TextBox, box);
}

void TInsertTextForm::FormShow() {
    TransferTextBoxtoForm();
    Memo->setFocus();
}

void TInsertTextForm::TransferTextBoxtoForm() {
    const FillGuard filling(*this);
    // A box that uses the default font shows the current DefaultTextFont instead of the font it
    // stored.
    if (TextBox.DefaultFont)
        TextBox.Font = DefaultTextFont;
    Memo->setPlainText(memoTextFromBox(TextBox.Text));
    defaultfontcheckbox->setChecked(TextBox.DefaultFont);
    // The font can only be chosen when the default font is off. defaultfontcheckboxClick keeps
    // this in step later.
    FontButton->setEnabled(!TextBox.DefaultFont);
    AngleSpinEdit->setValue(TextBox.Angle);
    TransparentCheckBox->setChecked(TextBox.Transparent);
    ColorButton->setEnabled(!TextBox.Transparent);
    BorderCheckBox->setChecked(TextBox.Border);
    BorderFrameEdit->setText(generalText(TextBox.BorderFrame, kShortDigits));

    // A plot the page does not have counts as the page, as it does when drawn.
    association_ = plots_.existing(TextBox.Plot);
    PlotComboBox->clear();
    PlotComboBox->addItem(texts::associateWithPage());
    PlotComboBox->addItems(plots_.names);
    // Index is association_ plus one, so -1 (the page) selects the first item, "Page".
    PlotComboBox->setCurrentIndex(association_ + 1);
    // Only a box whose TitleKind is 0 shows the association. Other kinds keep their stored Plot
    // untouched on OK.
    const bool freeText = TextBox.TitleKind == 0;
    PlotComboBox->setVisible(freeText);
    PlotLabel->setVisible(freeText);
    // The origin opens with full precision so that an unchanged box writes back the same numbers.
    showOrigin(kFullDigits);
    showFont();
    showSwatch();
}

bool TInsertTextForm::TransferFormtoTextBox() {
    // All three fields are parsed before any is checked, so the focus order below works over every
    // bad field.
    const std::optional<double> frame = numberIn(BorderFrameEdit);
    const std::optional<double> y = numberIn(YOrigEdit);
    const std::optional<double> x = numberIn(XOrigEdit);
    // Each bad field takes the focus in turn, so the first of X, Y, frame keeps it.
    if (!frame)
        BorderFrameEdit->setFocus();
    if (!y)
        YOrigEdit->setFocus();
    if (!x)
        XOrigEdit->setFocus();
    if (!frame || !y || !x)
        return false;
    // memoTextFromBox and boxTextFromMemo convert between the box's stored text and the memo's
    // lines.
    TextBox.Text = boxTextFromMemo(Memo->toPlainText());
    TextBox.DefaultFont = defaultfontcheckbox->isChecked();
    TextBox.Angle = AngleSpinEdit->value();
    TextBox.Transparent = TransparentCheckBox->isChecked();
    TextBox.Border = BorderCheckBox->isChecked();
    TextBox.BorderFrame = *frame;
    // For free text, the combo index minus one gives -1 for the page or the plot index.
    if (TextBox.TitleKind == 0)
        TextBox.Plot = PlotComboBox->currentIndex() - 1;
    TextBox.XOrig = *x;
    TextBox.YOrig = *y;
    return true;
}

void TInsertTextForm::OKButtonClick() {
    // On a bad number the dialog stays open, with the focus on the first bad field.
    if (TransferFormtoTextBox())
        accept();
}

void TInsertTextForm::FontButtonClick() {
    FontButton->choose();
}

void TInsertTextForm::defaultfontcheckboxClick() {
    const bool on = defaultfontcheckbox->isChecked();
    // Unticking keeps whatever font is current and only re-enables the font button.
    if (on) {
        TextBox.Font = DefaultTextFont;
        showFont();
    }
    FontButton->setEnabled(!on);
}

void TInsertTextForm::TransparentCheckBoxClick() {
    ColorButton->setEnabled(!TransparentCheckBox->isChecked());
    // The swatch is refreshed so the frame goes blank while the background is transparent.
    showSwatch();
}

void TInsertTextForm::ColorButtonClick() {
    ColorButton->choose();
}

void TInsertTextForm::PlotComboBoxChange() {
    // The text stays where it is on the page: leaving a plot adds its origin, joining one
    // subtracts it.
    const int chosen = PlotComboBox->currentIndex() - 1;
    // chosen is -2 when the combo has no current item, for example right after clear. It also
    // returns early when re-selecting the current association, so the origin never shifts twice.
    if (chosen < -1 || chosen == association_)
        return;
    const QPointF from = plots_.originOf(association_);
    const QPointF to = plots_.originOf(chosen);
    // For example, text at X 30 in a plot whose origin is at X 20, moved to the page, becomes 30 +
    // 20 - 0 = 50.
    TextBox.XOrig = TextBox.XOrig + from.x() - to.x();
    TextBox.YOrig = TextBox.YOrig + from.y() - to.y();
    TextBox.Plot = chosen;
    association_ = chosen;
    // The re-expressed origin is shown with four significant digits, so values like 50.0000001
    // appear as 50.
    showOrigin(kShortDigits);
}

void TInsertTextForm::TextFromDataButtonClick() {
    // An empty memo is replaced without asking. Otherwise anything but Yes keeps the current text.
    if (!Memo->toPlainText().isEmpty() &&
        prompter_.confirm(texts::clearTextQuestion(), Buttons::YesCancel) != Button::Yes)
        return;
    QStringList names;
    for (const TPlotData& d : plotDatas_)
        names.append(d.Name);
    const std::optional<int> chosen =
        selectList_.selectFromList(texts::selectPlotDataCaption(), names, -1);
    // Cancel, no selection (-1) and an index outside plotDatas_ all leave the memo as it was.
    if (!chosen || *chosen < 0 || *chosen >= plotDatas_.size())
        return;
    Memo->clear();
    // Each line that plotDataAsTextLines gives for the chosen data becomes one memo line.
    Memo->setPlainText(plotDataAsTextLines(plotDatas_.at(*chosen)).join(QLatin1Char('\n')));
}

void TInsertTextForm::showFont() {
    FontButton->setTextFont(TextBox.Font);
    // The box's face, style and colour at the memo's own size.
    QFont f = Memo->font();
    f.setFamily(TextBox.Font.Name);
    f.setBold(TextBox.Font.Style & fsBold);
    f.setItalic(TextBox.Font.Style & fsItalic);
    f.setUnderline(TextBox.Font.Style & fsUnderline);
    f.setStrikeOut(TextBox.Font.Style & fsStrikeOut);
    Memo->setFont(f);
    QPalette pal = Memo->palette();
    // The memo text is drawn in the font's colour to preview the box.
    pal.setColor(QPalette::Text, toQColor(TextBox.Font.Color));
    Memo->setPalette(pal);
}

void TInsertTextForm::showSwatch() {
    ColorButton->setColor(TextBox.Colour);
    const bool clear = TransparentCheckBox->isChecked();
    QPalette pal = Shape->palette();
    pal.setColor(QPalette::Window, toQColor(TextBox.Colour));
    Shape->setPalette(pal);
    // With auto-fill off, the frame paints no background, so a transparent box shows no colour
    // while the colour itself is kept.
    Shape->setAutoFillBackground(!clear);
    Shape->update();
}

void TInsertTextForm::showOrigin(int significantDigits) {
    // Both fields use the same number of significant digits, so X and Y are shown consistently.
    XOrigEdit->setText(generalText(TextBox.XOrig, significantDigits));
    YOrigEdit->setText(generalText(TextBox.YOrig, significantDigits));
}

} // namespace corvix
