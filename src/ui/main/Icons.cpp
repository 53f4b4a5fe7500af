/*
 * Draws the tool-bar icons in code. commandIcon makes a transparent 32×32 pixmap and scales the
 * painter by two, so every shape below is laid out on a 16×16 grid. It then draws the picture for
 * the command, building on small helpers for the magnifier, the page sheet and a centred bold
 * letter. The helpers leave their pen, brush and font set on the painter, so a case sets whatever
 * it needs after calling them. A command without a case gets a null QIcon.
 */
#include "ui/main/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvix {

namespace {

// Draws a lens 10 units across at (2, 2) and a round-capped handle from (11, 11) to (15, 15). The
// light lens brush stays set afterwards, which is why ZoomWindow switches to NoBrush before
// drawing its dotted frame.
void magnifier(QPainter& p) {
    p.setPen(QPen(Qt::black, 1.6));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QRectF(2, 2, 10, 10));
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(15, 15));
}

// Draws a page outline whose top-right corner is cut by the diagonal from (10.5, 1.5) to (13.5,
// 4.5), a 3-unit folded corner.
void sheet(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10.5, 1.5);
    path.lineTo(13.5, 4.5);
    path.lineTo(13.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    p.drawPath(path);
}

// The text is centred in the whole 16×16 box, so it sits over anything drawn before it. px is in
// grid units, so 9 becomes 18 device pixels after the scaling. Qt substitutes another family if
// this font is missing.
void letter(QPainter& p, const QString& s, QColor c = Qt::black, int px = 9) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, s);
}

} // namespace

QIcon commandIcon(Cmd id) {
    // The pixmap is filled transparent first because a new QPixmap's contents are undefined.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // After this scaling, one grid unit is two device pixels, so a pen of width 1 draws two pixels
    // wide.
    p.scale(2, 2);
    switch (id) {
    case Cmd::New:
        sheet(p);
        break;
    case Cmd::Open:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        break;
    case Cmd::Save:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(70, 100, 170));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        break;
    case Cmd::Print:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case Cmd::Undo: {
        p.setPen(QPen(QColor(30, 90, 170), 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. The arc starts at the top (90°) and runs 200°
        // clockwise (negative span), past the right side and round the bottom.
        p.drawArc(QRectF(3, 4, 10, 9), 90 * 16, -200 * 16);
        p.setBrush(QColor(30, 90, 170));
        p.setPen(Qt::NoPen);
        // The filled triangle sits at the arc's top end and points left, which makes the
        // arrowhead.
        p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(8, 1), QPointF(8, 8)}));
        break;
    }
    case Cmd::Copy:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        break;
    case Cmd::Paste:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 6.5, 8, 8));
        break;
    case Cmd::Delete:
        p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Cmd::SnapSetup:
        p.setPen(Qt::black);
        // Steps of 4 from 2 to 14 give a 4×4 grid of 16 dots.
        for (int x = 2; x <= 14; x += 4)
            for (int y = 2; y <= 14; y += 4)
                p.drawPoint(QPointF(x, y));
        p.setPen(QPen(QColor(30, 90, 170), 1.5));
        p.drawLine(QPointF(6, 10), QPointF(10, 6));
        break;
    case Cmd::ZoomWindow:
        magnifier(p);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 4.5, 5, 5));
        break;
    case Cmd::ZoomWholePage:
        magnifier(p);
        // The letter is drawn at 7 px so it fits inside the 10-unit lens.
        letter(p, QStringLiteral("P"), Qt::black, 7);
        break;
    case Cmd::ZoomPageWidth:
        magnifier(p);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(4, 7), QPointF(10, 7));
        break;
    case Cmd::ZoomExtents:
        magnifier(p);
        letter(p, QStringLiteral("E"), Qt::black, 7);
        break;
    case Cmd::InsertPlot:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(200, 30, 30), 1.5));
        p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(6, 7), QPointF(9, 9), QPointF(13, 3)}));
        break;
    case Cmd::InsertPlotData:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(1.5, 5.5), QPointF(14.5, 5.5));
        // Two horizontal and two vertical lines split the frame into a 3×3 table.
        p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
        p.drawLine(QPointF(6, 1.5), QPointF(6, 14.5));
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 14.5));
        break;
    case Cmd::InsertText:
        letter(p, QStringLiteral("A"), Qt::black, 13);
        break;
    case Cmd::InsertShape:
        p.setPen(QPen(QColor(30, 90, 170), 1.5));
        p.setBrush(QColor(200, 220, 250));
        p.drawEllipse(QRectF(1.5, 3.5, 9, 9));
        p.drawRect(QRectF(7.5, 1.5, 7, 7));
        break;
    case Cmd::InsertImage:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(150, 200, 250));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(60, 150, 60));
        // The hill is filled only, with no outline, over the framed sky.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 6), QPointF(11, 13)}));
        break;
    case Cmd::InsertPage:
        sheet(p);
        letter(p, QStringLiteral("+"), QColor(30, 140, 30), 11);
        break;
    case Cmd::HelpContents:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 170));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        letter(p, QStringLiteral("?"), Qt::white, 11);
        break;
    default:
        // This path returns before p.end(); the painter is ended by its destructor instead.
        return QIcon();
    }
    // Painting is ended so the pixmap is complete before it is wrapped in the icon.
    p.end();
    return QIcon(pm);
}

} // namespace corvix
