#pragma once
// Golden pictures of whole pages: rendered through the printer path of the page renderer on
// the virtual printer, compared per pixel with the stored picture in tests/golden, rewritten
// only when CORVIX_UPDATE_GOLDEN=1 (make update-golden).
#include "model/Document.h"
#include "plot/PageRenderer.h"
#include "plot/PainterCanvas.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace corvix::golden {

// The page of the golden picture plot_cartesian.png: an empty Cartesian plot with titles,
// minor grid, grid with half lines, the X axis crossing the middle of a −1..1 Y range.
inline Document cartesianPlotPage() {
    Document doc = CreateData();
    TPlotBox p(doc.settings.DefaultTextFont);
    p.Name = QStringLiteral("Plot 1");
    p.AutoXAxis = p.AutoYAxis = p.AutoXInc = p.AutoYInc = false;
    p.XMin = 0;
    p.XMax = 8;
    p.XInc = 1;
    p.YMin = -1;
    p.YMax = 1;
    p.YInc = 0.25;
    p.XDiv = 5;
    p.YDiv = 5;
    p.YCross = 0;
    p.XCross = 0;
    p.Width = 150;
    p.Height = 100;
    p.setOrigin(35, 140);
    p.SetScale();
    p.XTitle.Text = QStringLiteral("Time t [s]");
    p.YTitle.Text = QStringLiteral("Amplitude A<d>0<>");
    doc.pages()[0].Plots.append(p);
    return doc;
}

// The printable area of page 0 at `dpi` on the virtual printer.
inline QImage renderPrintable(const Document& doc, int dpi) {
    const PrinterGeometry g = VirtualPrinter(dpi).geometry(Orientation::Portrait);
    QImage img(g.printable, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        PainterCanvas canvas(&img);
        PageRenderer::render(doc, 0, OutputContext::printer(g.dpiX, g.dpiY, g.offsetX, g.offsetY),
                             canvas);
        canvas.flush();
    }
    return img;
}

// A pixel differs when a channel is off by more than `channelTolerance`; at most
// `pixelShare` of the pixels may differ.
inline void compare(const QImage& img, const QString& name, int channelTolerance,
                    double pixelShare) {
    // CTest names the folder; run by hand, the pictures beside this file's folder.
    const QString dir = qEnvironmentVariable(
        "CORVIX_GOLDEN",
        QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../golden")));
    const QString path = QDir(dir).filePath(name);
    if (qEnvironmentVariable("CORVIX_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(dir);
        ASSERT_TRUE(img.save(path, "PNG")) << path.toStdString();
        return;
    }
    QImage want(path);
    ASSERT_FALSE(want.isNull()) << path.toStdString()
                                << " is missing: make update-golden writes it";
    want = want.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(want.size(), img.size());
    qint64 differ = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(b[x])) > channelTolerance ||
                std::abs(qGreen(a[x]) - qGreen(b[x])) > channelTolerance ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > channelTolerance)
                ++differ;
        }
    }
    const qint64 allowed = static_cast<qint64>(pixelShare * img.width() * img.height());
    EXPECT_LE(differ, allowed) << name.toStdString() << ": " << differ << " pixels differ";
}

} // namespace corvix::golden
