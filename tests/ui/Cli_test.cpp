// The command-line tools that work without a window.
#include "cli/Cli.h"
#include "data/CurveFit.h"
#include "io/DocumentFile.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Holds what runCli reports: its return value as the exit status, and everything it wrote to the
// output and error streams.
struct CliRun {
    int status = 0;
    QString out, err;
};

// Runs the command line in-process with both streams writing into the result's strings. The
// flushes push any text still buffered in the QTextStreams into those strings before the result is
// handed back.
CliRun cli(const QStringList& words) {
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    r.status = runCli(words, out, err);
    out.flush();
    err.flush();
    return r;
}

// Gives an empty array when the file cannot be opened, so an output file that was never written
// compares unequal to any expected non-empty bytes.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture documents live under the directory named by CORVIX_TEST_DATA. If the variable is unset,
// the path starts at "/documents/".
QString fixture(const char* name) {
    return qEnvironmentVariable("CORVIX_TEST_DATA") + QStringLiteral("/documents/") +
           QString::fromLatin1(name);
}

} // namespace

// The expected bytes are produced by reading the fixture and writing it out again through the
// library, so the command must match WriteDocumentBytes exactly.
TEST(Cli, SaveAsWritesTheCurrentVersion) {
    QTemporaryDir dir;
    const QString out = dir.filePath("v16-now.vtm");
    const CliRun r = cli({"--save-as", out, fixture("v16.vtm")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const DocumentRead read = ReadDocument(fixture("v16.vtm"));
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(bytesOf(out), WriteDocumentBytes(read.doc));
    // Saving the saved file again gives the same bytes, and the first becomes the backup.
    const QByteArray first = bytesOf(out);
    // Saving a file onto itself: the bytes must not change, and the file's previous content is
    // expected in "backup.~tm" in the same directory.
    ASSERT_EQ(cli({"--save-as", out, out}).status, 0);
    EXPECT_EQ(bytesOf(out), first);
    EXPECT_EQ(bytesOf(dir.filePath("backup.~tm")), first);
}

TEST(Cli, FitReportOfEveryDataSet) {
    QTemporaryDir dir;
    Document doc = CreateData();
    for (const char* name : {"First", "Second"}) {
        TPlotData set;
        set.Name = QString::fromLatin1(name);
        TDataArray& x = set.addColumn({});
        x.setCells({"0", "1", "2"});
        x.Name = "t";
        TDataArray& y = set.addColumn({});
        y.setCells({"1", "3", "5"});
        y.Name = "v";
        y.Role = roleSeries;
        y.Fit = FitPolynomial;
        y.Order = 1;
        doc.plotDatas().append(set);
    }
    const QString path = dir.filePath("fits.vtm");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WriteDocumentBytes(doc));
    f.close();
    // Each set's report starts with its name and "Curve Fit(s)". The points (0,1), (1,3) and (2,5)
    // lie on v = 1 + 2t, so the first-order fit gives a1 = 2.
    const CliRun r = cli({"--fit-report", path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("First Curve Fit(s)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\nSecond Curve Fit(s)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("v vs t")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("a1 = 2")) << r.out.toStdString();
}

TEST(Cli, BadUseAndBadFiles) {
    QTemporaryDir dir;
    // A missing file argument is a usage error with status 2. A file that cannot be read gives
    // status 1, with its name in the error text.
    EXPECT_EQ(cli({"--save-as", dir.filePath("x.vtm")}).status, 2);
    EXPECT_EQ(cli({"--fit-report"}).status, 2);
    const CliRun missing = cli({"--fit-report", dir.filePath("missing.vtm")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("missing.vtm")) << missing.err.toStdString();
    // A document that cannot be read is not written anywhere.
    const CliRun noSave = cli({"--save-as", dir.filePath("out.vtm"), dir.filePath("missing.vtm")});
    EXPECT_EQ(noSave.status, 1);
    // The unreadable input must leave no output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.vtm")));
}

TEST(Cli, BatchWritesADocumentPerFile) {
    QTemporaryDir dir;
    Document doc = CreateData();
    TPlotData set;
    // The template's single set splits on one space, with no second delimiter.
    set.Delimiter1 = " ";
    set.Delimiter2 = "";
    set.addColumn({}).setCells({"0"});
    set.addColumn({}).setCells({"0"});
    doc.plotDatas().append(set);
    const QString tpl = dir.filePath("template.vtm");
    QFile t(tpl);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(WriteDocumentBytes(doc));
    t.close();
    for (const char* name : {"a.txt", "b.dat"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Fields are separated by two spaces. Only with --merge-delimiters does that run count as
        // one delimiter, giving two columns.
        f.write("1  2\n3  4\n");
    }
    const CliRun r =
        cli({"--batch", tpl, "--merge-delimiters", dir.filePath("a.txt"), dir.filePath("b.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each data file yields a document beside it, named by replacing its extension with .vtm
    // (b.dat becomes b.vtm).
    const DocumentRead b = ReadDocument(dir.filePath("b.vtm"));
    ASSERT_FALSE(b.error.has_value());
    EXPECT_EQ(b.doc.plotDatas()[0].Columns.size(), 2) << "runs of spaces merged";
    EXPECT_EQ(b.doc.plotDatas()[0].Columns[1].cell(1), "4");
    // A template with no data files after it is a usage error.
    EXPECT_EQ(cli({"--batch", tpl}).status, 2);
}
