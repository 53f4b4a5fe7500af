// The title window: its version line, and the three ways it closes (the third tick of its
// one-second timer, a key, a click), each of which stops the timer.
#include "model/Document.h"
#include "ui/dialogs/TTitleForm.h"
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

void showTitle(TTitleForm& form) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

} // namespace

TEST(TitleForm, ClosesOnTheThirdTickAKeyOrAClick) {
    TTitleForm form;
    EXPECT_EQ(form.windowTitle(), "CORVIX");
    EXPECT_EQ(form.Timer->interval(), 1000);
    EXPECT_FALSE(form.Timer->isActive()) << "off until shown";

    showTitle(form);
    EXPECT_EQ(form.Label->text(), "Version - 18.07.07 - FV17");
    EXPECT_EQ(QString::number(kFileVersion), "17");
    EXPECT_TRUE(form.Timer->isActive());
    EXPECT_EQ(form.ticks(), 0);
    form.TimerTimer();
    form.TimerTimer();
    EXPECT_TRUE(form.isVisible()) << "two ticks";
    form.TimerTimer();
    EXPECT_FALSE(form.isVisible()) << "the third tick";
    EXPECT_FALSE(form.Timer->isActive());

    // Shown again, the count starts over.
    showTitle(form);
    EXPECT_EQ(form.ticks(), 0);
    form.TimerTimer();
    form.TimerTimer();
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_FALSE(form.isVisible()) << "a key";
    EXPECT_FALSE(form.Timer->isActive());

    for (QWidget* target : {form.Picture, static_cast<QWidget*>(form.Label)}) {
        showTitle(form);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible()) << "a click on " << target->objectName().toStdString();
        EXPECT_FALSE(form.Timer->isActive());
    }
}

TEST(TitleForm, ModalRunEndsOnTheThirdTick) {
    TTitleForm form;
    // The real timer: the modal run ends by itself, about three seconds on.
    form.exec();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Timer->isActive());
    EXPECT_EQ(form.ticks(), 3);
}

// The picture has the program's name drawn on it (not an empty rectangle).
TEST(TitleForm, PictureIsDrawn) {
    QImage image(QSize(440, 220), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        TTitleForm::PaintTitle(p, image.size());
    }
    int white = 0, red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            white += c == Qt::white;
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(white, 500) << "the name";
    EXPECT_GT(red, 100) << "the curve";
}
