/*
 * Builds and runs the frameless title window: a fixed-size picture widget that paints itself
 * through the static PaintTitle, a centred version label and a one-second timer. A non-spontaneous
 * show calls FormShow, which sets the label, resets the tick count and starts the timer. Each
 * timeout goes through TimerTimer, and the third one calls FormClose, which stops the timer and
 * accepts. A key or mouse press closes the window at once; F1 first asks the help port for the
 * title topic. Hiding the window also stops the timer, so the timer ends however the window goes
 * away.
 */
#include "ui/dialogs/TTitleForm.h"

#include "model/Document.h"
#include "ports/HelpTopics.h"
#include "ui/Texts.h"
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTimer>
#include <cmath>

namespace corvix {

namespace {

// The tick length times the closing tick gives the window's life: 1000 ms × 3 ends it about three
// seconds after it is shown.
constexpr int kTickMs = 1000;
constexpr int kClosingTick = 3;
// The picture is fixed to this size, and the dialog's SetFixedSize layout then fixes the whole
// window around it.
constexpr QSize kPictureSize(440, 220);

// The picture: paints itself with PaintTitle.
class TitlePicture : public QWidget {
  public:
    explicit TitlePicture(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Picture"));
        setFixedSize(kPictureSize);
    }

  protected:
    // The picture keeps no state, so every paint redraws it entirely from the widget's size.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TTitleForm::PaintTitle(p, size());
    }
};

} // namespace

TTitleForm::TTitleForm(HelpPort* help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), help_(help) {
    setObjectName(QStringLiteral("TitleForm"));
    setWindowTitle(texts::titleCaption());
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 8);
    main->setSpacing(6);
    Picture = new TitlePicture(this);
    main->addWidget(Picture);
    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    main->addWidget(Label);
    // The dialog takes its layout's size hint and cannot be resized: picture plus label plus the
    // 2/2/2/8 margins and 6 of spacing.
    main->setSizeConstraint(QLayout::SetFixedSize);

    Timer = new QTimer(this);
    Timer->setInterval(kTickMs);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

void TTitleForm::FormShow() {
    Label->setText(texts::titleVersion(kFileVersion));
    // Resetting here makes a second showing, such as About after the start-up window, run its full
    // three ticks. Without it, a count left at 3 would close the window on its first tick.
    ticks_ = 0;
    Timer->start();
}

void TTitleForm::TimerTimer() {
    // The count is incremented before the test, so the ticks read 1, 2 and then 3, and the third
    // closes. The ">=" also closes a count that is already past the limit.
    if (++ticks_ >= kClosingTick)
        FormClose();
}

void TTitleForm::FormClose() {
    // Stopping first means no further timeout can call FormClose again while the dialog is being
    // accepted.
    Timer->stop();
    // Ends a modal run (About) as well as hiding the window shown at start-up.
    accept();
}

void TTitleForm::showEvent(QShowEvent* e) {
    // Only shows the program asks for (show, exec) refill the label and restart the count. Shows
    // sent by the window system, such as a restore, leave the running count alone.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TTitleForm::hideEvent(QHideEvent* e) {
    // This covers hides that do not go through FormClose, so a hidden window never keeps ticking.
    Timer->stop();
    QDialog::hideEvent(e);
}

void TTitleForm::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // Without a window frame: a thin border of the picture's colour.
    QPainter p(this);
    // The border uses the same colour as the top of the picture's gradient.
    p.setPen(QColor(0x1c, 0x2f, 0x4a));
    // Shrinking the rectangle by one keeps the right and bottom edges of the one-pixel pen inside
    // the widget; the full rect would draw them just outside it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TTitleForm::keyPressEvent(QKeyEvent* e) {
    // Every key closes the window. F1 also opens the help topic, but only when a help port was
    // given.
    if (e->key() == Qt::Key_F1 && help_)
        help_->topic(kTitleHelpTopic);
    // The event is accepted here and goes no further, so the dialog's own key handling (such as
    // Escape) is not used.
    e->accept();
    FormClose();
}

void TTitleForm::mousePressEvent(QMouseEvent* e) {
    e->accept();
    FormClose();
}

void TTitleForm::PaintTitle(QPainter& p, QSize size) {
    // The painter's state is saved and restored so the pens, brush and font set below do not leak
    // to the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Every position below is a fraction of r, so the picture scales with the size. At 440×220 the
    // paper is at (246.4, 30.8) and measures 171.6×145.2.
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(0x1c, 0x2f, 0x4a));
    sky.setColorAt(1.0, QColor(0x3a, 0x6a, 0x9a));
    p.fillRect(r, sky);

    // Graph paper on the right, with a damped wave and its points.
    const QRectF paper(r.width() * 0.56, r.height() * 0.14, r.width() * 0.39, r.height() * 0.66);
    p.fillRect(paper, QColor(255, 255, 255, 235));
    const int cells = 10;
    for (int i = 0; i <= cells; ++i) {
        p.setPen(QPen(QColor(0x9c, 0xc3, 0xe6), i % 5 == 0 ? 1.2 : 0.5));
        const double x = paper.left() + paper.width() * i / cells;
        const double y = paper.top() + paper.height() * i / cells;
        p.drawLine(QPointF(x, paper.top()), QPointF(x, paper.bottom()));
        p.drawLine(QPointF(paper.left(), y), QPointF(paper.right(), y));
    }
    p.setPen(QPen(QColor(0x1c, 0x2f, 0x4a), 1.5));
    p.drawRect(paper);
    const auto wave = [&](double t) {
        // v starts at 1 and makes two full cosine periods while it decays; at t = 1 it is e^-2.2 ≈
        // 0.11. Since |v| ≤ 1, the 0.42 factor keeps the curve inside the paper's half-height.
        const double v = std::exp(-2.2 * t) * std::cos(4.0 * M_PI * t);
        return QPointF(paper.left() + paper.width() * t,
                       paper.center().y() - v * paper.height() * 0.42);
    };
    QPainterPath path(wave(0));
    // 200 straight segments approximate the curve.
    for (int i = 1; i <= 200; ++i)
        path.lineTo(wave(i / 200.0));
    p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 2.2));
    p.drawPath(path);
    p.setPen(QPen(QColor(0x1c, 0x2f, 0x4a), 1.2));
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    // Eleven dots at t = 0, 0.1, …, 1.0 sit on the drawn curve.
    for (int i = 0; i <= 10; ++i)
        p.drawEllipse(wave(i / 10.0), 3.2, 3.2);

    // The name and what the program is for, on the left.
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setBold(true);
    // At a height of 220 the size is qRound(37.4) = 37 px.
    name.setPixelSize(qRound(r.height() * 0.17));
    name.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(name);
    p.setPen(Qt::white);
    // At 440×220 this box is (22, 30.8, 211.2×79.2). The name is aligned to its bottom, so it sits
    // just above the subtitle lines.
    const QRectF left(r.width() * 0.05, r.height() * 0.14, r.width() * 0.48, r.height() * 0.36);
    p.drawText(left, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("CORVIX"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(qRound(r.height() * 0.064));
    p.setFont(sub);
    p.setPen(QColor(0xdd, 0xe8, 0xf4));
    // The subtitle box starts 0.04 of the height below the name box: at a height of 220, at y =
    // 110 + 8.8 = 118.8, with 14 px text.
    const QRectF lines(left.left(), left.bottom() + r.height() * 0.04, left.width(),
                       r.height() * 0.3);
    p.drawText(lines, Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Pages of scientific\nand engineering graphs"));
    p.restore();
}

} // namespace corvix
