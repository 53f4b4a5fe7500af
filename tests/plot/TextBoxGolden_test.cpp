// A page of text boxes drawn through the page renderer on the printer path of a 150 dpi
// virtual printer and compared with tests/golden/textboxes.png. Run with
// CORVIX_UPDATE_GOLDEN=1 (make update-golden) to rewrite it after a deliberate change, and
// look at it before committing.
#include "plot/Golden.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "plot/TextBoxDrawing.h"
#include "ports/Ports.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

constexpr int kDpi = 150;
// A pixel differs when a channel is off by more than this (text is antialiased).
constexpr int kChannelTolerance = 40;
// At most this share of the pixels may differ.
constexpr double kPixelShare = 0.001;

TTextBox textBox(const DocumentSettings& s, const QString& text, double x, double y) {
    TTextBox b(text, s.DefaultTextFont);
    b.XOrig = x;
    b.YOrig = y;
    return b;
}

Document textPage() {
    Document doc = CreateData();
    const DocumentSettings& s = doc.settings;
    QList<TTextBox>& texts = doc.pages()[0].Texts;

    // Greek through the Symbol escape, sub- and superscripts, on two lines.
    TTextBox formula = textBox(s,
                               QStringLiteral("<s>a<> = <s>b<>x<u>2<> + <s>g<>\r\n"
                                              "E<d>kin<> = m v<u>2<>/2, <s>Dl<> <s>£<> 1 <s>m<>m"),
                               20, 20);
    formula.DefaultFont = false;
    formula.Font = TFont{QStringLiteral("Times New Roman"), 0, 16, clBlack};
    texts.append(formula);

    // Framed and filled, with a margin.
    TTextBox framed = textBox(s, QStringLiteral("Framed, filled\r\nT = 25 <s>°<>C"), 20, 60);
    framed.Border = true;
    framed.Transparent = false;
    framed.Colour = rgb(255, 240, 200);
    framed.BorderFrame = 2.0;
    texts.append(framed);

    // Turned by 90, 45 and −30 degrees, the last framed with a bold blue font.
    TTextBox up = textBox(s, QStringLiteral("Rotated 90<s>°<>\r\nsecond line"), 30, 200);
    up.Angle = 90;
    up.Border = true;
    texts.append(up);
    TTextBox diag = textBox(s, QStringLiteral("45<s>°<>: x<d>i<> y<u>i+1<>"), 70, 180);
    diag.Angle = 45;
    diag.Transparent = false;
    diag.Colour = rgb(220, 255, 220);
    texts.append(diag);
    TTextBox down = textBox(s, QStringLiteral("-30<s>°<> and <s>W<>"), 120, 110);
    down.Angle = -30;
    down.Border = true;
    down.BorderFrame = 1.0;
    down.DefaultFont = false;
    down.Font = TFont{QStringLiteral("Arial"), fsBold, 14, rgb(0, 0, 200)};
    texts.append(down);

    // An empty framed box: only its frame and fill show.
    TTextBox empty = textBox(s, QString(), 150, 40);
    empty.Border = true;
    empty.Transparent = false;
    empty.Colour = rgb(200, 200, 255);
    empty.BorderFrame = 3.0;
    texts.append(empty);
    return doc;
}

QImage renderPage(Document& doc) {
    layoutTextBoxes(doc, 0);
    return golden::renderPrintable(doc, kDpi);
}

void compareWithGolden(const QImage& img, const QString& name) {
    golden::compare(img, name, kChannelTolerance, kPixelShare);
}

} // namespace

TEST(golden, TextBoxes) {
    Document doc = textPage();
    compareWithGolden(renderPage(doc), QStringLiteral("textboxes.png"));
}
