// The editors the object dialogs share: colour and font buttons, the pen editor with its
// preview, and the symbol list with its pictures.
#include "plot/RecordingCanvas.h"
#include "ui/widgets/ColorButton.h"
#include "ui/widgets/FontButton.h"
#include "ui/widgets/PenEditor.h"
#include "ui/widgets/SymbolPicker.h"
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace corvix;

namespace {

struct FakeDialogs : ColorFontDialogPort {
    std::optional<TColor> color;
    std::optional<TFont> font;
    QList<TColor> offeredColors;
    QList<TFont> offeredFonts;
    std::optional<TColor> chooseColor(TColor initial) override {
        offeredColors << initial;
        return color;
    }
    std::optional<TFont> chooseFont(const TFont& initial) override {
        offeredFonts << initial;
        return font;
    }
};

QStringList items(const QComboBox& c) {
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i);
    return out;
}

// Pixels that are not fully transparent.
int inkOf(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) != 0;
    return ink;
}

} // namespace

// A colour set in comes out unannounced; a click offers it to the colour dialog, and only a
// colour chosen there is taken and announced. The swatch shows the colour.
TEST(ColorButton, HoldsOffersAndAnnouncesTheColour) {
    FakeDialogs dialogs;
    ColorButton button(QStringLiteral("Line Colour"), dialogs);
    QSignalSpy changed(&button, &ColorButton::changed);
    button.setColor(rgb(1, 2, 3));
    EXPECT_EQ(button.color(), rgb(1, 2, 3));
    EXPECT_EQ(button.text(), "Line Colour");
    EXPECT_EQ(changed.count(), 0);

    button.click(); // cancelled
    EXPECT_EQ(button.color(), rgb(1, 2, 3));
    EXPECT_EQ(changed.count(), 0);

    dialogs.color = rgb(200, 100, 50);
    button.click();
    EXPECT_EQ(dialogs.offeredColors, QList<TColor>({rgb(1, 2, 3), rgb(1, 2, 3)}));
    EXPECT_EQ(button.color(), rgb(200, 100, 50));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<TColor>(), rgb(200, 100, 50));

    const QImage swatch = button.icon().pixmap(button.iconSize()).toImage();
    ASSERT_FALSE(swatch.isNull());
    EXPECT_EQ(QColor(swatch.pixel(swatch.width() / 2, swatch.height() / 2)), QColor(200, 100, 50));
    button.setSwatchVisible(false);
    EXPECT_TRUE(button.icon().isNull());
    // A disabled button opens nothing.
    button.setEnabled(false);
    button.click();
    EXPECT_EQ(dialogs.offeredColors.size(), 2);
}

TEST(FontButton, HoldsOffersAndAnnouncesTheFont) {
    FakeDialogs dialogs;
    FontButton button(QStringLiteral("&Font"), dialogs);
    QSignalSpy changed(&button, &FontButton::changed);
    const TFont times{QStringLiteral("Times"), fsBold | fsItalic, 12.5, rgb(0, 0, 255)};
    button.setTextFont(times);
    EXPECT_EQ(button.textFont(), times);
    EXPECT_EQ(button.toolTip(), "Times, 12.5 pt, bold italic");
    button.click(); // cancelled
    EXPECT_EQ(button.textFont(), times);
    EXPECT_EQ(changed.count(), 0);

    const TFont courier{QStringLiteral("Courier"), 0, 9, clBlack};
    dialogs.font = courier;
    button.click();
    EXPECT_EQ(dialogs.offeredFonts, QList<TFont>({times, times}));
    EXPECT_EQ(button.textFont(), courier);
    EXPECT_EQ(button.toolTip(), "Courier, 9 pt");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<TFont>(), courier);
}

// The three lists of line styles: every offered style goes in and comes out; the others
// show no choice.
TEST(PenStyleBox, StylesInAndOut) {
    const QStringList drawn{"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
    struct Row {
        PenStyleBox::ClearEntry clear;
        QStringList items;
        bool offersClear;
    };
    const Row rows[] = {
        {PenStyleBox::ClearEntry::None, drawn, false},
        {PenStyleBox::ClearEntry::Last, drawn + QStringList{"Clear"}, true},
        {PenStyleBox::ClearEntry::First, QStringList{"None"} + drawn, true},
    };
    for (const Row& row : rows) {
        PenStyleBox box(row.clear);
        EXPECT_EQ(items(box), row.items);
        for (int style = psSolid; style <= psDashDotDot; ++style) {
            box.setStyle(style);
            EXPECT_EQ(box.style(), style);
            EXPECT_EQ(box.currentText(), drawn.at(style));
        }
        box.setStyle(psClear);
        EXPECT_EQ(box.style(), row.offersClear ? psClear : -1);
        if (row.offersClear) {
            EXPECT_EQ(box.currentText(),
                      row.clear == PenStyleBox::ClearEntry::First ? "None" : "Clear");
        }
        box.setStyle(psInsideFrame);
        EXPECT_EQ(box.style(), -1);
        EXPECT_EQ(box.currentIndex(), -1);
    }
}

// A pen set in comes out unannounced; each control the user changes announces the new pen.
TEST(PenEditor, PenInAndOutAndEveryEditAnnounced) {
    FakeDialogs dialogs;
    PenEditor editor(dialogs);
    QSignalSpy changed(&editor, &PenEditor::changed);
    const TPen pen{7, rgb(0, 128, 0), psDashDot};
    editor.setPen(pen);
    EXPECT_EQ(editor.pen(), pen);
    EXPECT_EQ(editor.StyleComboBox->currentText(), "Dash Dot");
    EXPECT_EQ(editor.WidthSpinEdit->value(), 7);
    EXPECT_EQ(editor.ColourButton->color(), rgb(0, 128, 0));
    EXPECT_EQ(changed.count(), 0);

    editor.StyleComboBox->setCurrentIndex(5); // Clear
    editor.WidthSpinEdit->setValue(12);
    dialogs.color = rgb(255, 0, 0);
    editor.ColourButton->click();
    const TPen want{12, rgb(255, 0, 0), psClear};
    EXPECT_EQ(editor.pen(), want);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).value<TPen>(), (TPen{7, rgb(0, 128, 0), psClear}));
    EXPECT_EQ(changed.at(2).at(0).value<TPen>(), want);

    // A width the box cannot show is kept until the user changes the width.
    editor.setPen(TPen{0, clBlack, psSolid});
    EXPECT_EQ(editor.pen().Width, 0);
    EXPECT_EQ(changed.count(), 3);
}

// The preview: the window colour, then the line through the middle from edge to edge at the
// pen's width on the screen, dashed in millimetres; a clear pen draws no line.
TEST(PenEditor, Preview) {
    const QSize size(200, 40);
    const TColor window = rgb(240, 240, 240);
    struct Row {
        TPen pen;
        double dpi;
        QStringList lines;
        int width;
    };
    const QString fill = QStringLiteral("FillRect 0 0 200 40 %1").arg(window);
    const Row rows[] = {
        {TPen{10, rgb(255, 0, 0), psSolid}, 96, {fill, "MoveTo 0 20", "LineTo 200 20"}, 4},
        {TPen{1, clBlack, psSolid}, 96, {fill, "MoveTo 0 20", "LineTo 200 20"}, 1},
        {TPen{100, clBlack, psClear}, 96, {fill}, 0},
        // At 254 dpi a 5 mm dash is 50 pixels and a 2 mm gap 20.
        {TPen{1, clBlack, psDash},
         254,
         {fill, "MoveTo 0 20", "LineTo 50 20", "MoveTo 70 20", "LineTo 120 20", "MoveTo 140 20",
          "LineTo 190 20", "MoveTo 200 20"},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pen.Width);
        RecordingCanvas c;
        PenEditor::PaintPenPreview(c, row.pen, size, row.dpi, window, DashLengths{});
        EXPECT_EQ(c.lines(), row.lines);
        if (row.width > 0) {
            EXPECT_EQ(c.calls()[1].pen.width, row.width);
            EXPECT_EQ(c.calls()[1].pen.color, row.pen.Color);
        }
    }
}

// Eighteen symbols by name, each with its own picture: "none" is empty, every other one is
// drawn and differs from all the others.
TEST(SymbolPicker, EighteenSymbolsDrawn) {
    SymbolPicker picker;
    EXPECT_EQ(items(picker),
              QStringList({"none", "plus", "cross", "star", "box", "circle", "triangle",
                           "inverted triangle", "diamond", "rounded box", "horizontal line",
                           "vertical line", "right triangle", "left triangle", "box with plus",
                           "circle with plus", "diamond with plus", "anchor"}));
    std::set<QByteArray> seen;
    for (int kind = 0; kind < picker.count(); ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(picker.itemIcon(kind).isNull());
        const QImage image = SymbolPicker::picture(kind, 16);
        if (kind == 0) {
            EXPECT_EQ(inkOf(image), 0);
            continue;
        }
        EXPECT_GT(inkOf(image), 4);
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                           image.sizeInBytes()))
                        .second);
        // Drawn in the colour asked for.
        const QImage red = SymbolPicker::picture(kind, 16, rgb(255, 0, 0));
        bool redInk = false;
        for (int y = 0; y < red.height() && !redInk; ++y)
            for (int x = 0; x < red.width() && !redInk; ++x)
                redInk = red.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_TRUE(redInk);
    }
}

// A symbol set in comes out unannounced; a kind outside the list chooses nothing; a choice
// by keyboard is announced.
TEST(SymbolPicker, SymbolInAndOut) {
    SymbolPicker picker;
    QSignalSpy changed(&picker, &SymbolPicker::changed);
    picker.setSymbol(17);
    EXPECT_EQ(picker.symbol(), 17);
    EXPECT_EQ(picker.currentText(), "anchor");
    picker.setSymbol(18);
    EXPECT_EQ(picker.symbol(), -1);
    picker.setSymbol(4);
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.symbol(), 5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 5);
}
