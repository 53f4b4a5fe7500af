// The shape properties dialog driven without exec() where possible (the colour dialog goes
// through a faked port), its preview, and the insert-shape command through the real dialog.
#include "app/ShapeCommands.h"
#include "plot/RecordingCanvas.h"
#include "ports/VirtualPrinter.h"
#include "ui/dialogs/TShapeForm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

struct FakeColor : ColorFontDialogPort {
    std::optional<TColor> color;
    QList<TColor> offered;
    std::optional<TColor> chooseColor(TColor initial) override {
        offered << initial;
        return color;
    }
    std::optional<TFont> chooseFont(const TFont&) override { return std::nullopt; }
};

TPlotBox plotAt(const QString& name, double x, double y) {
    TPlotBox p;
    p.Name = name;
    p.setOrigin(x, y);
    return p;
}

struct Fixture {
    FakeColor color;
    TShapeForm form{color};
    Fixture() { form.setPlots({plotAt("Plot 1", 30, 150), plotAt("Plot 2", 100, 60)}); }
    void open(const TGShape& s) {
        form.Shape = s;
        form.TransferShapetoForm();
    }
};

QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

TGShape rectangle() {
    TGShape s;
    s.Type = stRectangle;
    s.XOrig = 12.5;
    s.YOrig = 80;
    s.Width = 40;
    s.Height = 20;
    s.Ratio = 0.5;
    s.Pen = TPen{7, rgb(0, 0, 255), psDash};
    s.Brush = TBrush{rgb(255, 255, 0), bsSolid};
    return s;
}

} // namespace

TEST(ShapeForm, CaptionsAndControls) {
    Fixture f;
    EXPECT_EQ(f.form.windowTitle(), "Shape Properties");
    EXPECT_EQ(f.form.TypeLabel->text(), "Shape Type");
    EXPECT_EQ(items(f.form.TypeComboBox), QStringList({"Line", "Arrow", "Rectangle", "Ellipse"}));
    EXPECT_EQ(f.form.StyleLabel->text(), "Fill Style");
    EXPECT_EQ(items(f.form.StyleComboBox), QStringList({"Solid", "Clear"}));
    EXPECT_EQ(f.form.BrushColorButton->text(), "Fill Colour");
    EXPECT_EQ(f.form.WidthSpinEdit->minimum(), 1);
    EXPECT_EQ(f.form.WidthSpinEdit->maximum(), 100);
    EXPECT_EQ(f.form.ColourButton->text(), "Line Colour");
    EXPECT_EQ(f.form.PenStyleLabel->text(), "Line Style");
    EXPECT_EQ(items(f.form.PenStyleComboBox),
              QStringList({"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"}));
    EXPECT_EQ(f.form.ARCheckBox->text(), "Lock Aspect Ratio");
    EXPECT_EQ(f.form.PlotLabel->text(), "Associate with");
    QStringList labels;
    for (const QLabel* l : f.form.findChildren<QLabel*>())
        labels << l->text();
    for (const char* t : {"Line Width", "/10 mm", "mm"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(t))) << t;
    for (const char* name :
         {"TypeComboBox", "StyleComboBox", "BrushColorButton", "WidthSpinEdit", "ColourButton",
          "PenStyleComboBox", "ARCheckBox", "WidthEdit", "HeightEdit", "XOrigEdit", "YOrigEdit",
          "PlotComboBox", "PaintBox", "OKButton", "CancelButton"})
        EXPECT_NE(f.form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Transfer in, edit every control, OK, transfer out.
TEST(ShapeForm, TransferInEditAndOk) {
    Fixture f;
    TGShape s = rectangle();
    s.XOrig = 12.34567;
    s.Plot = 1;
    s.AR = true;
    f.open(s);

    EXPECT_EQ(f.form.TypeComboBox->currentIndex(), 2);
    EXPECT_EQ(f.form.StyleComboBox->currentIndex(), 0);
    EXPECT_EQ(f.form.WidthSpinEdit->value(), 7);
    EXPECT_EQ(f.form.PenStyleComboBox->currentIndex(), 1);
    EXPECT_TRUE(f.form.ARCheckBox->isChecked());
    EXPECT_EQ(f.form.XOrigEdit->text(), "12.35"); // four significant digits
    EXPECT_EQ(f.form.YOrigEdit->text(), "80");
    EXPECT_EQ(f.form.WidthEdit->text(), "40");
    EXPECT_EQ(f.form.HeightEdit->text(), "20");
    EXPECT_EQ(items(f.form.PlotComboBox), QStringList({"Page", "Plot 1", "Plot 2"}));
    EXPECT_EQ(f.form.PlotComboBox->currentIndex(), 2);

    f.form.TypeComboBox->setCurrentIndex(3);
    f.form.StyleComboBox->setCurrentIndex(1);
    f.form.WidthSpinEdit->setValue(12);
    f.form.ARCheckBox->setChecked(false);
    f.form.YOrigEdit->setText(QStringLiteral(" 90.5 "));
    f.form.WidthEdit->setText(QStringLiteral("60"));
    f.form.HeightEdit->setText(QStringLiteral("15"));
    f.form.OKButton->click();
    EXPECT_EQ(f.form.result(), QDialog::Accepted);

    const TGShape& out = f.form.Shape;
    EXPECT_EQ(out.Type, stEllipse);
    EXPECT_EQ(out.Brush, (TBrush{rgb(255, 255, 0), bsClear}));
    EXPECT_EQ(out.Pen, (TPen{12, rgb(0, 0, 255), psDash}));
    EXPECT_FALSE(out.AR);
    // An edit left as it was shown keeps the exact value rather than its four digits.
    EXPECT_EQ(out.XOrig, 12.34567);
    EXPECT_EQ(out.YOrig, 90.5);
    EXPECT_EQ(out.Width, 60);
    EXPECT_EQ(out.Height, 15);
    EXPECT_EQ(out.Ratio, 0.25);
    EXPECT_EQ(out.Plot, 1);
}

// Fill style, fill colour and the fill label for every kind but the line; the line style
// and its label for the line only.
TEST(ShapeForm, EnablingFollowsTheKind) {
    Fixture f;
    f.open(rectangle());
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        f.form.TypeComboBox->setCurrentIndex(kind);
        EXPECT_EQ(f.form.Shape.Type, kind);
        const bool line = kind == stLine;
        EXPECT_EQ(f.form.StyleComboBox->isEnabled(), !line);
        EXPECT_EQ(f.form.StyleLabel->isEnabled(), !line);
        EXPECT_EQ(f.form.BrushColorButton->isEnabled(), !line);
        EXPECT_EQ(f.form.PenStyleComboBox->isEnabled(), line);
        EXPECT_EQ(f.form.PenStyleLabel->isEnabled(), line);
        EXPECT_TRUE(f.form.WidthSpinEdit->isEnabled());
        EXPECT_TRUE(f.form.ColourButton->isEnabled());
    }
    // Opening on a line sets the same state without a change of kind.
    TGShape line;
    f.open(line);
    EXPECT_FALSE(f.form.StyleComboBox->isEnabled());
    EXPECT_TRUE(f.form.PenStyleComboBox->isEnabled());
}

// The two colour buttons open the colour dialog on their colour; Cancel keeps it.
TEST(ShapeForm, Colours) {
    Fixture f;
    f.open(rectangle());
    f.color.color = rgb(10, 20, 30);
    f.form.BrushColorButton->click();
    f.color.color = rgb(40, 50, 60);
    f.form.ColourButton->click();
    EXPECT_EQ(f.color.offered, QList<TColor>({rgb(255, 255, 0), rgb(0, 0, 255)}));
    EXPECT_EQ(f.form.Shape.Brush.Color, rgb(10, 20, 30));
    EXPECT_EQ(f.form.Shape.Pen.Color, rgb(40, 50, 60));
    f.color.color.reset();
    f.form.BrushColorButton->click();
    f.form.ColourButton->click();
    EXPECT_EQ(f.form.Shape.Brush.Color, rgb(10, 20, 30));
    EXPECT_EQ(f.form.Shape.Pen.Color, rgb(40, 50, 60));
    f.form.OKButton->click();
    EXPECT_EQ(f.form.Shape.Brush.Color, rgb(10, 20, 30));
}

// A field that is not a finite number keeps the dialog open; of the bad ones, the last in
// the order X, Y, width, height takes the focus. Nothing is copied.
TEST(ShapeForm, BadNumbersKeepTheDialogOpen) {
    struct Row {
        const char* x;
        const char* y;
        const char* w;
        const char* h;
        const char* focused;
    };
    const Row rows[] = {
        {"abc", "1", "1", "1", "XOrigEdit"},   {"abc", "", "1", "1", "YOrigEdit"},
        {"abc", "1", "1,5", "1", "WidthEdit"}, {"1", "1", "1", "x", "HeightEdit"},
        {"a", "b", "c", "d", "HeightEdit"},    {"1e400", "1", "1", "1", "XOrigEdit"},
        {"1", "nan", "1", "1", "YOrigEdit"},   {"1", "1", "-1e999", "1", "WidthEdit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.focused);
        Fixture f;
        const TGShape s = rectangle();
        f.form.Shape = s;
        f.form.show();
        f.form.ARCheckBox->setChecked(true);
        f.form.PlotComboBox->setCurrentIndex(1);
        const TGShape moved = f.form.Shape; // the association change re-expressed the origin
        f.form.XOrigEdit->setText(QString::fromLatin1(row.x));
        f.form.YOrigEdit->setText(QString::fromLatin1(row.y));
        f.form.WidthEdit->setText(QString::fromLatin1(row.w));
        f.form.HeightEdit->setText(QString::fromLatin1(row.h));
        f.form.OKButton->click();
        EXPECT_TRUE(f.form.isVisible());
        EXPECT_NE(f.form.result(), QDialog::Accepted);
        ASSERT_NE(f.form.focusWidget(), nullptr);
        EXPECT_EQ(f.form.focusWidget()->objectName(), row.focused);
        EXPECT_EQ(f.form.Shape, moved);
        EXPECT_FALSE(f.form.Shape.AR);
        f.form.hide();
    }
}

// Changing the association keeps the shape where it is on the page and refills the origin
// edits, replacing what was typed there.
TEST(ShapeForm, AssociationChangeReExpressesTheOrigin) {
    Fixture f; // plots at (30, 150) and (100, 60)
    TGShape s;
    s.XOrig = 105.123456;
    s.YOrig = 50;
    f.open(s);
    EXPECT_EQ(f.form.PlotComboBox->currentIndex(), 0);
    EXPECT_EQ(f.form.XOrigEdit->text(), "105.1");

    f.form.XOrigEdit->setText(QStringLiteral("999"));
    f.form.PlotComboBox->setCurrentIndex(2); // join plot 2
    EXPECT_EQ(f.form.XOrigEdit->text(), "5.123");
    EXPECT_EQ(f.form.YOrigEdit->text(), "-10");
    f.form.PlotComboBox->setCurrentIndex(1); // from plot 2 to plot 1
    EXPECT_EQ(f.form.XOrigEdit->text(), "75.12");
    EXPECT_EQ(f.form.YOrigEdit->text(), "-100");
    f.form.PlotComboBox->setCurrentIndex(0); // back on the page
    EXPECT_EQ(f.form.XOrigEdit->text(), "105.1");

    f.form.PlotComboBox->setCurrentIndex(1);
    f.form.OKButton->click();
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_EQ(f.form.Shape.Plot, 0);
    EXPECT_DOUBLE_EQ(f.form.Shape.XOrig, 75.123456);
    EXPECT_DOUBLE_EQ(f.form.Shape.YOrig, -100);

    // A shape attached to a plot the page no longer has opens on "Page", as it is drawn.
    TGShape stale;
    stale.Plot = 7;
    stale.XOrig = 10;
    f.open(stale);
    EXPECT_EQ(f.form.PlotComboBox->currentIndex(), 0);
    f.form.PlotComboBox->setCurrentIndex(1);
    EXPECT_EQ(f.form.XOrigEdit->text(), "-20");
    f.form.OKButton->click();
    EXPECT_EQ(f.form.Shape.Plot, 0);
}

// OK on a rectangle or ellipse makes the size at least 1 mm each way, entered negative sizes
// counting from the far edge, and sets Ratio; a line keeps what was typed.
TEST(ShapeForm, OkNormalisesBoxSizes) {
    Fixture f;
    f.open(rectangle());
    f.form.XOrigEdit->setText(QStringLiteral("50"));
    f.form.YOrigEdit->setText(QStringLiteral("30"));
    f.form.WidthEdit->setText(QStringLiteral("-40"));
    f.form.HeightEdit->setText(QStringLiteral("-10"));
    f.form.OKButton->click();
    EXPECT_EQ(f.form.Shape.XOrig, 10);
    EXPECT_EQ(f.form.Shape.YOrig, 40);
    EXPECT_EQ(f.form.Shape.Width, 40);
    EXPECT_EQ(f.form.Shape.Height, 10);
    EXPECT_EQ(f.form.Shape.Ratio, 0.25);

    TGShape line;
    line.Ratio = 3;
    f.open(line);
    f.form.WidthEdit->setText(QStringLiteral("-20"));
    f.form.HeightEdit->setText(QStringLiteral("0"));
    f.form.OKButton->click();
    EXPECT_EQ(f.form.Shape.Width, -20);
    EXPECT_EQ(f.form.Shape.Height, 0);
    EXPECT_EQ(f.form.Shape.Ratio, 3);
}

// The preview: the window colour, then the kind with the shape's pen at screen size (capped
// at 30 pixels) and brush, 10 pixels in from the edges; dashed outlines of boxes solid.
TEST(ShapeForm, PreviewCalls) {
    const QSize size(150, 100);
    const TColor window = rgb(240, 240, 240);
    struct Row {
        std::uint8_t type;
        TPen pen;
        QStringList want;
        CanvasPen drawnPen;
    };
    const Row rows[] = {
        {stLine,
         TPen{2, clBlack, psSolid},
         {"MoveTo 10 90", "LineTo 140 10"},
         CanvasPen{1, clBlack, psSolid, PenMode::Copy}},
        {stArrow,
         TPen{100, rgb(255, 0, 0), psDot},
         {"MoveTo 10 90", "LineTo 140 10", "Polygon 140 10 126 14 130 21"},
         CanvasPen{30, rgb(255, 0, 0), psSolid, PenMode::Copy}},
        {stRectangle,
         TPen{10, clBlack, psDash},
         {"Rectangle 10 10 140 90"},
         CanvasPen{4, clBlack, psSolid, PenMode::Copy}},
        {stEllipse,
         TPen{10, clBlack, psSolid},
         {"Ellipse 10 10 140 90"},
         CanvasPen{4, clBlack, psSolid, PenMode::Copy}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        TGShape s;
        s.Type = row.type;
        s.Pen = row.pen;
        s.Brush = TBrush{rgb(0, 255, 255), bsSolid};
        RecordingCanvas c;
        TShapeForm::PaintShapePreview(c, s, size, 96, window, DashLengths{});
        QStringList want{QStringLiteral("FillRect 0 0 150 100 %1").arg(window)};
        want << row.want;
        EXPECT_EQ(c.lines(), want);
        EXPECT_EQ(c.calls()[1].pen, row.drawnPen);
        EXPECT_EQ(c.calls()[1].brush, (CanvasBrush{rgb(0, 255, 255), true}));
    }
    // A dashed line shows its dashes in millimetres of the screen: at 254 dpi a 5 mm dash is
    // 50 pixels and a 2 mm gap 20 along the 152.6-pixel diagonal.
    TGShape dashed;
    dashed.Pen.Style = psDash;
    RecordingCanvas c;
    TShapeForm::PaintShapePreview(c, dashed, size, 254, window, DashLengths{});
    EXPECT_EQ(c.lines().mid(1), QStringList({"MoveTo 10 90", "LineTo 53 64", "MoveTo 70 53",
                                             "LineTo 112 27", "MoveTo 129 17", "LineTo 140 10"}));
}

// Every change of kind, fill style, colour, width or line style repaints the preview.
TEST(ShapeForm, ChangesRepaintThePreview) {
    Fixture f;
    TGShape s = rectangle();
    s.Pen.Style = psSolid;
    f.form.Shape = s;
    f.form.show();
    QImage last = f.form.PaintBox->grab().toImage();
    const std::function<void()> changes[] = {
        [&] { f.form.StyleComboBox->setCurrentIndex(1); },
        [&] { f.form.WidthSpinEdit->setValue(30); },
        [&] {
            f.color.color = rgb(255, 0, 0);
            f.form.ColourButton->click();
        },
        [&] { f.form.TypeComboBox->setCurrentIndex(stLine); },
        [&] { f.form.PenStyleComboBox->setCurrentIndex(psDot); },
        [&] { f.form.TypeComboBox->setCurrentIndex(stEllipse); },
        [&] { f.form.StyleComboBox->setCurrentIndex(0); },
        [&] {
            f.color.color = rgb(0, 128, 0);
            f.form.BrushColorButton->click();
        },
    };
    int i = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(i++);
        change();
        const QImage now = f.form.PaintBox->grab().toImage();
        EXPECT_NE(now, last);
        last = now;
    }
}

// Insert > Shape... through the real dialog: the offered shape, typed values, OK.
TEST(ShapeForm, InsertThroughTheDialog) {
    VirtualPrinter printer;
    Session session(printer);
    session.edit(ChangeContent,
                 [](Document& d) { d.pages()[0].Plots = {plotAt("Plot 1", 30, 150)}; });
    FakeColor color;
    const EditHook<TGShape> dialog = [&](const TGShape& shape) {
        TShapeForm form(color);
        form.setPlots(session.page().Plots);
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(form.PlotComboBox->currentIndex(), 1);
            EXPECT_EQ(form.XOrigEdit->text(), "75"); // 105 on the page, less the plot's 30
            EXPECT_EQ(form.TypeComboBox->currentIndex(), 0);
            form.TypeComboBox->setCurrentIndex(stArrow);
            form.PlotComboBox->setCurrentIndex(0);
            form.WidthEdit->setText(QStringLiteral("-25"));
            form.OKButton->click();
        });
        return form.run(shape);
    };
    ASSERT_TRUE(Shape1Click(session, dialog));
    ASSERT_EQ(session.page().Shapes.size(), 1);
    const TGShape& s = session.page().Shapes[0];
    EXPECT_EQ(s.Type, stArrow);
    EXPECT_EQ(s.Plot, -1);
    EXPECT_EQ(s.XOrig, 105);
    EXPECT_EQ(s.YOrig, 150);
    EXPECT_EQ(s.Width, -25);
    EXPECT_EQ(s.Height, 10);
    EXPECT_EQ(session.selection().SelShape, 0);

    // Cancel adds nothing.
    const EditHook<TGShape> cancel = [&](const TGShape& shape) {
        TShapeForm form(color);
        QTimer::singleShot(0, &form, [&] { form.CancelButton->click(); });
        return form.run(shape);
    };
    EXPECT_FALSE(Shape1Click(session, cancel));
    EXPECT_EQ(session.page().Shapes.size(), 1);
}
