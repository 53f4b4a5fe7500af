/*
 * Runs the image properties dialog over a working TPlotImage. TransferImagetoForm fills the size
 * and origin edits, the two check boxes, the file name and the preview from it.
 * TransferFormtoImage parses the four edits back and stores none of them unless all four are
 * numbers. While the aspect lock is checked, leaving the width or height edit rewrites the other
 * size from the image's Ratio. Load asks the file port for a path, loads it into a copy of the
 * image, takes the picture, kind and file name from that copy, and reports any failure through the
 * prompter; OK closes only after a successful transfer.
 */
#include "ui/dialogs/TPictureForm.h"

#include "app/ImageCommands.h"
#include "base/NumberText.h"
#include "io/PictureLoader.h"
#include "ports/HelpTopics.h"
#include "ui/Texts.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace corvix {

namespace {

// Sizes and positions are shown with at most four significant digits.
constexpr int kDigits = 4;
// Side of the square preview label in pixels; showPreview fits the picture into 4 pixels less than
// this.
constexpr int kPreviewSide = 96;

// Parses the trimmed text with parseCellNumber; text it does not accept gives nothing, which
// TransferFormtoImage treats as a bad field.
std::optional<double> numberIn(const QLineEdit* edit) {
    return parseCellNumber(edit->text().trimmed());
}

QLineEdit* namedEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A ratio is usable only when finite and above zero: NaN, infinities, zero and negatives are
// refused, so the aspect-lock handlers never divide by zero or derive a negative size.
bool usableRatio(double r) {
    return std::isfinite(r) && r > 0.0;
}

} // namespace

TPictureForm::TPictureForm(FileDialogPort& files, Prompter& prompter, HelpPort* help,
                           QWidget* parent)
    : TransferDialog(parent, help, kImagePropertiesHelpTopic), files_(files), prompter_(prompter) {
    setObjectName(QStringLiteral("PictureForm"));
    setWindowTitle(texts::imagePropertiesCaption());
    auto* main = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    auto* fields = new QVBoxLayout();

    auto* sizeBox = new QGroupBox(QStringLiteral("Size"), this);
    auto* sg = new QGridLayout(sizeBox);
    WidthEdit = namedEdit("WidthEdit", sizeBox);
    HeightEdit = namedEdit("HeightEdit", sizeBox);
    sg->addWidget(new QLabel(QStringLiteral("Width"), sizeBox), 0, 0);
    sg->addWidget(WidthEdit, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("mm"), sizeBox), 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("Height"), sizeBox), 1, 0);
    sg->addWidget(HeightEdit, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("mm"), sizeBox), 1, 2);
    fields->addWidget(sizeBox);

    auto* originBox = new QGroupBox(QStringLiteral("Origin"), this);
    auto* og = new QGridLayout(originBox);
    XOrigEdit = namedEdit("XOrigEdit", originBox);
    YOrigEdit = namedEdit("YOrigEdit", originBox);
    og->addWidget(new QLabel(QStringLiteral("X"), originBox), 0, 0);
    og->addWidget(XOrigEdit, 0, 1);
    og->addWidget(new QLabel(QStringLiteral("mm"), originBox), 0, 2);
    og->addWidget(new QLabel(QStringLiteral("Y"), originBox), 1, 0);
    og->addWidget(YOrigEdit, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("mm"), originBox), 1, 2);
    fields->addWidget(originBox);

    ARCheckBox = new QCheckBox(QStringLiteral("Lock Aspect Ratio"), this);
    ARCheckBox->setObjectName(QStringLiteral("ARCheckBox"));
    BorderCheckBox = new QCheckBox(QStringLiteral("Border"), this);
    BorderCheckBox->setObjectName(QStringLiteral("BorderCheckBox"));
    fields->addWidget(ARCheckBox);
    fields->addWidget(BorderCheckBox);
    top->addLayout(fields, 1);

    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFixedSize(kPreviewSide, kPreviewSide);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::Box);
    top->addWidget(Preview, 0, Qt::AlignTop);
    main->addLayout(top);

    auto* fileRow = new QHBoxLayout();
    PNameEdit = namedEdit("PNameEdit", this);
    // The file name is set only from the working image or by Load, never typed.
    PNameEdit->setReadOnly(true);
    LoadButton = new QPushButton(QStringLiteral("&Load..."), this);
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    fileRow->addWidget(PNameEdit, 1);
    fileRow->addWidget(LoadButton);
    main->addLayout(fileRow);

    addButtonRow(main);

    // editingFinished fires when the edit loses focus or Return is pressed, so the locked partner
    // size follows as soon as the user leaves the field.
    connect(WidthEdit, &QLineEdit::editingFinished, this, [this] { WidthEditExit(); });
    connect(HeightEdit, &QLineEdit::editingFinished, this, [this] { HeightEditExit(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
}

std::optional<TPlotImage> TPictureForm::run(const TPlotImage& image) {
    return runOn(PlotImage, image);
}

void TPictureForm::FormShow() {
    TransferImagetoForm();
    WidthEdit->setFocus();
}

void TPictureForm::TransferImagetoForm() {
    WidthEdit->setText(generalText(PlotImage.Width, kDigits));
    HeightEdit->setText(generalText(PlotImage.Height, kDigits));
    XOrigEdit->setText(generalText(PlotImage.XOrig, kDigits));
    YOrigEdit->setText(generalText(PlotImage.YOrig, kDigits));
    ARCheckBox->setChecked(PlotImage.AR);
    BorderCheckBox->setChecked(PlotImage.Border);
    PNameEdit->setText(PlotImage.FileName);
    showPreview();
}

// All four fields are parsed before any focus moves, so every bad field is found in one pass; the
// check boxes are read only once all four numbers are good.
bool TPictureForm::TransferFormtoImage() {
    const std::optional<double> w = numberIn(WidthEdit);
    const std::optional<double> h = numberIn(HeightEdit);
    const std::optional<double> x = numberIn(XOrigEdit);
    const std::optional<double> y = numberIn(YOrigEdit);
    // Each bad field takes the focus in turn: the last of width, height, X, Y keeps it.
    if (!w)
        WidthEdit->setFocus();
    if (!h)
        HeightEdit->setFocus();
    if (!x)
        XOrigEdit->setFocus();
    if (!y)
        YOrigEdit->setFocus();
    if (!w || !h || !x || !y)
        return false;
    PlotImage.Width = *w;
    PlotImage.Height = *h;
    PlotImage.XOrig = *x;
    PlotImage.YOrig = *y;
    PlotImage.Border = BorderCheckBox->isChecked();
    PlotImage.AR = ARCheckBox->isChecked();
    return true;
}

void TPictureForm::WidthEditExit() {
    if (!ARCheckBox->isChecked())
        return;
    const std::optional<double> w = numberIn(WidthEdit);
    // Without a usable ratio (a very flat picture stored as 0) the other size is left alone
    // rather than set to nothing.
    if (!w || !usableRatio(PlotImage.Ratio))
        return;
    // The typed width is stored along with the derived height: with Ratio 0.75, width 40 gives
    // height 30, shown with at most four significant digits.
    PlotImage.Width = *w;
    PlotImage.Height = *w * PlotImage.Ratio;
    HeightEdit->setText(generalText(PlotImage.Height, kDigits));
}

void TPictureForm::HeightEditExit() {
    if (!ARCheckBox->isChecked())
        return;
    const std::optional<double> h = numberIn(HeightEdit);
    if (!h || !usableRatio(PlotImage.Ratio))
        return;
    // The inverse of WidthEditExit: with Ratio 0.75, height 30 gives width 40, so both directions
    // agree on the same ratio.
    PlotImage.Height = *h;
    PlotImage.Width = *h / PlotImage.Ratio;
    WidthEdit->setText(generalText(PlotImage.Width, kDigits));
}

void TPictureForm::LoadButtonClick() {
    const std::optional<QString> path =
        files_.openFile(pictureDialogTitle(), pictureFileFilter(), PlotImage.FileName);
    if (!path || path->isEmpty())
        return;
    // A file that cannot be shown leaves the picture the image already has.
    TPlotImage loaded = PlotImage;
    // A returned message means the load failed: it is shown, and the working image stays as it
    // was.
    if (const std::optional<QString> message = loadImagePicture(loaded, *path)) {
        prompter_.error(*message);
        return;
    }
    // Only the picture, kind and file name are taken from the loaded copy; size, origin, Ratio and
    // the check box values keep what the working image and the edits already hold.
    PlotImage.Picture = loaded.Picture;
    PlotImage.Kind = loaded.Kind;
    PlotImage.FileName = loaded.FileName;
    PNameEdit->setText(PlotImage.FileName);
    showPreview();
}

void TPictureForm::OKButtonClick() {
    if (TransferFormtoImage())
        accept();
}

void TPictureForm::showPreview() {
    // With no picture the label is cleared, so an earlier pixmap does not stay visible.
    if (PlotImage.Picture.isNull()) {
        Preview->clear();
        return;
    }
    // Two pixels stay free on each side inside the framed label; the picture is fitted into 92 by
    // 92 keeping its shape, so 400 by 200 shows as 92 by 46.
    const int side = kPreviewSide - 4;
    Preview->setPixmap(QPixmap::fromImage(
        PlotImage.Picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace corvix
