// Insert > Image...: the open dialog and its filter, placement at the view centre (whole
// millimetres or the page grid), the size from the picture's ratio, one undo step, the
// selection, and a file that cannot be shown.
#include "app/FakePorts.h"
#include "app/ImageCommands.h"
#include "io/PictureLoader.h"
#include "ports/VirtualPrinter.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

using corvix::testing::FakeFiles;
using corvix::testing::FakePrompter;

struct ImageCommandsFixture : ::testing::Test {
    VirtualPrinter printer; // 600 dpi
    Session session{printer};
    FakePrompter prompter;
    FakeFiles files;
    QTemporaryDir dir;
    // This stays empty when the dialog was never opened. That is how the tests tell a cancelled
    // file choice from a cancelled image dialog.
    std::optional<TPlotImage> shown; // what the dialog was opened on
    bool accept = true;

    // The hook stands in for the image dialog. It records the image it was given and either
    // returns it unchanged or, when accept is false, cancels.
    EditHook<TPlotImage> hook() {
        return [this](const TPlotImage& im) -> std::optional<TPlotImage> {
            shown = im;
            if (!accept)
                return std::nullopt;
            return im;
        };
    }

    // Every call writes to the same file, pic.bmp, so each call replaces the previous picture.
    QString bitmap(int w, int h) {
        const QString path = dir.filePath(QStringLiteral("pic.bmp"));
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::green);
        EXPECT_TRUE(img.save(path, "BMP"));
        return path;
    }

    void SetUp() override {
        // A view window centred on (1000, 2000) dots: (42.33, 84.67) mm at 600 dpi.
        session.setViewport(QSize(800, 600), 96.0);
        // The 1000-dot square window gives a view centre of (1000, 2000) dots.
        session.setView(ViewWindow{500, 1500, 1500, 2500});
    }
};

} // namespace

// The prior selection of a plot, a shape and a page text must be replaced by the new image alone.
TEST_F(ImageCommandsFixture, InsertsAPictureAtTheViewCentreAsOneStep) {
    files.answer = bitmap(400, 300);
    Selection before;
    before.SelPlot = 0;
    before.SelShape = 2;
    before.textKind = SelTextKind::Page;
    before.SelText = 1;
    session.setSelection(before);
    const int depth = session.undoDepth();

    ASSERT_TRUE(Image1Click(session, files, prompter, hook()));
    EXPECT_EQ(files.filter, pictureFileFilter());
    EXPECT_TRUE(prompter.errors.isEmpty());
    const QList<TPlotImage>& images = session.page().Images;
    ASSERT_EQ(images.size(), 1);
    const TPlotImage& im = images.at(0);
    // SnapPicture is on with Precision 5: (42.33, 84.67) mm lands on (40, 85).
    EXPECT_EQ(im.XOrig, 40.0);
    EXPECT_EQ(im.YOrig, 85.0);
    // The ratio is height over width: 300 / 400 = 0.75.
    EXPECT_DOUBLE_EQ(im.Ratio, 0.75);
    // The width is 50 mm, and the height follows from the ratio: 50 × 0.75 = 37.5.
    EXPECT_EQ(im.Width, 50.0);
    EXPECT_EQ(im.Height, 37.5);
    EXPECT_EQ(im.FileName, *files.answer);
    EXPECT_EQ(im.Kind, PictureKind::Bitmap);
    EXPECT_EQ(im.Picture.size(), QSize(400, 300));
    EXPECT_EQ(session.undoDepth(), depth + 1);
    EXPECT_TRUE(session.doc().Modified);
    const Selection& s = session.selection();
    EXPECT_EQ(s.SelImage, 0);
    EXPECT_EQ(s.SelPlot, -1);
    EXPECT_EQ(s.SelShape, -1);
    EXPECT_EQ(s.SelLegend, -1);
    EXPECT_EQ(s.textKind, SelTextKind::None);

    session.undo();
    EXPECT_TRUE(session.page().Images.isEmpty());
}

// Without snapping, (42.33, 84.67) mm is rounded to (42, 85). The 10 × 40 picture has a ratio of
// 4.
TEST_F(ImageCommandsFixture, WithoutSnappingTheCentreIsRoundedToWholeMillimetres) {
    session.edit(ChangeSettings, [](Document& d) { d.settings.SnapPicture = false; });
    files.answer = bitmap(10, 40);
    ASSERT_TRUE(Image1Click(session, files, prompter, hook()));
    const TPlotImage& im = session.page().Images.at(0);
    EXPECT_EQ(im.XOrig, 42.0);
    EXPECT_EQ(im.YOrig, 85.0);
    EXPECT_EQ(im.Height, 200.0); // 50 × 4
}

TEST_F(ImageCommandsFixture, NothingHappensWithoutAFileOrOnCancel) {
    const int depth = session.undoDepth();
    files.answer = std::nullopt;
    EXPECT_FALSE(Image1Click(session, files, prompter, hook()));
    EXPECT_FALSE(shown.has_value()); // no dialog without a file

    // This time a file is chosen but the image dialog is cancelled. The dialog was shown, yet no
    // image, no undo step and no modification follow.
    files.answer = bitmap(4, 4);
    accept = false;
    EXPECT_FALSE(Image1Click(session, files, prompter, hook()));
    EXPECT_TRUE(shown.has_value());
    EXPECT_TRUE(session.page().Images.isEmpty());
    EXPECT_EQ(session.undoDepth(), depth);
    EXPECT_FALSE(session.doc().Modified);
}

// Neither file holds a readable picture. The command still inserts an image and returns true,
// after one error that names the file.
TEST_F(ImageCommandsFixture, AFileThatCannotBeShownGivesItsMessageAndThePlaceholder) {
    for (const char* name : {"damaged.jpg", "drawing.emf"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 not much of a picture");
        f.close();
        files.answer = path;
        prompter.errors.clear();
        ASSERT_TRUE(Image1Click(session, files, prompter, hook())) << name;
        ASSERT_EQ(prompter.errors.size(), 1) << name;
        EXPECT_TRUE(prompter.errors.at(0).contains(QString::fromLatin1(name)));
        const TPlotImage& im = session.page().Images.last();
        EXPECT_EQ(im.Kind, PictureKind::Placeholder) << name;
        EXPECT_EQ(im.Picture, placeholderPicture()) << name;
        EXPECT_EQ(im.FileName, path) << name; // the document still names the file
        // The placeholder is inserted as a 50 mm square.
        EXPECT_EQ(im.Width, 50.0);
        EXPECT_EQ(im.Height, 50.0);
    }
}

// For a missing file the message names the path, the path is still recorded, and the picture is a
// placeholder rather than null.
TEST(ImageCommands, LoadImagePictureKeepsThePathOfAMissingFile) {
    TPlotImage im;
    const std::optional<QString> message = loadImagePicture(im, QStringLiteral("/no/such/a.jpg"));
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->contains(QStringLiteral("/no/such/a.jpg")));
    EXPECT_EQ(im.FileName, QStringLiteral("/no/such/a.jpg"));
    EXPECT_EQ(im.Kind, PictureKind::Placeholder);
    EXPECT_FALSE(im.Picture.isNull());
}
