// The image layer: the screen places each edge through the mapping, a printer the rounded
// corner plus the rounded size; the frame follows BorderPen's dashes on both; selection
// handles only on the screen; a printer gets an opaque 24-bit picture.
#include "plot/ImageDrawing.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "plot/RecordingCanvas.h"
#include "plot/TextBoxDrawing.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

const OutputContext kPrinter = OutputContext::printer(600, 600, 100, 100);

OutputContext screen() {
    TDrawProps scr;
    scr.XScale = 0.25L;
    scr.XOffset = 3.0L;
    scr.YScale = 0.25L;
    scr.YOffset = 4.0L;
    return OutputContext::screen(scr, 600, 600);
}

TPlotImage picture(double x, double y, double w, double h, bool border = false) {
    TPlotImage im;
    im.XOrig = x;
    im.YOrig = y;
    im.Width = w;
    im.Height = h;
    im.Border = border;
    im.Picture = QImage(40, 30, QImage::Format_RGB32);
    im.Picture.fill(Qt::red);
    return im;
}

int count(const RecordingCanvas& c, const char* op) {
    return static_cast<int>(c.lines(QString::fromLatin1(op)).size());
}

// Index of the first call of a kind, -1 when none.
int firstIndex(const RecordingCanvas& c, const char* op) {
    for (std::size_t i = 0; i < c.calls().size(); ++i)
        if (c.calls()[i].op == QLatin1String(op))
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(ImageDrawing, PrinterAndScreenPlaceThePictureByTheirOwnRounding) {
    // 10 mm is 236.22 dots and 20 mm 472.44: the corner plus the size ends at 708, while the
    // right edge rounded on its own (708.66) would be 709.
    TPlotPage page;
    page.Images.append(picture(10, 50, 20, 15));
    DocumentSettings settings;

    RecordingCanvas printer;
    const QList<QRect> pr = DrawPageImages(printer, page, settings, kPrinter, 0);
    EXPECT_EQ(printer.lines(QStringLiteral("StretchImage")),
              QStringList{QStringLiteral("StretchImage 136 727 608 1081 40 30")});
    ASSERT_EQ(pr.size(), 1);
    EXPECT_EQ(pr.at(0), QRect(136, 727, 472, 354));
    EXPECT_EQ(count(printer, "Rectangle"), 0); // no handles on paper, even when selected

    RecordingCanvas scr;
    const QList<QRect> sr = DrawPageImages(scr, page, settings, screen(), -1);
    // left round(0.25·236.22 + 3), top round(0.25·826.77 + 4), right round(0.25·708.66 + 3),
    // bottom round(0.25·1181.10 + 4).
    EXPECT_EQ(scr.lines(QStringLiteral("StretchImage")),
              QStringList{QStringLiteral("StretchImage 62 211 180 299 40 30")});
    EXPECT_EQ(sr.at(0), QRect(62, 211, 118, 88));
}

TEST(ImageDrawing, FrameFollowsTheBorderPenOnEveryOutput) {
    TPlotPage page;
    page.Images.append(picture(10, 80, 60, 40, true));
    page.Images.append(picture(10, 150, 60, 40, false));
    for (const auto& [ctx, isScreen] : {std::pair{kPrinter, false}, std::pair{screen(), true}}) {
        DocumentSettings solid;
        RecordingCanvas a;
        DrawPageImages(a, page, solid, ctx, -1);
        DocumentSettings dashed;
        dashed.BorderPen.Style = psDash;
        RecordingCanvas b;
        DrawPageImages(b, page, dashed, ctx, -1);
        // Only the bordered image is framed: four solid sides, or many dashes.
        EXPECT_EQ(count(a, "LineTo"), 4) << isScreen;
        EXPECT_GT(count(b, "LineTo"), 8) << isScreen;
        EXPECT_GT(count(b, "MoveTo"), count(a, "MoveTo")) << isScreen;
        for (const RecordingCanvas::Call& c : b.calls()) {
            if (c.op == QLatin1String("LineTo")) {
                EXPECT_EQ(c.pen.width, ctx.penWidth(dashed.BorderPen.Width));
            }
        }
        // The screen draws the frame over the picture, a printer under it.
        const int stretch = firstIndex(b, "StretchImage");
        const int line = firstIndex(b, "LineTo");
        EXPECT_EQ(isScreen, stretch < line) << isScreen;
    }
}

TEST(ImageDrawing, SelectedImageHasHandlesOnTheScreen) {
    TPlotPage page;
    page.Images.append(picture(10, 50, 20, 15));
    page.Images.append(picture(40, 50, 20, 15));
    RecordingCanvas c;
    DrawPageImages(c, page, DocumentSettings{}, screen(), 1);
    const QStringList rects = c.lines(QStringLiteral("Rectangle"));
    ASSERT_EQ(rects.size(), 4);
    const QRect r = toQRect(imageDeviceRect(page.Images.at(1), screen()));
    EXPECT_EQ(rects.at(0), QStringLiteral("Rectangle %1 %2 %3 %4")
                               .arg(r.left() - 4)
                               .arg(r.top() - 4)
                               .arg(r.left() + 4)
                               .arg(r.top() + 4));
    for (const RecordingCanvas::Call& call : c.calls()) {
        if (call.op == QLatin1String("Rectangle")) {
            EXPECT_EQ(call.brush, (CanvasBrush{clLime, true}));
        }
    }
}

TEST(ImageDrawing, RectanglesAreUsableForEverySize) {
    TPlotPage page;
    page.Images.append(picture(50, 50, -20, -10)); // typed into the dialog as negative
    page.Images.append(picture(1e300, 50, 1e300, 10));
    RecordingCanvas c;
    const QList<QRect> r = DrawPageImages(c, page, DocumentSettings{}, kPrinter, -1);
    ASSERT_EQ(r.size(), 2);
    EXPECT_GT(r.at(0).width(), 0);
    EXPECT_GT(r.at(0).height(), 0);
    EXPECT_TRUE(r.at(1).isValid()); // clamped, never overflowing
    EXPECT_TRUE(DrawPageImages(c, TPlotPage{}, DocumentSettings{}, kPrinter, 0).isEmpty());
}

TEST(ImageDrawing, PrintersGetAnOpaquePicture) {
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixel(1, 1, qRgba(0, 0, 255, 255));
    const QImage printed = printerPicture(clear);
    EXPECT_EQ(printed.format(), QImage::Format_RGB888);
    EXPECT_EQ(printed.pixel(0, 0), qRgb(255, 255, 255)); // the paper shows through
    EXPECT_EQ(printed.pixel(1, 1), qRgb(0, 0, 255));

    // End to end on a real canvas: a transparent picture over a grey page prints white, and
    // on the screen lets the page show.
    TPlotPage page;
    TPlotImage im = picture(0, 10, 10, 10);
    im.Picture = clear;
    page.Images.append(im);
    for (bool onScreen : {false, true}) {
        QImage target(400, 400, QImage::Format_RGB32);
        target.fill(qRgb(128, 128, 128));
        {
            PainterCanvas canvas(&target);
            const OutputContext ctx = onScreen ? screen() : OutputContext::printer(600, 600, 0, 0);
            const QRect r = DrawPageImages(canvas, page, DocumentSettings{}, ctx, -1).at(0);
            canvas.flush();
            EXPECT_EQ(target.pixel(r.left() + 2, r.bottom() - 2),
                      onScreen ? qRgb(128, 128, 128) : qRgb(255, 255, 255));
        }
    }
}
