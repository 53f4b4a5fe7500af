// New, Open, Merge, Save, Save As and the history, with a scripted prompter and file dialog:
// unsaved work is never lost without being asked, and a failed save or read never renames
// the document after a file it did not write or read whole.
#include "app/FileCommands.h"
#include "io/DocumentFile.h"
#include "ports/VirtualPrinter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvix;

namespace {

struct ScriptedPrompter : Prompter {
    QList<Button> answers; // taken in order; Yes when none left
    QStringList asked, errors;
    void error(const QString& text, int) override { errors << text; }
    void warning(const QString& text, int) override { errors << text; }
    void information(const QString&, int) override {}
    Button confirm(const QString& text, Buttons, int) override {
        asked << text;
        return answers.isEmpty() ? Button::Yes : answers.takeFirst();
    }
};

struct ScriptedFiles : FileDialogPort {
    QStringList opens, saves; // answers in order; cancelled when none left
    int openCalls = 0, saveCalls = 0;
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override {
        ++openCalls;
        if (opens.isEmpty())
            return std::nullopt;
        return opens.takeFirst();
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        ++saveCalls;
        if (saves.isEmpty())
            return std::nullopt;
        return saves.takeFirst();
    }
};

struct FileFixture : ::testing::Test {
    QTemporaryDir dir;
    VirtualPrinter printer;
    Session session{printer};
    ScriptedPrompter prompter;
    ScriptedFiles files;
    QStringList history;
    FileContext c{session, prompter, files, history};

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void addText(const char* text) {
        session.edit(ChangeContent, [text](Document& d) {
            d.pages()[0].Texts.append(TTextBox(QString::fromLatin1(text)));
        });
    }
    static QByteArray bytesOf(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(FileFixture, SaveNamesTheDocumentAndReopensIdentically) {
    addText("hello");
    files.saves = {path("report")}; // no extension: ".vtm" is added
    ASSERT_TRUE(Save1Click(c));
    EXPECT_EQ(session.doc().FileName, path("report.vtm"));
    EXPECT_FALSE(session.doc().Modified);
    EXPECT_EQ(history, QStringList{path("report.vtm")});
    const QByteArray saved = bytesOf(path("report.vtm"));
    ASSERT_FALSE(saved.isEmpty());

    // Save again: no dialog, the previous version becomes the backup.
    addText("second");
    ASSERT_TRUE(Save1Click(c));
    EXPECT_EQ(files.saveCalls, 1);
    EXPECT_EQ(bytesOf(path("backup.~tm")), saved);

    // Reopened, it writes the same bytes.
    const QByteArray now = bytesOf(path("report.vtm"));
    ASSERT_TRUE(Open1Click(c, path("report.vtm")));
    EXPECT_TRUE(prompter.asked.isEmpty()) << "nothing was modified";
    EXPECT_EQ(session.page().Texts.size(), 2);
    EXPECT_EQ(WriteDocumentBytes(session.doc()), now);
    EXPECT_FALSE(session.canUndo());

    // The backup opens like any document.
    ASSERT_TRUE(Open1Click(c, path("backup.~tm")));
    EXPECT_EQ(session.page().Texts.size(), 1);
}

TEST_F(FileFixture, UnsavedWorkIsAskedFor) {
    // Nothing modified: no question.
    New1Click(c);
    EXPECT_TRUE(prompter.asked.isEmpty());

    // Cancel keeps everything.
    addText("work");
    prompter.answers = {Button::Cancel};
    New1Click(c);
    EXPECT_EQ(session.page().Texts.size(), 1);
    EXPECT_EQ(prompter.asked.size(), 1);

    // No drops it.
    prompter.answers = {Button::No};
    New1Click(c);
    EXPECT_TRUE(session.page().Texts.isEmpty());

    // Yes on an untitled document is Save As; a cancelled Save As cancels the command.
    addText("more work");
    prompter.answers = {Button::Yes};
    New1Click(c);
    EXPECT_EQ(session.page().Texts.size(), 1);
    prompter.answers = {Button::Yes};
    files.saves = {path("kept.vtm")};
    New1Click(c);
    EXPECT_TRUE(session.page().Texts.isEmpty());
    EXPECT_TRUE(QFile::exists(path("kept.vtm")));
}

TEST_F(FileFixture, AFailedSaveKeepsTheNameAndTheModifiedState) {
    addText("work");
    ASSERT_TRUE(saveDocumentAs(c, path("doc.vtm")));
    addText("more");
    EXPECT_FALSE(saveDocumentAs(c, path("no/such/dir/doc.vtm")));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(session.doc().FileName, path("doc.vtm"));
    EXPECT_TRUE(session.doc().Modified);
    EXPECT_EQ(history.size(), 1);
}

// A save that could not keep the previous version is still a save, and says so; a save onto a
// link writes the linked file and the document keeps the name it was opened by.
TEST_F(FileFixture, ASaveWithoutItsBackupIsSaidAndALinkStaysALink) {
    addText("work");
    ASSERT_TRUE(saveDocumentAs(c, path("doc.vtm")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("backup.~tm"));
    addText("more");
    ASSERT_TRUE(Save1Click(c));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains("backup.~tm"));
    EXPECT_FALSE(session.doc().Modified);
    const QByteArray saved = bytesOf(path("doc.vtm"));
    EXPECT_EQ(saved, WriteDocumentBytes(session.doc()));

    QTemporaryDir linkDir;
    const QString link = linkDir.filePath("link.vtm");
    ASSERT_TRUE(QFile::link(path("doc.vtm"), link));
    ASSERT_TRUE(Open1Click(c, link));
    addText("through the link");
    ASSERT_TRUE(Save1Click(c));
    EXPECT_EQ(session.doc().FileName, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(path("doc.vtm")), WriteDocumentBytes(session.doc()));
}

TEST_F(FileFixture, AFileThatCannotBeReadWholeLeavesTheDocumentUntitled) {
    addText("work");
    ASSERT_TRUE(saveDocumentAs(c, path("doc.vtm")));
    QByteArray newer = bytesOf(path("doc.vtm"));
    const qsizetype eol = newer.indexOf('\r');
    newer = "18" + newer.mid(eol); // the version is the first line
    QFile f(path("newer.vtm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(newer);
    f.close();

    EXPECT_FALSE(Open1Click(c, path("newer.vtm")));
    EXPECT_EQ(prompter.errors, QStringList{newerVersionMessage()});
    EXPECT_TRUE(session.doc().FileName.isEmpty()) << "a later Save must ask for a name";

    // A file cut short: what was read stays, untitled.
    const QByteArray whole = bytesOf(path("doc.vtm"));
    QFile cut(path("cut.vtm"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    EXPECT_FALSE(Open1Click(c, path("cut.vtm")));
    EXPECT_TRUE(session.doc().FileName.isEmpty());
    EXPECT_EQ(history, QStringList{path("doc.vtm")}) << "only whole reads enter the history";
}

TEST_F(FileFixture, MergeIntoItselfAndTheHistory) {
    addText("page text");
    ASSERT_TRUE(saveDocumentAs(c, path("doc.vtm")));
    const int undo = session.undoDepth();
    ASSERT_TRUE(Merge1Click(c, path("doc.vtm")));
    EXPECT_EQ(session.doc().pages().size(), 2);
    EXPECT_EQ(session.doc().FileName, path("doc.vtm")) << "merge keeps the name";
    EXPECT_EQ(session.undoDepth(), undo) << "merge takes no undo snapshot";

    // A history entry whose file is gone: the message, then the open dialog.
    history = {path("gone.vtm"), path("doc.vtm")};
    prompter.answers = {Button::No}; // the merged document is not saved
    files.opens = {path("doc.vtm")};
    ASSERT_TRUE(FileHistoryClick(c, 0));
    EXPECT_EQ(prompter.errors, QStringList{path("gone.vtm") + " not found."});
    EXPECT_EQ(files.openCalls, 1);
    EXPECT_EQ(prompter.asked.size(), 1) << "asked once, not again by the open dialog";
    EXPECT_EQ(history, (QStringList{path("doc.vtm"), path("gone.vtm")}));
    EXPECT_EQ(session.doc().pages().size(), 1);
}
