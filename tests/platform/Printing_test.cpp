// Printing: one job whose pages keep their own orientation, drawn by the printer path, and the
// printer's geometry asked at either orientation.
#include "platform/Printing.h"
#include "ports/VirtualPrinter.h"
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// The media boxes of a PDF's pages, in the order the pages are written.
QList<QSizeF> mediaBoxes(const QByteArray& pdf) {
    QList<QSizeF> out;
    static const QRegularExpression box(
        QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

Document pagesOf(const QList<int>& orientations) {
    Document d = CreateData();
    d.pages().clear();
    for (int o : orientations) {
        TPlotPage p(QStringLiteral("Page %1").arg(d.pages().size() + 1));
        p.Orientation = std::uint8_t(o);
        TTextBox t(QStringLiteral("Text on %1").arg(p.Name));
        t.XOrig = 20;
        t.YOrig = 20;
        p.Texts.append(t);
        p.Plots.append(TPlotBox());
        d.pages().append(p);
    }
    return d;
}

} // namespace

TEST(Printing, EachPageKeepsItsOrientationInOneJob) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    VirtualPrinter v;
    configureAsVirtualPrinter(printer, v.geometry(Orientation::Portrait));
    printer.setOutputFileName(path);
    const Document doc = pagesOf({0, 1, 1, 0, 1});
    ASSERT_FALSE(printPages(doc, {0, 1, 2, 3, 4}, printer).has_value());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    const QList<QSizeF> boxes = mediaBoxes(pdf);
    ASSERT_EQ(boxes.size(), 5);
    // A4 in points: 595 × 842.
    const bool portrait[] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boxes[i].width() < boxes[i].height(), portrait[i]) << "page " << i + 1;
        EXPECT_NEAR(std::max(boxes[i].width(), boxes[i].height()), 842, 1);
    }
    // The text is in the file as text.
    EXPECT_TRUE(pdf.contains("/FontFile2") || pdf.contains("/FontFile"));

    // The geometry read back between pages is the virtual printer's, turned (Qt keeps a PDF
    // page's size in whole points, so it may be a few dots smaller).
    NewOrientation(printer, 1);
    const PrinterGeometry landscape = v.geometry(Orientation::Landscape);
    const PrinterGeometry g = printerGeometry(printer);
    EXPECT_EQ(g.dpiX, 600);
    const int dotsPerPoint = 600 / 72 + 1;
    EXPECT_NEAR(g.paper.width(), landscape.paper.width(), dotsPerPoint);
    EXPECT_NEAR(g.offsetX, landscape.offsetX, 1);
    EXPECT_NEAR(g.printable.height(), landscape.printable.height(), dotsPerPoint);
}

// Asking the printer for a page's geometry gives what turning it would give, and leaves it as
// it was.
TEST(Printing, GeometryAtAnOrientationIsAQuestion) {
    QPrinter printer(QPrinter::HighResolution);
    configureAsVirtualPrinter(printer, VirtualPrinter().geometry(Orientation::Portrait));
    for (int start : {0, 1}) {
        NewOrientation(printer, start);
        for (Orientation asked : {Orientation::Portrait, Orientation::Landscape}) {
            const PrinterGeometry answer = printerGeometry(printer, asked);
            EXPECT_EQ(printerGeometry(printer).paper.width() >
                          printerGeometry(printer).paper.height(),
                      start == 1)
                << "not turned by the question";
            NewOrientation(printer, int(asked));
            EXPECT_EQ(answer, printerGeometry(printer)) << start << " asked " << int(asked);
            NewOrientation(printer, start);
        }
    }
}
