// The batch: the document as a template, a document per data file.
#include "app/BatchCommands.h"
#include "app/Texts.h"
#include "io/DocumentFile.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

// Each test gets a fresh temporary directory, which is removed with it, and a session on a virtual
// printer.
struct BatchFixture : ::testing::Test {
    QTemporaryDir dir;
    VirtualPrinter printer;
    // Declared after the printer, so the session is built after the printer and destroyed before
    // it.
    Session session{printer};

    // A failed open is recorded as a test failure, but the path is still returned.
    QString put(const char* name, const char* text) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return p;
    }
    // The template has one plot on page 0 and a comma-delimited data set whose y column is a
    // series linked to that plot. The edit leaves the document modified.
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
    // The comma delimiter is carried over from the template's data set.
    const ImportSettings settings = importSettingsOf(session.doc().plotDatas()[0], false);
    EXPECT_EQ(settings.Delimiter, dcComma);
    // Each document goes beside its data file: the extension is replaced (a.txt to a.vtm) or added
    // (c to c.vtm).
    const BatchResult r = runBatch(session, files, settings, {});
    ASSERT_FALSE(r.error.has_value()) << r.error->text.toStdString();
    EXPECT_EQ(r.written,
              (QStringList{dir.filePath("a.vtm"), dir.filePath("b.vtm"), dir.filePath("c.vtm")}));
    const DocumentRead b = ReadDocument(dir.filePath("b.vtm"));
    ASSERT_FALSE(b.error.has_value());
    ASSERT_EQ(b.doc.plotDatas().size(), 1);
    // b.dat has three rows, and row 2 of the y column holds 31, so the file's data replaced the
    // template's single row.
    EXPECT_EQ(b.doc.plotDatas()[0].Columns[1].cell(2), "31");
    EXPECT_EQ(b.doc.plotDatas()[0].Columns[1].Plots, QList<TPlotRef>{TPlotRef(0, 0)})
        << "the template's style stays";
    // The last one written stays loaded and named.
    EXPECT_EQ(session.doc().FileName, dir.filePath("c.vtm"));
    EXPECT_FALSE(session.doc().Modified);
    // c holds the one row 5,50, so the loaded document's first y cell is 50.
    EXPECT_EQ(session.doc().plotDatas()[0].Columns[1].cell(0), "50");
}

TEST_F(BatchFixture, AnErrorEndsTheRunAtThatFile) {
    templateWithCommaSet();
    // missing.txt is never created, so the run stops at the second file, after a.vtm and before
    // c.vtm.
    const QStringList files = {put("a.txt", "1,10\n"), dir.filePath("missing.txt"),
                               put("c.txt", "5,50\n")};
    const BatchResult r = runBatch(session, files, ImportSettings(), {});
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.written, QStringList{dir.filePath("a.vtm")});
    EXPECT_TRUE(QFile::exists(dir.filePath("a.vtm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.vtm")));
}

// The fresh session has no data set, so the run is refused before any file is written.
TEST_F(BatchFixture, ATemplateWithoutADataSetTouchesNoFile) {
    const QString a = put("a.txt", "1,10\n");
    const BatchResult r = runBatch(session, {a}, ImportSettings(), {});
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->text, texts::batchNeedsDataSet());
    EXPECT_FALSE(QFile::exists(dir.filePath("a.vtm")));
}

TEST(BatchPaths, ExtensionReplacedOrAdded) {
    // Only the last extension is replaced: run.1.txt becomes run.1.vtm.
    EXPECT_EQ(batchDocumentPath("/d/run.1.txt"), "/d/run.1.vtm");
    EXPECT_EQ(batchDocumentPath("/d/c"), "/d/c.vtm");
}

namespace {

// A scripted prompter: confirm answers are taken in order and No is given once they run out;
// errors and warnings are gathered in one list.
struct BatchPrompter : Prompter {
    QList<Button> answers; // taken in order; No when none left
    QStringList asked, errors, notes;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString& text, int) override { errors << text; }
    void information(const QString& text, int) override { notes << text; }
    Button confirm(const QString& text, Buttons, int) override {
        asked << text;
        return answers.isEmpty() ? Button::No : answers.takeFirst();
    }
};

// Only openFiles answers, recording its title and filter; a chosen value of nullopt stands for a
// cancelled dialog.
struct ManyFiles : FileDialogPort {
    std::optional<QStringList> chosen;
    QString title, filter;
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QStringList> openFiles(const QString& t, const QString& f,
                                         const QString&) override {
        title = t;
        filter = f;
        return chosen;
    }
};

struct BatchCommandFixture : BatchFixture {
    BatchPrompter prompter;
    ManyFiles files;
    QStringList history;
    FileContext c{session, prompter, files, history};
    QStringList metafiles;
    int formatShown = 0;
    // importFormat counts its calls and always returns comma settings. saveMetafile records the
    // path and creates an empty file, returning an error when the open fails.
    BatchUi ui() {
        BatchUi u;
        u.importFormat = [this]() -> std::optional<ImportSettings> {
            ++formatShown;
            ImportSettings s;
            s.Delimiter = dcComma;
            return s;
        };
        u.saveMetafile = [this](const QString& path) -> std::optional<Error> {
            metafiles << path;
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return makeError(QStringLiteral("cannot write %1").arg(path));
            return std::nullopt;
        };
        return u;
    }
};

} // namespace

TEST_F(BatchCommandFixture, ChosenFilesBecomeDocumentsAndMetafilesWhenAsked) {
    templateWithCommaSet();
    // Clears the modified flag, so no question about unsaved work comes up and the only confirm is
    // the metafile question.
    session.setFileState(QString(), false);
    files.chosen = QStringList{put("a.txt", "1,10\n"), put("b.dat", "2,20\n"), put("c", "3,30\n")};
    prompter.answers = {Button::Yes}; // metafiles
    ASSERT_TRUE(CreateFilesfromBatch1Click(c, ui(), {}));
    EXPECT_EQ(files.title, "Select Files");
    EXPECT_EQ(files.filter, "All Files (*)") << "a data file without an extension can be chosen";
    EXPECT_EQ(prompter.asked, QStringList{"Do you want to save Metafile for each plot"});
    EXPECT_EQ(formatShown, 1) << "one format for all files";
    for (const char* name : {"a.vtm", "b.vtm", "c.vtm", "a.emf", "b.emf", "c.emf"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(metafiles,
              (QStringList{dir.filePath("a.emf"), dir.filePath("b.emf"), dir.filePath("c.emf")}));
    EXPECT_EQ(session.doc().FileName, dir.filePath("c.vtm"));
    EXPECT_FALSE(session.doc().Modified);
    // The history gets only the last document written.
    EXPECT_EQ(history, QStringList{dir.filePath("c.vtm")});
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(BatchCommandFixture, NothingIsWrittenWhenAStepIsCancelledOrNoDataSetIsThere) {
    const QString a = put("a.txt", "1,10\n");
    // No data set: refused with the message, no file written.
    files.chosen = QStringList{a};
    EXPECT_FALSE(CreateFilesfromBatch1Click(c, ui(), {}));
    EXPECT_EQ(prompter.errors, QStringList{texts::batchNeedsDataSet()});
    templateWithCommaSet();
    session.setFileState(QString(), false);
    // Files dialog cancelled.
    files.chosen.reset();
    // With no chosen files, openFiles returns nullopt, as a cancelled dialog does.
    EXPECT_FALSE(CreateFilesfromBatch1Click(c, ui(), {}));
    // Format dialog cancelled.
    files.chosen = QStringList{a};
    BatchUi cancelling = ui();
    cancelling.importFormat = [] { return std::optional<ImportSettings>(); };
    EXPECT_FALSE(CreateFilesfromBatch1Click(c, cancelling, {}));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.vtm")));
    EXPECT_TRUE(history.isEmpty());
}

TEST_F(BatchCommandFixture, UnsavedWorkIsAskedAboutFirstAndAMetafileErrorEndsTheRun) {
    templateWithCommaSet(); // modified, untitled
    files.chosen = QStringList{put("a.txt", "1,10\n")};
    // templateWithCommaSet left the document modified, so the one question is about unsaved work,
    // and Cancel ends the command.
    prompter.answers = {Button::Cancel};
    EXPECT_FALSE(CreateFilesfromBatch1Click(c, ui(), {}));
    EXPECT_EQ(prompter.asked.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.vtm")));

    session.setFileState(QString(), false);
    const QString b = put("b.txt", "2,20\n");
    files.chosen = QStringList{dir.filePath("a.txt"), b};
    prompter.answers = {Button::Yes};
    // A directory of that name makes the metafile open fail after a.vtm has been written, so b.txt
    // is never reached.
    QDir(dir.path()).mkdir("a.emf"); // a directory where the metafile should go
    EXPECT_FALSE(CreateFilesfromBatch1Click(c, ui(), {}));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("a.vtm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.vtm")));
    // a.vtm enters the history because it was written before the metafile failed.
    EXPECT_EQ(history, QStringList{dir.filePath("a.vtm")});
}

TEST(BatchPaths, MetafileBesideTheDataFile) {
    EXPECT_EQ(batchMetafilePath("/d/run.1.txt"), "/d/run.1.emf");
    EXPECT_EQ(batchMetafilePath("/d/c"), "/d/c.emf");
}
