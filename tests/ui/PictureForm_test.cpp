// "Image Properties", driven without exec(): transfer in, the aspect lock on leaving the
// size edits, loading another picture, bad numbers keeping the dialog open, help topic 910.
#include "app/FakePorts.h"
#include "app/ImageCommands.h"
#include "io/PictureLoader.h"
#include "ui/dialogs/TPictureForm.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

using corvix::testing::FakeFiles;
using corvix::testing::FakePrompter;

// FakeHelp records each topic number it is asked for, so the help test can check exactly which
// topic opened; contents and search do nothing.
struct FakeHelp : HelpPort {
    QList<int> topics;
    void contents() override {}
    void topic(int n) override { topics << n; }
    void search(const QString&) override {}
};

// The sample keeps Ratio 0.75, equal to Height over Width (37.5 / 50), with the lock on; XOrig has
// more digits than the edit shows, so the rounding can be checked.
TPlotImage sample() {
    TPlotImage im;
    im.XOrig = 12.345678;
    im.YOrig = 80;
    im.Width = 50;
    im.Height = 37.5;
    im.Ratio = 0.75;
    im.AR = true;
    im.Border = false;
    im.FileName = QStringLiteral("/pictures/a.jpg");
    im.Picture = QImage(8, 6, QImage::Format_RGB32);
    im.Picture.fill(Qt::red);
    return im;
}

struct PictureFormFixture : ::testing::Test {
    FakePrompter prompter;
    FakeFiles files;
    FakeHelp help;
    // Members are built in declaration order, so files, prompter and help exist before form takes
    // them.
    TPictureForm form{files, prompter, &help};

    // Assigning PlotImage alone does not touch the edits; TransferImagetoForm fills them from it.
    void open(const TPlotImage& im) {
        form.PlotImage = im;
        form.TransferImagetoForm();
    }
};

} // namespace

TEST_F(PictureFormFixture, ShowsTheImageAndTakesItBackOnOk) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Image Properties"));
    open(sample());
    EXPECT_EQ(form.WidthEdit->text(), QStringLiteral("50"));
    EXPECT_EQ(form.HeightEdit->text(), QStringLiteral("37.5"));
    EXPECT_EQ(form.XOrigEdit->text(), QStringLiteral("12.35")); // four significant digits
    EXPECT_EQ(form.YOrigEdit->text(), QStringLiteral("80"));
    EXPECT_TRUE(form.ARCheckBox->isChecked());
    EXPECT_FALSE(form.BorderCheckBox->isChecked());
    EXPECT_EQ(form.PNameEdit->text(), QStringLiteral("/pictures/a.jpg"));

    form.WidthEdit->setText(QStringLiteral("70"));
    form.HeightEdit->setText(QStringLiteral("20")); // sizes are taken as entered
    form.XOrigEdit->setText(QStringLiteral("5"));
    form.YOrigEdit->setText(QStringLiteral("6.5"));
    form.BorderCheckBox->setChecked(true);
    form.ARCheckBox->setChecked(false);
    // OK parses the four edits and the two boxes into PlotImage and accepts.
    form.OKButtonClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.PlotImage.Width, 70.0);
    EXPECT_EQ(form.PlotImage.Height, 20.0);
    EXPECT_EQ(form.PlotImage.XOrig, 5.0);
    EXPECT_EQ(form.PlotImage.YOrig, 6.5);
    EXPECT_TRUE(form.PlotImage.Border);
    EXPECT_FALSE(form.PlotImage.AR);
    EXPECT_EQ(form.PlotImage.Ratio, 0.75); // never changed by the dialog
}

TEST_F(PictureFormFixture, TheLockedAspectRefillsTheOtherSize) {
    open(sample());
    form.WidthEdit->setText(QStringLiteral("60"));
    // WidthEditExit stands in for leaving the width edit: with the lock on, height becomes width ×
    // Ratio, 60 × 0.75 = 45.
    form.WidthEditExit();
    EXPECT_EQ(form.HeightEdit->text(), QStringLiteral("45"));
    form.HeightEdit->setText(QStringLiteral("30"));
    // Leaving the height edit works the other way: width = height / Ratio, 30 / 0.75 = 40.
    form.HeightEditExit();
    EXPECT_EQ(form.WidthEdit->text(), QStringLiteral("40"));

    // Unlocked: nothing follows.
    form.ARCheckBox->setChecked(false);
    // With the lock off, a width of 100 leaves the height at 30.
    form.WidthEdit->setText(QStringLiteral("100"));
    form.WidthEditExit();
    EXPECT_EQ(form.HeightEdit->text(), QStringLiteral("30"));

    // A ratio of 0 (a flat picture whose stored ratio lost its digits) leaves the other
    // size as it is instead of making it 0.
    TPlotImage flat = sample();
    flat.Ratio = 0;
    // open refills every edit from the image, so the width is back to 50 before the height is
    // changed.
    open(flat);
    form.HeightEdit->setText(QStringLiteral("20"));
    form.HeightEditExit();
    EXPECT_EQ(form.WidthEdit->text(), QStringLiteral("50"));
    form.WidthEdit->setText(QStringLiteral("80"));
    form.WidthEditExit();
    EXPECT_EQ(form.HeightEdit->text(), QStringLiteral("20"));
}

TEST_F(PictureFormFixture, ABadNumberKeepsTheDialogOpenWithTheLastBadFieldFocused) {
    // The form is shown so isVisible can prove it stayed open and an edit can take the focus.
    form.show();
    struct Case {
        const char* width;
        const char* height;
        const char* x;
        const char* y;
        // A pointer to member lets each row name which of the form's edits must end up with the
        // focus.
        QLineEdit* TPictureForm::*focused;
    } cases[] = {
        {"x", "1", "1", "1", &TPictureForm::WidthEdit},
        {"x", "y", "1", "1", &TPictureForm::HeightEdit},
        {"x", "1", "", "1", &TPictureForm::XOrigEdit},
        {"x", "1", "1", "1,5", &TPictureForm::YOrigEdit},
    };
    // Every row has a bad width, and the focus goes to the last bad field in the order width,
    // height, x, y; an empty x and "1,5" for y both count as bad.
    for (const Case& c : cases) {
        open(sample());
        form.setResult(QDialog::Rejected);
        form.WidthEdit->setText(QString::fromLatin1(c.width));
        form.HeightEdit->setText(QString::fromLatin1(c.height));
        form.XOrigEdit->setText(QString::fromLatin1(c.x));
        form.YOrigEdit->setText(QString::fromLatin1(c.y));
        form.OKButtonClick();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(form.focusWidget(), form.*(c.focused)) << c.width << c.height << c.x << c.y;
        EXPECT_EQ(form.PlotImage.Width, 50.0); // nothing copied
    }
    form.hide();
}

TEST_F(PictureFormFixture, LoadTakesAnotherPictureAndKeepsTheRatio) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.png"));
    QImage img(30, 60, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(path, "PNG"));
    open(sample());
    // files.answer is what the faked open dialog returns: a path here, nullopt for a cancel below.
    files.answer = path;
    form.LoadButtonClick();
    EXPECT_EQ(files.filter, pictureFileFilter());
    EXPECT_EQ(form.PlotImage.Picture.size(), QSize(30, 60));
    EXPECT_EQ(form.PlotImage.Kind, PictureKind::Png);
    EXPECT_EQ(form.PlotImage.FileName, path);
    EXPECT_EQ(form.PNameEdit->text(), path);
    // Ratio stays 0.75 even though the new picture is 30 by 60, so loading does not reset the
    // aspect.
    EXPECT_EQ(form.PlotImage.Ratio, 0.75);
    EXPECT_TRUE(prompter.errors.isEmpty());

    // A file that cannot be shown: its message, and the picture the image had stays.
    files.answer = dir.filePath(QStringLiteral("missing.jpg"));
    // A missing file brings one error naming it, and the file name and picture from the previous
    // load stay.
    form.LoadButtonClick();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.at(0).contains(QStringLiteral("missing.jpg")));
    EXPECT_EQ(form.PlotImage.FileName, path);
    EXPECT_EQ(form.PlotImage.Picture.size(), QSize(30, 60));

    // Cancelling the open dialog changes nothing.
    files.answer = std::nullopt;
    form.LoadButtonClick();
    EXPECT_EQ(form.PlotImage.FileName, path);
}

TEST_F(PictureFormFixture, HelpOpensTopic910) {
    form.HelpButtonClick();
    EXPECT_EQ(help.topics, QList<int>{910});
    // Without a help port the form hides its help button.
    TPictureForm noHelp(files, prompter);
    EXPECT_TRUE(noHelp.HelpButton->isHidden());
}
