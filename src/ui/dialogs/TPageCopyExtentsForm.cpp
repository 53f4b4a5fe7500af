/*
 * Shows and edits which page area a clipboard copy takes, beside a scaled picture of the paper
 * with that area hatched. setValues (or run) loads a PageCopyExtents into values_ and into the
 * controls under a FillGuard. After that, each control change updates values_ through readControls
 * or RadioButtonClick, and updateEnabled greys out whatever the mode and the automatic edges make
 * unusable. The picture asks the form for hatchedArea on each paint, so it always draws from
 * values_ and picture_. OK checks the set edges, and run returns values_ on accept.
 */
#include "ui/dialogs/TPageCopyExtentsForm.h"

#include "ui/Texts.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

namespace corvix {

namespace {

// The paper at the dialog's scale with the copied area hatched.
class PagePictureWidget : public QWidget {
  public:
    // The form is also passed as the parent in the constructor below, so the referenced form
    // outlives the widget.
    explicit PagePictureWidget(const TPageCopyExtentsForm& form, QWidget* parent)
        : QWidget(parent), form_(form) {
        setMinimumSize(150, 180);
    }
    void setPaper(QSizeF paper) {
        paper_ = paper;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // An empty paper size falls back to 210 x 297 mm, so the sheet always has a shape.
        const QSizeF paper = paper_.isEmpty() ? QSizeF(210, 297) : paper_;
        // Fits the paper into the widget less 4 px on each side. For the minimum 150 x 180 widget
        // and 210 x 297 mm, scale = min(142/210, 172/297) ≈ 0.579 px per mm, so the sheet is about
        // 122 x 172 px with its corner at (14, 4).
        const double scale =
            std::min((width() - 8) / paper.width(), (height() - 8) / paper.height());
        const QSizeF shown = paper * scale;
        const QPointF corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        const QRectF sheet(corner, shown);
        // Drawn 3 px down and right first, as a shadow beneath the white sheet.
        p.fillRect(sheet.translated(3, 3), palette().dark());
        p.fillRect(sheet, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(sheet);
        QRectF area = form_.hatchedArea();
        // Millimetres become widget pixels with the same scale and corner, and any part off the
        // sheet is cut away. When nothing overlaps, the result is not valid and no hatching is
        // drawn.
        area = QRectF(corner + area.topLeft() * scale, area.size() * scale).intersected(sheet);
        if (area.isValid()) {
            p.setBrush(QBrush(QColor(0, 0, 160), Qt::BDiagPattern));
            p.setPen(QPen(QColor(0, 0, 160), 1));
            p.drawRect(area);
        }
    }

  private:
    const TPageCopyExtentsForm& form_;
    QSizeF paper_;
};

QSpinBox* mmSpin(QWidget* parent, const char* name) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // Edges are whole millimetres between -10000 and 10000, stepping by 5.
    s->setRange(-10000, 10000);
    s->setSingleStep(5);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

} // namespace

TPageCopyExtentsForm::TPageCopyExtentsForm(Prompter& prompter, QWidget* parent)
    : TransferDialog(parent), prompter_(prompter) {
    setObjectName(QStringLiteral("PageCopyExtentsForm"));
    setWindowTitle(texts::pageCopyExtentsCaption());
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    main->addLayout(left);

    PageRadioButton = new QRadioButton(QStringLiteral("&Page Extents"), this);
    PageRadioButton->setObjectName(QStringLiteral("PageRadioButton"));
    SetRadioButton = new QRadioButton(QStringLiteral("&Set Extents"), this);
    SetRadioButton->setObjectName(QStringLiteral("SetRadioButton"));
    left->addWidget(PageRadioButton);
    left->addWidget(SetRadioButton);

    auto* edges = new QGroupBox(this);
    auto* grid = new QGridLayout(edges);
    XMinSpinEdit = mmSpin(edges, "XMinSpinEdit");
    YMinSpinEdit = mmSpin(edges, "YMinSpinEdit");
    XMaxSpinEdit = mmSpin(edges, "XMaxSpinEdit");
    YMaxSpinEdit = mmSpin(edges, "YMaxSpinEdit");
    LCheckBox = new QCheckBox(QStringLiteral("Auto &Left"), edges);
    LCheckBox->setObjectName(QStringLiteral("LCheckBox"));
    TCheckBox = new QCheckBox(QStringLiteral("Auto &Top"), edges);
    TCheckBox->setObjectName(QStringLiteral("TCheckBox"));
    RCheckBox = new QCheckBox(QStringLiteral("Auto &Right"), edges);
    RCheckBox->setObjectName(QStringLiteral("RCheckBox"));
    BCheckBox = new QCheckBox(QStringLiteral("Auto &Bottom"), edges);
    BCheckBox->setObjectName(QStringLiteral("BCheckBox"));
    const struct {
        const char* label;
        QSpinBox* spin;
        QCheckBox* box;
    } rows[] = {{"left", XMinSpinEdit, LCheckBox},
                {"top", YMinSpinEdit, TCheckBox},
                {"right", XMaxSpinEdit, RCheckBox},
                {"bottom", YMaxSpinEdit, BCheckBox}};
    // Each row holds the caption (buddy to the spin box), the edge's spin box and then its
    // automatic box.
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(QLatin1String(row.label), edges);
        label->setBuddy(row.spin);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.spin, r, 1);
        grid->addWidget(row.box, r, 2);
        ++r;
    }
    left->addWidget(edges);

    RotateCheckBox = new QCheckBox(QStringLiteral("R&otate Page 90 Degrees Left"), this);
    RotateCheckBox->setObjectName(QStringLiteral("RotateCheckBox"));
    left->addWidget(RotateCheckBox);
    left->addStretch(1);

    auto* right = new QVBoxLayout();
    main->addLayout(right);
    auto* picture = new PagePictureWidget(*this, this);
    picture->setObjectName(QStringLiteral("PagePicture"));
    PagePicture = picture;
    right->addWidget(PagePicture, 1);
    addButtonRow(right, QStringLiteral("&OK"));

    // Toggled rather than clicked, so that the keyboard changes them as the mouse does.
    connect(PageRadioButton, &QRadioButton::toggled, this, [this](bool on) {
        // Only the button that turns on calls the handler, so a change of mode makes one call, not
        // two. Nothing is called while filling.
        if (on && !filling())
            RadioButtonClick(1);
    });
    connect(SetRadioButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling())
            RadioButtonClick(0);
    });
    for (QCheckBox* box : {LCheckBox, TCheckBox, RCheckBox, BCheckBox})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Toggling any automatic box also selects tag 0, the set-extents mode.
            if (!filling())
                RadioButtonClick(0);
        });
    for (QSpinBox* spin : {XMinSpinEdit, YMinSpinEdit, XMaxSpinEdit, YMaxSpinEdit})
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            // The hatch depends on the spin values, so the picture is repainted. readControls
            // itself returns early while filling.
            readControls();
            PagePicture->update();
        });
    // Rotation moves no edge, so only values_ is refreshed and the picture is left as it is.
    connect(RotateCheckBox, &QCheckBox::toggled, this, [this] { readControls(); });
}

void TPageCopyExtentsForm::setValues(const PageCopyExtents& v, const PageCopyPicture& picture) {
    {
        // The guard ends before setPaper and updateEnabled. While it holds, each setValue or
        // setChecked fires handlers that see filling() and return, so readControls cannot
        // overwrite values_ from controls not yet set.
        const FillGuard filling(*this);
        values_ = v;
        picture_ = picture;
        PageRadioButton->setChecked(v.PageExtents);
        SetRadioButton->setChecked(!v.PageExtents);
        XMinSpinEdit->setValue(v.XMin);
        YMinSpinEdit->setValue(v.YMin);
        XMaxSpinEdit->setValue(v.XMax);
        YMaxSpinEdit->setValue(v.YMax);
        LCheckBox->setChecked(v.L);
        TCheckBox->setChecked(v.T);
        RCheckBox->setChecked(v.R);
        BCheckBox->setChecked(v.B);
        RotateCheckBox->setChecked(v.Rotate);
    }
    // PagePicture is always created as a PagePictureWidget in the constructor.
    static_cast<PagePictureWidget*>(PagePicture)->setPaper(picture.paper);
    updateEnabled();
}

void TPageCopyExtentsForm::readControls() {
    if (filling())
        return;
    // PageExtents is not read here; only RadioButtonClick changes the mode.
    values_.XMin = XMinSpinEdit->value();
    values_.YMin = YMinSpinEdit->value();
    values_.XMax = XMaxSpinEdit->value();
    values_.YMax = YMaxSpinEdit->value();
    values_.L = LCheckBox->isChecked();
    values_.T = TCheckBox->isChecked();
    values_.R = RCheckBox->isChecked();
    values_.B = BCheckBox->isChecked();
    values_.Rotate = RotateCheckBox->isChecked();
}

void TPageCopyExtentsForm::RadioButtonClick(int tag) {
    // The automatic boxes carry the tag of "Set Extents": they are only usable there.
    values_.PageExtents = tag == 1;
    readControls();
    updateEnabled();
}

void TPageCopyExtentsForm::updateEnabled() {
    // A spin box is usable only in set-extents mode and only while its edge is not automatic. The
    // automatic boxes are usable only in set-extents mode.
    const bool set = !values_.PageExtents;
    XMinSpinEdit->setEnabled(set && !values_.L);
    YMinSpinEdit->setEnabled(set && !values_.T);
    XMaxSpinEdit->setEnabled(set && !values_.R);
    YMaxSpinEdit->setEnabled(set && !values_.B);
    for (QCheckBox* box : {LCheckBox, TCheckBox, RCheckBox, BCheckBox})
        box->setEnabled(set);
    PagePicture->update();
}

QRectF TPageCopyExtentsForm::hatchedArea() const {
    const PageCopyExtents& v = values_;
    if (v.PageExtents)
        return picture_.printable;
    // An automatic edge lies where the copy puts it: 5 % of the objects' extent before
    // them on the left and top, 10 % after them on the right and bottom.
    const QRectF o = picture_.objects;
    const bool haveObjects = o.isValid();
    // Example: objects at (20, 30) sized 100 x 50 give left 15, top 27.5, right 130 and bottom 85.
    // Without a valid objects rectangle, an automatic edge is 0.
    const double left = v.L ? (haveObjects ? o.left() - 0.05 * o.width() : 0) : v.XMin;
    const double top = v.T ? (haveObjects ? o.top() - 0.05 * o.height() : 0) : v.YMin;
    const double right = v.R ? (haveObjects ? o.right() + 0.1 * o.width() : 0) : v.XMax;
    const double bottom = v.B ? (haveObjects ? o.bottom() + 0.1 * o.height() : 0) : v.YMax;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void TPageCopyExtentsForm::OKButtonClick() {
    readControls();
    const PageCopyExtents& v = values_;
    if (!v.PageExtents) {
        // A pair is checked only when both of its edges are set, and equal edges also fail. X is
        // checked before Y, so one click reports at most one fault and leaves the dialog open.
        if (!v.L && !v.R && v.XMax <= v.XMin) {
            prompter_.error(texts::xMaxNotAboveXMin());
            XMaxSpinEdit->setFocus();
            return;
        }
        if (!v.T && !v.B && v.YMax <= v.YMin) {
            prompter_.error(texts::yMaxNotAboveYMin());
            YMaxSpinEdit->setFocus();
            return;
        }
    }
    accept();
}

std::optional<PageCopyExtents> TPageCopyExtentsForm::run(const PageCopyExtents& v,
                                                         const PageCopyPicture& picture) {
    setValues(v, picture);
    // values_ is returned only when runModal reports acceptance.
    if (!runModal())
        return std::nullopt;
    return values_;
}

} // namespace corvix
