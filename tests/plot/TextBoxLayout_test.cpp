// Text box layout and drawing on a canvas of fixed metrics (every line 10 pixels high at the
// full size, every character half as wide as the font is high), so that each figure below can
// be worked out by hand from the rotation formula.
#include "plot/FontFactory.h"
#include "plot/RecordingCanvas.h"
#include "plot/TextBoxDrawing.h"
#include <QChar>
#include <gtest/gtest.h>
#include <limits>

using namespace corvix;

namespace {

class FixedMetricsCanvas : public RecordingCanvas {
  public:
    int textWidth(const QString& s) override { return static_cast<int>(s.size()) * cell() / 2; }
    int textHeight(const QString&) override { return cell(); }

  private:
    int cell() const { return font().height < 0 ? -font().height : font().height; }
};

CanvasFont fontAt(int angle, int height = -10) {
    CanvasFont f;
    f.face = QStringLiteral("Arial");
    f.height = height;
    f.escapement = angle * 10;
    return f;
}

struct Out {
    int x, y;
    QString text;
    friend bool operator==(const Out&, const Out&) = default;
};

std::ostream& operator<<(std::ostream& os, const Out& o) {
    return os << "(" << o.x << ", " << o.y << ", '" << o.text.toStdString() << "')";
}

std::vector<Out> textOuts(const RecordingCanvas& c) {
    std::vector<Out> out;
    for (const RecordingCanvas::Call& call : c.calls())
        if (call.op == QLatin1String("TextOut"))
            out.push_back({call.args[0], call.args[1], call.text});
    return out;
}

DeviceRect rect(int l, int t, int r, int b) {
    return DeviceRect{l, t, r, b};
}

void expectRect(const DeviceRect& got, const DeviceRect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

} // namespace

// Two lines, 10 pixels high, the widest 40 pixels wide, at (100, 100): the block turns about
// its reference point and the second line starts one line height "below" the first in the
// turned frame.
TEST(TextBoxLayout, RotationTurnsTheBlockAboutItsReferencePoint) {
    struct Row {
        int angle;
        double frameMm;
        DeviceRect rect;
        QPoint secondLine;
    };
    const Row rows[] = {
        {0, 0, rect(100, 100, 140, 120), {100, 110}},
        // The second line lies to the right of the first, the block rises from the point.
        {90, 0, rect(100, 60, 120, 100), {110, 100}},
        // (0,-20) -> (14, 14); (40, 0) -> (28, -28); (40, -20) -> (42, -14).
        {45, 0, rect(100, 72, 142, 114), {107, 107}},
        // (0,-20) -> (-10, 17); (40, 0) -> (35, 20); (40, -20) -> (25, 37).
        {-30, 0, rect(90, 100, 135, 137), {95, 109}},
        {180, 0, rect(60, 80, 100, 100), {100, 90}},
        // A margin of 1.5 mm at 10 pixels per mm widens every side by 15 pixels.
        {0, 1.5, rect(85, 85, 155, 135), {100, 110}},
        // 0.25 mm is 2.5 pixels: ties round to even.
        {90, 0.25, rect(98, 58, 122, 102), {110, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        FixedMetricsCanvas c;
        c.setFont(fontAt(row.angle));
        TTextBox box;
        box.Text = QStringLiteral("abcdefgh\r\nabcd");
        box.Angle = row.angle;
        box.BorderFrame = row.frameMm;
        const DeviceRect r = DrawTextBox(c, box, 100, 100, 10.0);
        expectRect(r, row.rect);
        const std::vector<Out> outs = textOuts(c);
        ASSERT_EQ(outs.size(), 2u);
        EXPECT_EQ(outs[0], (Out{100, 100, QStringLiteral("abcdefgh")}));
        EXPECT_EQ(outs[1], (Out{row.secondLine.x(), row.secondLine.y(), QStringLiteral("abcd")}));
        // Transparent and without a border: only text.
        EXPECT_EQ(c.calls().size(), 2u);
    }
}

TEST(TextBoxLayout, LinesSplitAtCarriageReturnsAndAreMeasuredAsDrawn) {
    FixedMetricsCanvas c;
    c.setFont(fontAt(0));
    // A lone CR also ends a line. Escape codes take no room: "x" 5 + "2" 2 (half size) +
    // " + y" 20 + "i" 2 = 29 px; the superscript rises 5 px above the first line.
    const TextBoxLayout l =
        layoutTextBox(c, QStringLiteral("x<u>2<> + y<d>i<>\r\n<s>a<>b\rlast"), 0, 0, 0, 0, 1.0);
    EXPECT_EQ(l.lines, QStringList({QStringLiteral("x<u>2<> + y<d>i<>"), QStringLiteral("<s>a<>b"),
                                    QStringLiteral("last")}));
    EXPECT_EQ(l.lineHeight, 10);
    EXPECT_EQ(l.width, 29);
    expectRect(l.rect, rect(0, -5, 29, 30));
}

// Superscript, subscript and Symbol escapes inside each line, the lines stacked in the turned
// frame: at 90 degrees "up" on the page is the text's "left".
TEST(TextBoxLayout, MultiLineWithMixedEscapes) {
    const QString text = QStringLiteral("x<u>2<> + y<d>i<>\r\n<s>a<>b");
    const QString alpha = QString(QChar(0x03B1));
    {
        FixedMetricsCanvas c;
        c.setFont(fontAt(0));
        TTextBox box;
        box.Text = text;
        const DeviceRect r = DrawTextBox(c, box, 100, 100, 10.0);
        // The frame holds the raised "2"; the lowered "i" stays inside the first line.
        expectRect(r, rect(100, 95, 129, 120));
        // "x" (5 px); "2" at half size raised by 5 (2 px wide); " + y" back on the baseline
        // (20 px); "i" at half size: base 0 + 10, less half its 5-pixel height (2.5 -> 2).
        const std::vector<Out> want = {
            {100, 100, "x"}, {105, 95, "2"},    {107, 100, " + y"},
            {127, 108, "i"}, {100, 110, alpha}, {105, 110, "b"},
        };
        EXPECT_EQ(textOuts(c), want);
        // The Symbol run is written in the Symbol face at the box's size, the rest in Arial.
        for (const RecordingCanvas::Call& call : c.calls()) {
            if (call.text == alpha) {
                EXPECT_EQ(call.font.face, "Symbol");
                EXPECT_EQ(call.font.height, -10);
            }
            if (call.text == "2" || call.text == "i") {
                EXPECT_EQ(call.font.height, -5);
            }
        }
        // The canvas font is the box font again afterwards.
        EXPECT_EQ(c.font(), fontAt(0));
    }
    {
        FixedMetricsCanvas c;
        c.setFont(fontAt(90));
        TTextBox box;
        box.Text = text;
        box.Angle = 90;
        const DeviceRect r = DrawTextBox(c, box, 100, 100, 10.0);
        expectRect(r, rect(95, 71, 120, 100));
        const std::vector<Out> want = {
            {100, 100, "x"}, {95, 95, "2"},     {100, 93, " + y"},
            {108, 73, "i"},  {110, 100, alpha}, {110, 95, "b"},
        };
        EXPECT_EQ(textOuts(c), want);
        for (const RecordingCanvas::Call& call : c.calls())
            EXPECT_EQ(call.font.escapement, 900);
    }
}

// The fill covers the drawn rectangle (right and bottom excluded), the frame lies round((pen
// width + 1) / 2) outside it, and both come before the text.
TEST(TextBoxLayout, FillFrameAndTextOrder) {
    struct Row {
        int penWidth;
        int d;
    };
    for (const Row row : {Row{1, 1}, Row{2, 2}, Row{3, 2}, Row{4, 2}, Row{5, 3}}) {
        SCOPED_TRACE(row.penWidth);
        FixedMetricsCanvas c;
        c.setFont(fontAt(0));
        c.setPen(CanvasPen{row.penWidth, rgb(0, 0, 255), psSolid, PenMode::Copy});
        TTextBox box;
        box.Text = QStringLiteral("ab");
        box.Transparent = false;
        box.Colour = rgb(255, 255, 0);
        box.Border = true;
        box.BorderFrame = 0.5;
        const DeviceRect r = DrawTextBox(c, box, 50, 40, 10.0);
        expectRect(r, rect(45, 35, 65, 55));
        const int d = row.d;
        const QStringList want = {
            QStringLiteral("FillRect 45 35 65 55 %1").arg(static_cast<int>(rgb(255, 255, 0))),
            QStringLiteral("MoveTo %1 %2").arg(45 - d).arg(35 - d),
            QStringLiteral("LineTo %1 %2").arg(65 + d).arg(35 - d),
            QStringLiteral("LineTo %1 %2").arg(65 + d).arg(55 + d),
            QStringLiteral("LineTo %1 %2").arg(45 - d).arg(55 + d),
            QStringLiteral("LineTo %1 %2").arg(45 - d).arg(35 - d),
            QStringLiteral("TextOut 50 40 'ab'"),
        };
        EXPECT_EQ(c.lines(), want);
        // Glyph cells are never filled.
        EXPECT_FALSE(c.calls().back().brush.solid);
    }
}

// An empty text is one empty line: nothing is written, but the fill and the frame are drawn
// around the empty block widened by the margin.
TEST(TextBoxLayout, EmptyTextStillFramedAndFilled) {
    FixedMetricsCanvas c;
    c.setFont(fontAt(0));
    c.setPen(CanvasPen{1, clBlack, psSolid, PenMode::Copy});
    TTextBox box;
    box.Transparent = false;
    box.Border = true;
    box.BorderFrame = 0.5;
    const DeviceRect r = DrawTextBox(c, box, 100, 100, 10.0);
    expectRect(r, rect(95, 95, 105, 115));
    EXPECT_EQ(c.lines(),
              QStringList({QStringLiteral("FillRect 95 95 105 115 16777215"),
                           QStringLiteral("MoveTo 94 94"), QStringLiteral("LineTo 106 94"),
                           QStringLiteral("LineTo 106 116"), QStringLiteral("LineTo 94 116"),
                           QStringLiteral("LineTo 94 94")}));
}

// Absurd sizes, margins and positions clamp instead of overflowing.
TEST(TextBoxLayout, HugeValuesStayInRange) {
    FixedMetricsCanvas c;
    c.setFont(fontAt(0));
    TTextBox box;
    box.Text = QStringLiteral("a");
    box.BorderFrame = 1e300;
    box.Transparent = false;
    box.Border = true;
    const DeviceRect r = DrawTextBox(c, box, 0, 0, 1e10);
    EXPECT_EQ(r.left, -(1 << 30));
    EXPECT_EQ(r.right, 1 << 30);
    EXPECT_EQ(r.top, -(1 << 30));
    EXPECT_EQ(r.bottom, 1 << 30);
    // A span of 2^31 is held to the widest rectangle a QRect can report.
    const QRect q = toQRect(r);
    EXPECT_EQ(q.left(), -(1 << 30));
    EXPECT_EQ(q.width(), std::numeric_limits<int>::max());
    EXPECT_EQ(q.height(), std::numeric_limits<int>::max());
    EXPECT_EQ(toQRect(rect(95, 95, 105, 115)), QRect(95, 95, 10, 20));
    box.Angle = 2147483647;
    box.BorderFrame = std::nan("");
    (void)DrawTextBox(c, box, 0, 0, 10.0);
}

TEST(TextBoxLayout, RotatedOffsetFormula) {
    EXPECT_EQ(rotatedOffset(0, 40, -20), QPoint(40, 20));
    EXPECT_EQ(rotatedOffset(90, 40, -20), QPoint(20, -40));
    EXPECT_EQ(rotatedOffset(-90, 40, 0), QPoint(0, 40));
    EXPECT_EQ(rotatedOffset(360, 3, 0), QPoint(3, 0));
}
