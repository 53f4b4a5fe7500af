// Shapes drawn as exact calls on the printer path and the screen path: each kind, the dash
// pattern of lines in millimetres, arrow heads of 4 mm, dashed outlines solid only on the
// screen, the selected shape's handles, attachment to plots and the repair of a stale one.
#include "plot/RecordingCanvas.h"
#include "plot/ShapeDrawing.h"
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// 254 dots per inch: exactly 10 device units per millimetre.
const OutputContext kPrinter = OutputContext::printer(254, 254, 5, 7);

// The page view at half the printer's scale, shifted by (3, 4) pixels: screen x =
// round(5 × mm + 3), y = round(5 × mm + 4); pens are half as wide, dashes 5 px per mm.
OutputContext screen() {
    TDrawProps scr;
    scr.XScale = 0.5L;
    scr.XOffset = 3.0L;
    scr.YScale = 0.5L;
    scr.YOffset = 4.0L;
    return OutputContext::screen(scr, 254, 254);
}

TGShape shape(std::uint8_t type, double x, double y, double w, double h, TPen pen = {},
              TBrush brush = {clWhite, bsClear}) {
    TGShape s;
    s.Type = type;
    s.XOrig = x;
    s.YOrig = y;
    s.Width = w;
    s.Height = h;
    s.Pen = pen;
    s.Brush = brush;
    return s;
}

TPlotBox plotAt(double x, double y) {
    TPlotBox p(DocumentSettings{}.DefaultTextFont);
    p.setOrigin(x, y);
    return p;
}

QStringList draw(const TPlotPage& page, const OutputContext& ctx, int sel = -1,
                 QList<QRect>* rects = nullptr, RecordingCanvas* keep = nullptr) {
    RecordingCanvas local;
    RecordingCanvas& c = keep ? *keep : local;
    const QList<QRect> r = DrawPageShapes(c, page, DocumentSettings{}, ctx, sel);
    if (rects)
        *rects = r;
    return c.lines();
}

const TPen kRedDash{4, rgb(255, 0, 0), psDash};

} // namespace

// An 11 mm dashed line: a 5 mm dash, a 2 mm gap, the first 4 mm of the next dash, in the
// output's pixels per millimetre (10 on the printer, 5 on the screen), with the pen's width
// converted for each output.
TEST(ShapeDrawing, DashedLineKeepsMillimetres) {
    TPlotPage page;
    page.Shapes.append(shape(stLine, 10, 50, 11, 0, kRedDash));

    RecordingCanvas pc;
    EXPECT_EQ(draw(page, kPrinter, -1, nullptr, &pc),
              QStringList({"MoveTo 95 493", "LineTo 145 493", "MoveTo 165 493", "LineTo 205 493"}));
    for (const RecordingCanvas::Call& call : pc.calls())
        EXPECT_EQ(call.pen, (CanvasPen{4, rgb(255, 0, 0), psSolid, PenMode::Copy}));

    RecordingCanvas sc;
    EXPECT_EQ(draw(page, screen(), -1, nullptr, &sc),
              QStringList({"MoveTo 53 254", "LineTo 78 254", "MoveTo 88 254", "LineTo 108 254"}));
    EXPECT_EQ(sc.calls().front().pen.width, 2);
    EXPECT_EQ(sc.pen().style, psDash); // the dash engine gives the style back
}

// A line with Width -20 and Height 10 at (50, 100) runs from (50, 100) to (30, 90).
TEST(ShapeDrawing, NegativeSizesRunBackwards) {
    TPlotPage page;
    page.Shapes.append(shape(stLine, 50, 100, -20, 10));
    QList<QRect> rects;
    EXPECT_EQ(draw(page, kPrinter, -1, &rects), QStringList({"MoveTo 495 993", "LineTo 295 893"}));
    // The rectangle is not normalised: (left, bottom + 1) is the start, (right + 1, top) the
    // end.
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(QPoint(rects[0].left(), rects[0].bottom() + 1), QPoint(495, 993));
    EXPECT_EQ(QPoint(rects[0].right() + 1, rects[0].top()), QPoint(295, 893));
}

// Arrows: a solid shaft whatever the pen's style, and a head 4 mm long at any zoom, filled
// with the brush.
TEST(ShapeDrawing, ArrowOnPrinterAndScreen) {
    TPlotPage page;
    page.Shapes.append(shape(stArrow, 10, 50, 20, 10, kRedDash, TBrush{rgb(0, 0, 255), bsSolid}));

    RecordingCanvas pc;
    EXPECT_EQ(draw(page, kPrinter, -1, nullptr, &pc),
              QStringList({"MoveTo 95 493", "LineTo 295 393", "Polygon 295 393 256 401 265 420"}));
    for (const RecordingCanvas::Call& call : pc.calls()) {
        EXPECT_EQ(call.pen, (CanvasPen{4, rgb(255, 0, 0), psSolid, PenMode::Copy}));
        EXPECT_EQ(call.brush, (CanvasBrush{rgb(0, 0, 255), true}));
    }
    // The screen's head: round(10 × 4 × 0.5) = 20 pixels.
    EXPECT_EQ(draw(page, screen()),
              QStringList({"MoveTo 53 254", "LineTo 153 204", "Polygon 153 204 133 208 138 217"}));
}

// A dashed rectangle is drawn solid on the screen and keeps its dashes on the printer; an
// ellipse likewise. Both are filled with the brush.
TEST(ShapeDrawing, RectangleAndEllipseOutlines) {
    TPlotPage page;
    const TBrush yellow{rgb(255, 255, 0), bsSolid};
    page.Shapes.append(shape(stRectangle, 10, 50, 20, 10, kRedDash, yellow));
    page.Shapes.append(shape(stEllipse, 10, 50, 20, 10, TPen{1, clBlack, psDashDotDot}));

    RecordingCanvas pc;
    QList<QRect> rects;
    EXPECT_EQ(draw(page, kPrinter, -1, &rects, &pc),
              QStringList({"Rectangle 95 393 295 493", "Ellipse 95 393 295 493"}));
    EXPECT_EQ(pc.calls()[0].pen, (CanvasPen{4, rgb(255, 0, 0), psDash, PenMode::Copy}));
    EXPECT_EQ(pc.calls()[0].brush, (CanvasBrush{rgb(255, 255, 0), true}));
    EXPECT_EQ(pc.calls()[1].pen, (CanvasPen{1, clBlack, psDashDotDot, PenMode::Copy}));
    EXPECT_EQ(pc.calls()[1].brush, (CanvasBrush{clWhite, false}));
    EXPECT_EQ(rects, QList<QRect>({QRect(95, 393, 200, 100), QRect(95, 393, 200, 100)}));

    RecordingCanvas sc;
    EXPECT_EQ(draw(page, screen(), -1, &rects, &sc),
              QStringList({"Rectangle 53 204 153 254", "Ellipse 53 204 153 254"}));
    EXPECT_EQ(sc.calls()[0].pen, (CanvasPen{2, rgb(255, 0, 0), psSolid, PenMode::Copy}));
    EXPECT_EQ(sc.calls()[1].pen.style, psSolid);
    EXPECT_EQ(rects, QList<QRect>({QRect(53, 204, 100, 50), QRect(53, 204, 100, 50)}));
}

// A clear outline stays clear on the screen (it would otherwise show an outline that never
// prints); an inside-frame one stays inside the frame.
TEST(ShapeDrawing, ClearAndInsideFrameOutlinesAreKept) {
    for (int style : {int(psClear), int(psInsideFrame)}) {
        TPlotPage page;
        page.Shapes.append(shape(stRectangle, 10, 50, 20, 10, TPen{2, clBlack, style},
                                 TBrush{rgb(0, 255, 0), bsSolid}));
        for (const OutputContext& ctx : {kPrinter, screen()}) {
            RecordingCanvas c;
            draw(page, ctx, -1, nullptr, &c);
            ASSERT_EQ(c.calls().size(), 1u);
            EXPECT_EQ(c.calls()[0].pen.style, style);
        }
    }
}

// The selected shape gets green handle squares of ±4 pixels with a black one-pixel pen: the
// four corners of a rectangle, the two ends of a line (corner 2, then corner 4).
TEST(ShapeDrawing, SelectionHandles) {
    TPlotPage page;
    page.Shapes.append(shape(stRectangle, 10, 50, 20, 10));
    page.Shapes.append(shape(stLine, 10, 50, 20, 10));
    page.Shapes.append(shape(stEllipse, 0, 10, 1, 1));

    RecordingCanvas c;
    const QStringList rect = draw(page, screen(), 0, nullptr, &c);
    EXPECT_EQ(rect, QStringList({"Rectangle 53 204 153 254", "Rectangle 49 200 57 208",
                                 "Rectangle 149 200 157 208", "Rectangle 149 250 157 258",
                                 "Rectangle 49 250 57 258", "MoveTo 53 254", "LineTo 153 204",
                                 "Ellipse 3 49 8 54"}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(c.calls()[i].pen, (CanvasPen{1, clBlack, psSolid, PenMode::Copy}));
        EXPECT_EQ(c.calls()[i].brush, (CanvasBrush{clLime, true}));
    }
    // The next shape takes its own pen and brush again.
    EXPECT_EQ(c.calls()[5].pen.width, 1);
    EXPECT_EQ(c.calls()[5].brush, (CanvasBrush{clWhite, false}));

    EXPECT_EQ(
        draw(page, screen(), 1),
        QStringList({"Rectangle 53 204 153 254", "MoveTo 53 254", "LineTo 153 204",
                     "Rectangle 149 200 157 208", "Rectangle 49 250 57 258", "Ellipse 3 49 8 54"}));
    // No selection, or one beyond the list: no handles.
    EXPECT_EQ(draw(page, screen(), -1).size(), 4);
    EXPECT_EQ(draw(page, screen(), 3).size(), 4);
}

// An attached shape is placed from its plot's origin; one attached to a plot the page does
// not have is drawn on the page, and only the layout step writes Plot := -1.
TEST(ShapeDrawing, AttachmentAndRepair) {
    TPlotPage page;
    page.Plots.append(plotAt(30, 40));
    TGShape attached = shape(stRectangle, 10, 50, 20, 10);
    attached.Plot = 0;
    TGShape stale = attached;
    stale.Plot = 3;
    page.Shapes = {attached, stale};

    QList<QRect> rects;
    EXPECT_EQ(draw(page, kPrinter, -1, &rects),
              QStringList({"Rectangle 395 793 595 893", "Rectangle 95 393 295 493"}));
    EXPECT_EQ(page.Shapes[1].Plot, 3); // drawing never writes the page

    TPlotPage repaired = page;
    repairShapeAttachments(repaired);
    EXPECT_EQ(repaired.Shapes[0].Plot, 0);
    EXPECT_EQ(repaired.Shapes[1].Plot, -1);
    EXPECT_EQ(draw(repaired, kPrinter), draw(page, kPrinter));

    // Nothing stale: nothing written, the list stays shared with its copy.
    const TPlotPage before = repaired;
    repairShapeAttachments(repaired);
    EXPECT_EQ(repaired.Shapes.constData(), before.Shapes.constData());
    // Below -1 is stale as well.
    repaired.Shapes[0].Plot = -5;
    repairShapeAttachments(repaired);
    EXPECT_EQ(repaired.Shapes[0].Plot, -1);
}

// Pen widths follow the pen-width rule: round(pxPerMm × width × LineScale / 10), at least 1.
TEST(ShapeDrawing, PenWidths) {
    struct Row {
        int tenths;
        int printer;
        int screen;
    };
    const Row rows[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 2}, {5, 5, 2}, {7, 7, 4}, {100, 100, 50}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tenths);
        TPlotPage page;
        page.Shapes.append(shape(stRectangle, 0, 10, 5, 5, TPen{row.tenths, clBlack, psSolid}));
        RecordingCanvas pc, sc;
        draw(page, kPrinter, -1, nullptr, &pc);
        draw(page, screen(), -1, nullptr, &sc);
        EXPECT_EQ(pc.calls()[0].pen.width, row.printer);
        EXPECT_EQ(sc.calls()[0].pen.width, row.screen);
    }
}
