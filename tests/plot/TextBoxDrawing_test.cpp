// The text layer of a page with real fonts: the printer and screen formulas for position,
// font height, pen width and margin, attachment to plots, the axis titles, the default font,
// and the layout step that repairs what drawing may not write.
#include "base/Units.h"
#include "plot/FontFactory.h"
#include "plot/PageRenderer.h"
#include "plot/RecordingCanvas.h"
#include "plot/RichTextWalk.h"
#include "plot/TextBoxDrawing.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

const OutputContext kPrinter = OutputContext::printer(600, 600, 100, 100);

std::vector<RecordingCanvas::Call> textCalls(const RecordingCanvas& c) {
    std::vector<RecordingCanvas::Call> out;
    for (const RecordingCanvas::Call& call : c.calls())
        if (call.op == QLatin1String("TextOut"))
            out.push_back(call);
    return out;
}

TTextBox box(const QString& text, double x, double y, int plot = -1) {
    TTextBox b(text, DocumentSettings{}.DefaultTextFont);
    b.XOrig = x;
    b.YOrig = y;
    b.Plot = plot;
    return b;
}

TPlotBox plotAt(double x, double y) {
    TPlotBox p(DocumentSettings{}.DefaultTextFont);
    p.setOrigin(x, y);
    return p;
}

} // namespace

// A framed, filled two-line box on the printer path: every call, exactly.
TEST(TextBoxDrawing, PrinterPathExactCalls) {
    Document doc = CreateData();
    TTextBox b = box(QStringLiteral("Ab\r\nc"), 20, 30);
    b.Border = true;
    b.Transparent = false;
    b.Colour = rgb(200, 220, 255);
    b.BorderFrame = 1.0;
    b.DefaultFont = false;
    b.Font = TFont{QStringLiteral("Times New Roman"), fsBold, 12.0, rgb(255, 0, 0)};
    doc.pages()[0].Texts.append(b);
    doc.settings.BorderPen = TPen{4, rgb(0, 0, 128), psSolid};

    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, kPrinter, c);

    // Font: −round(12 × 600 / 72) = −100 pixels, no turn.
    const CanvasFont font{QStringLiteral("Times New Roman"), -100, fsBold, 0, rgb(255, 0, 0)};
    const int h = FontFactory::textHeight(font, b.Text);
    const int w = std::max(FontFactory::textWidth(font, QStringLiteral("Ab")),
                           FontFactory::textWidth(font, QStringLiteral("c")));
    // round(23.622 × 20) − 100 = 372, round(23.622 × 30) − 100 = 609; margin round(23.622).
    const int x = 372, y = 609, f = 24;
    // Pen round(23.622 × 4 / 10) = 9 pixels; the frame lies round(10 / 2) = 5 outside.
    const int d = 5;
    const QStringList want = {
        QStringLiteral("FillRect %1 %2 %3 %4 %5")
            .arg(x - f)
            .arg(y - f)
            .arg(x + w + f)
            .arg(y + 2 * h + f)
            .arg(static_cast<int>(rgb(200, 220, 255))),
        QStringLiteral("MoveTo %1 %2").arg(x - f - d).arg(y - f - d),
        QStringLiteral("LineTo %1 %2").arg(x + w + f + d).arg(y - f - d),
        QStringLiteral("LineTo %1 %2").arg(x + w + f + d).arg(y + 2 * h + f + d),
        QStringLiteral("LineTo %1 %2").arg(x - f - d).arg(y + 2 * h + f + d),
        QStringLiteral("LineTo %1 %2").arg(x - f - d).arg(y - f - d),
        QStringLiteral("TextOut %1 %2 'Ab'").arg(x).arg(y),
        QStringLiteral("TextOut %1 %2 'c'").arg(x).arg(y + h),
    };
    EXPECT_EQ(c.lines(), want);
    for (const RecordingCanvas::Call& call : c.calls()) {
        if (call.op == QLatin1String("TextOut")) {
            EXPECT_EQ(call.font, font);
            EXPECT_FALSE(call.brush.solid);
        } else if (call.op != QLatin1String("FillRect")) {
            EXPECT_EQ(call.pen, (CanvasPen{9, rgb(0, 0, 128), psSolid, PenMode::Copy}));
        }
    }
    ASSERT_EQ(out.texts.size(), 1);
    EXPECT_EQ(out.texts[0], QRect(x - f, y - f, w + 2 * f, 2 * h + 2 * f));
}

// On the screen the position is round(XF(pxPerMm × mm)) of the screen mapping, the font height
// −trunc(YF(points × dpi / 72) − YF(0)) and the margin and pen scale with the zoom.
TEST(TextBoxDrawing, ScreenPathFollowsTheMapping) {
    TDrawProps scr;
    scr.XScale = 0.107L;
    scr.YScale = 0.107L;
    scr.XOffset = 5.0L;
    scr.YOffset = 7.0L;
    const OutputContext ctx = OutputContext::screen(scr, 600, 600);

    Document doc = CreateData();
    TTextBox b = box(QStringLiteral("T<u>2"), 20, 30);
    b.Border = true;
    b.BorderFrame = 2.0;
    b.Angle = 30;
    doc.pages()[0].Texts.append(b);
    RecordingCanvas c;
    const RenderedPage out = PageRenderer::render(doc, 0, ctx, c);

    // 10 pt at 600 dpi = 83.33 units; × 0.107 = 8.92: truncated to 8, not rounded to 9.
    const CanvasFont font{QStringLiteral("Arial"), -8, 0, 300, clBlack};
    // x = round(23.622 × 20 × 0.107 + 5) = round(55.55) = 56; y = round(708.66 × 0.107 + 7) = 83.
    const int x = 56, y = 83;
    // Margin round(2 × 23.622 × 0.107) = round(5.06) = 5. Pen max(1, round(1.01)) = 1, so the
    // frame lies round(2 / 2) = 1 outside.
    const int f = 5;
    const std::vector<RecordingCanvas::Call> texts = textCalls(c);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].args, (std::vector<int>{x, y}));
    EXPECT_EQ(texts[0].text, "T");
    EXPECT_EQ(texts[0].font, font);
    EXPECT_EQ(texts[1].text, "2");
    EXPECT_EQ(texts[1].font.height, -4);
    EXPECT_EQ(texts[1].font.escapement, 300);

    // The block as drawn: "T" and the raised, half-size "2".
    RecordingCanvas m;
    m.setFont(font);
    const RichTextExtent e = MeasureRichText(m, b.Text);
    EXPECT_EQ(e.width, FontFactory::textWidth(font, QStringLiteral("T")) +
                           FontFactory::textWidth(texts[1].font, QStringLiteral("2")));
    EXPECT_LT(e.top, 0);
    const QPoint corners[] = {rotatedOffset(30, 0, -e.top), rotatedOffset(30, 0, -e.bottom),
                              rotatedOffset(30, e.width, -e.top),
                              rotatedOffset(30, e.width, -e.bottom)};
    int l = 0, t = 0, r = 0, bt = 0;
    for (const QPoint& p : corners) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        bt = std::max(bt, p.y());
    }
    const QRect drawn(x + l - f, y + t - f, (r - l) + 2 * f, (bt - t) + 2 * f);
    EXPECT_EQ(out.texts.at(0), drawn);
    EXPECT_EQ(
        c.lines(QStringLiteral("MoveTo")),
        QStringList{QStringLiteral("MoveTo %1 %2").arg(drawn.left() - 1).arg(drawn.top() - 1)});
    for (const RecordingCanvas::Call& call : c.calls()) {
        if (call.op == QLatin1String("LineTo")) {
            EXPECT_EQ(call.pen.width, 1);
        }
    }
}

// Attached boxes are placed from their plot's origin (hidden plots included); a box attached
// to a plot the page does not have is drawn on the page and the document is not touched.
TEST(TextBoxDrawing, AttachedAndDetachedOrigins) {
    Document doc = CreateData();
    TPlotPage& p = doc.pages()[0];
    p.Plots.append(plotAt(30, 150));
    p.Plots.append(plotAt(100, 60));
    p.Plots[1].Visible = false;
    p.Texts.append(box(QStringLiteral("T"), 105, 50));
    p.Texts.append(box(QStringLiteral("T"), 5, -10, 1));
    p.Texts.append(box(QStringLiteral("T"), 75, -100, 0));
    p.Texts.append(box(QStringLiteral("T"), 105, 50, 3));
    const Document before = doc;

    RecordingCanvas c;
    const DrawnTexts out =
        DrawPageTexts(c, std::as_const(doc).pages().at(0), doc.settings, kPrinter);
    EXPECT_TRUE(doc.content == before.content);

    const std::vector<RecordingCanvas::Call> texts = textCalls(c);
    // Three free boxes all at page (105, 50) mm: round(2480.3) − 100, round(1181.1) − 100; the
    // stale one at its own page position; then the visible plot's titles.
    ASSERT_GE(texts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].args, (std::vector<int>{2380, 1081}));
    }
    EXPECT_EQ(out.texts.size(), 4);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(out.texts[i], out.texts[0]);
    EXPECT_EQ(out.texts[0].topLeft(), QPoint(2380, 1081));
}

// The titles of visible plots are drawn after every free box, X then Y, from the plot origin;
// a hidden plot's titles are not drawn.
TEST(TextBoxDrawing, AxisTitlesOfVisiblePlotsOnly) {
    Document doc = CreateData();
    TPlotPage& p = doc.pages()[0];
    p.Plots.append(plotAt(30, 150));
    p.Plots.append(plotAt(100, 60));
    p.Plots[0].Visible = false;
    p.Plots[1].XTitle.XOrig = 10;
    p.Plots[1].XTitle.YOrig = 5;
    p.Plots[1].YTitle.XOrig = -10;
    p.Plots[1].YTitle.YOrig = -20;
    p.Plots[1].YTitle.Angle = 90;
    p.Texts.append(box(QStringLiteral("free"), 0, 0));

    RecordingCanvas c;
    const DrawnTexts out = DrawPageTexts(c, p, doc.settings, kPrinter);
    const std::vector<RecordingCanvas::Call> texts = textCalls(c);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "free");
    EXPECT_EQ(texts[1].text, "X");
    EXPECT_EQ(texts[1].args, (std::vector<int>{kPrinter.pageX(110), kPrinter.pageY(65)}));
    EXPECT_EQ(texts[2].text, "Y");
    EXPECT_EQ(texts[2].args, (std::vector<int>{kPrinter.pageX(90), kPrinter.pageY(40)}));
    EXPECT_EQ(texts[2].font.escapement, 900);
    ASSERT_EQ(out.xTitles.size(), 2);
    EXPECT_TRUE(out.xTitles[0].isNull());
    EXPECT_TRUE(out.yTitles[0].isNull());
    EXPECT_FALSE(out.xTitles[1].isNull());
    EXPECT_EQ(out.yTitles[1].bottomLeft(), QPoint(kPrinter.pageX(90), kPrinter.pageY(40) - 1));
}

// With DefaultFont set the box is drawn in the document's default font whatever its own font
// says; cleared, it keeps its own.
TEST(TextBoxDrawing, DefaultFontOption) {
    Document doc = CreateData();
    doc.settings.DefaultTextFont = TFont{QStringLiteral("Courier New"), fsItalic, 14, clLime};
    TTextBox follows = box(QStringLiteral("a"), 10, 10);
    follows.Font = TFont{QStringLiteral("Arial"), 0, 8, clBlack};
    TTextBox own = follows;
    own.DefaultFont = false;
    doc.pages()[0].Texts = {follows, own};

    RecordingCanvas c;
    PageRenderer::render(doc, 0, kPrinter, c);
    const std::vector<RecordingCanvas::Call> texts = textCalls(c);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].font,
              (CanvasFont{QStringLiteral("Courier New"), -117, fsItalic, 0, clLime}));
    EXPECT_EQ(texts[1].font, (CanvasFont{QStringLiteral("Arial"), -67, 0, 0, clBlack}));
}

// The layout step copies the default font into the boxes that follow it and puts a box whose
// plot is gone back on the page; run again it finds nothing to do.
TEST(TextBoxDrawing, LayoutRepairsStaleAttachmentAndCopiesTheDefaultFont) {
    Document doc = CreateData();
    doc.settings.DefaultTextFont = TFont{QStringLiteral("Courier New"), 0, 12, clBlack};
    TPlotPage& p = doc.pages()[0];
    p.Plots = {plotAt(0, 0), plotAt(1, 1), plotAt(2, 2)};
    p.Texts.append(box(QStringLiteral("stale"), 1, 2, 3));
    p.Texts.append(box(QStringLiteral("attached"), 1, 2, 2));
    TTextBox own = box(QStringLiteral("own"), 1, 2);
    own.DefaultFont = false;
    own.Font.Name = QStringLiteral("Times New Roman");
    p.Texts.append(own);

    EXPECT_TRUE(layoutTextBoxes(doc, 0));
    const TPlotPage& q = doc.pages().at(0);
    EXPECT_EQ(q.Texts[0].Plot, -1);
    EXPECT_EQ(q.Texts[1].Plot, 2);
    EXPECT_EQ(q.Texts[0].Font, doc.settings.DefaultTextFont);
    EXPECT_EQ(q.Texts[1].Font, doc.settings.DefaultTextFont);
    EXPECT_EQ(q.Texts[2].Font.Name, "Times New Roman");
    EXPECT_FALSE(layoutTextBoxes(doc, 0));
    EXPECT_FALSE(layoutTextBoxes(doc, 5));

    // Changing the default font reaches the following boxes at the next layout.
    doc.settings.DefaultTextFont.Size = 20;
    EXPECT_TRUE(layoutTextBoxes(doc, 0));
    EXPECT_EQ(doc.pages()[0].Texts[1].Font.Size, 20);
    EXPECT_EQ(doc.pages()[0].Texts[2].Font.Size, 10);
}
