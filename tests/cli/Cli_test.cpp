// The command-line tools that work without a window.
#include "cli/Cli.h"
#include "data/CurveFit.h"
#include "io/DocumentFile.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// The exit status and everything runCli wrote to its output and error streams.
struct CliRun {
    int status = 0;
    QString out, err;
};

// Runs the command line in-process with both streams writing into strings. The flushes push any
// buffered text into the strings before they are returned.
CliRun cli(const QStringList& words) {
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    r.status = runCli(words, out, err);
    out.flush();
    err.flush();
    return r;
}

// A file that cannot be opened gives an empty array, which differs from any written document.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture documents live under the folder named by CORVIX_TEST_DATA, in its documents subfolder.
QString fixture(const char* name) {
    return qEnvironmentVariable("CORVIX_TEST_DATA") + QStringLiteral("/documents/") +
           QString::fromLatin1(name);
}

} // namespace

TEST(Cli, SaveAsWritesTheCurrentVersion) {
    QTemporaryDir dir;
    const QString out = dir.filePath("v16-now.vtm");
    // --save-as must write exactly the bytes that WriteDocumentBytes produces for the document
    // ReadDocument loads from the same file.
    const CliRun r = cli({"--save-as", out, fixture("v16.vtm")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const DocumentRead read = ReadDocument(fixture("v16.vtm"));
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(bytesOf(out), WriteDocumentBytes(read.doc));
    // Saving the saved file again gives the same bytes, and the first becomes the backup.
    const QByteArray first = bytesOf(out);
    // Saving a file onto itself must give the same bytes again, and the previous content becomes
    // backup.~tm beside it.
    ASSERT_EQ(cli({"--save-as", out, out}).status, 0);
    EXPECT_EQ(bytesOf(out), first);
    EXPECT_EQ(bytesOf(dir.filePath("backup.~tm")), first);
}

// Saving over a document whose backup name is taken by a folder still saves, exits 0 and warns;
// saving onto a link writes the linked document and keeps the link.
TEST(Cli, SaveAsSaysWhatItCouldNotKeepAndFollowsLinks) {
    QTemporaryDir dir;
    const QString out = dir.filePath("plot.vtm");
    ASSERT_EQ(cli({"--save-as", out, fixture("v16.vtm")}).status, 0);
    const QByteArray saved = bytesOf(out);
    // A folder now blocks the backup name. The save still goes through with status 0 and a warning
    // that names the folder and the system's reason, and the folder is left in place.
    ASSERT_TRUE(QDir(dir.path()).mkdir("backup.~tm"));
    const CliRun r = cli({"--save-as", out, out});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains("corvix: warning: ") && r.err.contains("backup.~tm") &&
                r.err.contains("Is a directory"))
        << r.err.toStdString();
    EXPECT_EQ(bytesOf(out), saved);
    EXPECT_TRUE(QFileInfo(dir.filePath("backup.~tm")).isDir());

    QTemporaryDir realDir, linkDir;
    const QString real = realDir.filePath("real.vtm");
    // The link target starts out holding junk, so its backup can be told apart from the new
    // document.
    QFile stale(real);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    const QString link = linkDir.filePath("link.vtm");
    ASSERT_TRUE(QFile::link(real, link));
    const CliRun viaLink = cli({"--save-as", link, fixture("v16.vtm")});
    ASSERT_EQ(viaLink.status, 0) << viaLink.err.toStdString();
    EXPECT_FALSE(viaLink.err.contains("warning")) << viaLink.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The link's target receives the document, and the backup (the old junk) sits beside the
    // target, not beside the link. The link is still a link afterwards.
    EXPECT_EQ(bytesOf(real), saved);
    EXPECT_EQ(bytesOf(realDir.filePath("backup.~tm")), "stale");
    EXPECT_FALSE(QFileInfo::exists(linkDir.filePath("backup.~tm")));
}

TEST(Cli, FitReportOfEveryDataSet) {
    QTemporaryDir dir;
    Document doc = CreateData();
    // In both sets v = 1 + 2t holds exactly at t = 0, 1, 2, so a linear fit gives a1 = 2. Each set
    // name must head its own section of the report.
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
    const CliRun r = cli({"--fit-report", path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("First Curve Fit(s)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\nSecond Curve Fit(s)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("v vs t")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("a1 = 2")) << r.out.toStdString();
}

TEST(Cli, BadUseAndBadFiles) {
    QTemporaryDir dir;
    // Wrong use (a missing argument) exits 2. A named file that cannot be read exits 1, and the
    // message names the file.
    EXPECT_EQ(cli({"--save-as", dir.filePath("x.vtm")}).status, 2);
    EXPECT_EQ(cli({"--fit-report"}).status, 2);
    const CliRun missing = cli({"--fit-report", dir.filePath("missing.vtm")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("missing.vtm")) << missing.err.toStdString();
    // A document that cannot be read is not written anywhere.
    const CliRun noSave = cli({"--save-as", dir.filePath("out.vtm"), dir.filePath("missing.vtm")});
    EXPECT_EQ(noSave.status, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.vtm")));
}

TEST(Cli, BatchWritesADocumentPerFile) {
    QTemporaryDir dir;
    Document doc = CreateData();
    TPlotData set;
    // A blank is the only delimiter. The data lines below put two spaces between numbers, which
    // --merge-delimiters must read as one separator to give exactly two columns.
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
        f.write("1  2\n3  4\n");
    }
    const CliRun r =
        cli({"--batch", tpl, "--merge-delimiters", dir.filePath("a.txt"), dir.filePath("b.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each data file yields a document named after it with .vtm in place of its extension, so
    // b.dat gives b.vtm.
    const DocumentRead b = ReadDocument(dir.filePath("b.vtm"));
    ASSERT_FALSE(b.error.has_value());
    EXPECT_EQ(b.doc.plotDatas()[0].Columns.size(), 2) << "runs of spaces merged";
    EXPECT_EQ(b.doc.plotDatas()[0].Columns[1].cell(1), "4");
    // A template with no data files is wrong use.
    EXPECT_EQ(cli({"--batch", tpl}).status, 2);
}

namespace {

// A document of two pages, the second landscape, each with text; written to `path`.
void writeTwoPageDocument(const QString& path) {
    Document doc = CreateData();
    TTextBox t;
    t.XOrig = 30;
    t.YOrig = 30;
    t.Text = QStringLiteral("First page");
    doc.pages()[0].Texts.append(t);
    TPlotPage second(QStringLiteral("Page 2"));
    second.Orientation = 1;
    t.Text = QStringLiteral("Second page");
    second.Texts.append(t);
    doc.pages().append(second);
    QFile f(path);
    // An ASSERT inside a void helper returns only from the helper; the calling test carries on and
    // fails later on the missing file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WriteDocumentBytes(doc));
}

int pdfPages(const QByteArray& pdf) {
    // This counts page objects by the exact text the PDF contains. The newline after /Page keeps
    // /Type /Pages from matching.
    return static_cast<int>(pdf.count("/Type /Page\n"));
}

} // namespace

TEST(Cli, ExportWritesEachFormat) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("two.vtm");
    writeTwoPageDocument(doc);

    ASSERT_EQ(cli({"--export", dir.filePath("all.pdf"), doc}).status, 0);
    const QByteArray all = bytesOf(dir.filePath("all.pdf"));
    EXPECT_TRUE(all.startsWith("%PDF-"));
    EXPECT_EQ(pdfPages(all), 2);
    // --page 2 exports only the second page, whose MediaBox shows the landscape width.
    ASSERT_EQ(cli({"--export", dir.filePath("second.pdf"), "--page", "2", doc}).status, 0);
    const QByteArray second = bytesOf(dir.filePath("second.pdf"));
    EXPECT_EQ(pdfPages(second), 1);
    EXPECT_TRUE(second.contains("/MediaBox [0 0 842")) << "the landscape page";

    // One-page formats take page 1 unless told.
    const CliRun png = cli({"--export", dir.filePath("p.png"), "--dpi", "100", doc});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    VirtualPrinter at100(100);
    // With --dpi 100 the image has the size of a 100 dpi virtual printer's portrait paper.
    EXPECT_EQ(QImage(dir.filePath("p.png")).size(), at100.geometry(Orientation::Portrait).paper);
    ASSERT_EQ(cli({"--export", dir.filePath("p2.png"), "--page", "2", doc}).status, 0);
    // Without --dpi the image is sized for a 150 dpi virtual printer, in the page's landscape
    // orientation.
    VirtualPrinter at150(150);
    EXPECT_EQ(QImage(dir.filePath("p2.png")).size(), at150.geometry(Orientation::Landscape).paper)
        << "150 dpi";

    ASSERT_EQ(cli({"--export", dir.filePath("p.svg"), doc}).status, 0);
    const QByteArray svg = bytesOf(dir.filePath("p.svg"));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("First page"));

    ASSERT_EQ(cli({"--export", dir.filePath("p.emf"), "--page", "2", doc}).status, 0);
    const QByteArray emf = bytesOf(dir.filePath("p.emf"));
    // The signature " EMF" sits at byte offset 40 of the EMF header, and the file must be longer
    // than 108 bytes.
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));

    // Without a system printer --printer says so and uses the virtual one; with one it
    // prints on its paper. Either way a file is written.
    const CliRun sys = cli({"--export", dir.filePath("sys.pdf"), "--printer", doc});
    EXPECT_EQ(sys.status, 0) << sys.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("sys.pdf")));
}

TEST(Cli, ExportErrors) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("two.vtm");
    writeTwoPageDocument(doc);
    const QString out = dir.filePath("out.png");
    struct Case {
        QStringList words;
        int status;
        const char* says;
    };
    // Bad arguments exit 2. A valid request that cannot be met (no page 3, a missing document, an
    // unwritable folder) exits 1. Each message must contain its quoted fragment.
    const Case cases[] = {
        {{"--export"}, 2, "wrong number"},
        {{"--export", out}, 2, "wrong number"},
        {{"--export", dir.filePath("out.jpg"), doc}, 2, ".pdf, .svg, .png or .emf"},
        {{"--export", out, "--dpi", "5", doc}, 2, "out of range"},
        {{"--export", out, "--dpi", "1201", doc}, 2, "out of range"},
        {{"--export", out, "--dpi", "high", doc}, 2, "whole number"},
        {{"--export", out, "--dpi"}, 2, "needs a number"},
        {{"--export", out, "--page", "0", doc}, 2, "numbered from 1"},
        {{"--export", out, "--colour", doc}, 2, "unknown option"},
        {{"--export", out, doc, doc}, 2, "one document"},
        {{"--export", out, "--page", "3", doc}, 1, "no page 3"},
        {{"--export", out, dir.filePath("missing.vtm")}, 1, "missing.vtm"},
        {{"--export", dir.filePath("no/such/dir/out.pdf"), doc}, 1, "Cannot write"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.words);
        EXPECT_EQ(r.status, c.status) << c.words.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // No case may leave out.png behind, not even a partial file.
        EXPECT_FALSE(QFile::exists(out)) << c.words.join(' ').toStdString();
    }
}

TEST(Cli, BatchWritesAMetafilePerFileWhenAsked) {
    QTemporaryDir dir;
    Document doc = CreateData();
    TPlotBox plot(doc.settings.DefaultTextFont);
    // The page gets a plot, and the series is attached to it through TPlotRef(0, 0), so the
    // metafile has a plot to draw.
    doc.pages()[0].Plots.append(plot);
    TPlotData set;
    set.Delimiter1 = " ";
    set.Delimiter2 = "";
    set.addColumn({}).setCells({"0"});
    TDataArray& y = set.addColumn({});
    y.setCells({"0"});
    y.Role = roleSeries;
    y.Plots = {TPlotRef(0, 0)};
    doc.plotDatas().append(set);
    const QString tpl = dir.filePath("template.vtm");
    QFile t(tpl);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(WriteDocumentBytes(doc));
    t.close();
    QFile f(dir.filePath("run.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1 2\n3 4\n");
    f.close();
    const CliRun r = cli({"--batch", tpl, "--emf", dir.filePath("run.txt")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The run must not warn that a file was not written, and both the metafile and the document
    // must appear.
    EXPECT_FALSE(r.err.contains("not written")) << r.err.toStdString();
    const QByteArray emf = bytesOf(dir.filePath("run.emf"));
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(QFile::exists(dir.filePath("run.vtm")));
}

// Messages are written for message boxes with "\r" line breaks; on a terminal each carriage
// return would send the cursor back over the start of the message.
TEST(Cli, MessagesBreakLinesWithLineFeeds) {
    QTemporaryDir dir;
    Document doc = CreateData();
    TPlotImage img;
    img.FileName = QStringLiteral("C:\\Users\\someone\\pictures\\pic.png");
    doc.pages()[0].Images.append(img);
    const QString path = dir.filePath("missing-picture.vtm");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WriteDocumentBytes(doc));
    f.close();
    // The image file is not found, so the save reports the missing picture on the error stream and
    // still exits 0.
    const CliRun r = cli({"--save-as", dir.filePath("out.vtm"), path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The first sentence ends with a period and a line feed before the replace prompt, and no
    // carriage return remains anywhere.
    EXPECT_TRUE(r.err.contains("Cannot find image file: C:\\Users\\someone\\pictures\\pic.png.\n"
                               "Replace in \"C:\\Users\\someone\\pictures\""))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1Char('\r')));
}
