// The batch: the document as a template, a document per data file.
#include "app/BatchCommands.h"
#include "io/DocumentFile.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

struct BatchFixture : ::testing::Test {
    QTemporaryDir dir;
    VirtualPrinter printer;
    Session session{printer};

    QString put(const char* name, const char* text) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return p;
    }
    void templateWithCommaSet() {
        session.edit(ChangeContent | ChangeData, [](Document& d) {
            d.pages()[0].Plots.append(TPlotBox());
            TPlotData set;
            set.Name = "Template";
            set.Delimiter1 = ",";
            set.Delimiter2 = "";
            TDataArray x, y;
            x.setCells({"0"});
            y.setCells({"0"});
            y.Role = roleSeries;
            y.Plots = {TPlotRef(0, 0)};
            set.Columns = {x, y};
            d.plotDatas().append(set);
        });
    }
};

} // namespace

TEST_F(BatchFixture, ADocumentPerDataFileBesideIt) {
    templateWithCommaSet();
    const QStringList files = {put("a.txt", "1,10\n2,20\n"), put("b.dat", "1,11\n2,21\n3,31\n"),
                               put("c", "5,50\n")};
    const ImportSettings settings = importSettingsOf(session.doc().plotDatas()[0], false);
    EXPECT_EQ(settings.Delimiter, dcComma);
    const BatchResult r = runBatch(session, files, settings, {});
    ASSERT_FALSE(r.error.has_value()) << r.error->text.toStdString();
    EXPECT_EQ(r.written,
              (QStringList{dir.filePath("a.vtm"), dir.filePath("b.vtm"), dir.filePath("c.vtm")}));
    const DocumentRead b = ReadDocument(dir.filePath("b.vtm"));
    ASSERT_FALSE(b.error.has_value());
    ASSERT_EQ(b.doc.plotDatas().size(), 1);
    EXPECT_EQ(b.doc.plotDatas()[0].Columns[1].cell(2), "31");
    EXPECT_EQ(b.doc.plotDatas()[0].Columns[1].Plots, QList<TPlotRef>{TPlotRef(0, 0)})
        << "the template's style stays";
    // The last one written stays loaded and named.
    EXPECT_EQ(session.doc().FileName, dir.filePath("c.vtm"));
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_EQ(session.doc().plotDatas()[0].Columns[1].cell(0), "50");
}

TEST_F(BatchFixture, AnErrorEndsTheRunAtThatFile) {
    templateWithCommaSet();
    const QStringList files = {put("a.txt", "1,10\n"), dir.filePath("missing.txt"),
                               put("c.txt", "5,50\n")};
    const BatchResult r = runBatch(session, files, ImportSettings(), {});
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.written, QStringList{dir.filePath("a.vtm")});
    EXPECT_TRUE(QFile::exists(dir.filePath("a.vtm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.vtm")));
}

TEST_F(BatchFixture, ATemplateWithoutADataSetTouchesNoFile) {
    const QString a = put("a.txt", "1,10\n");
    const BatchResult r = runBatch(session, {a}, ImportSettings(), {});
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->text, texts::batchNeedsDataSet());
    EXPECT_FALSE(QFile::exists(dir.filePath("a.vtm")));
}

TEST(BatchPaths, ExtensionReplacedOrAdded) {
    EXPECT_EQ(batchDocumentPath("/d/run.1.txt"), "/d/run.1.vtm");
    EXPECT_EQ(batchDocumentPath("/d/c"), "/d/c.vtm");
}
