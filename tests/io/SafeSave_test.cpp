// Safe writing: the previous file becomes the backup only once the new one is on the disk, and
// a failure at any step leaves the previous file and the old backup as they were.
#include "io/SafeSave.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvix;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Fails the n-th call of one kind of operation.
struct FailingOps : FileOps {
    enum What { None, Write, Link, Rename } what = None;
    int failAt = 1;
    int calls = 0;
    bool failNow(What w) { return w == what && ++calls == failAt; }
    bool writeNew(const QString& p, const QByteArray& b, QString& e) override {
        if (failNow(Write)) {
            e = QStringLiteral("No space left on device");
            return false;
        }
        return FileOps::writeNew(p, b, e);
    }
    bool link(const QString& f, const QString& t, QString& e) override {
        if (failNow(Link)) {
            e = QStringLiteral("Input/output error");
            return false;
        }
        return FileOps::link(f, t, e);
    }
    bool rename(const QString& f, const QString& t, QString& e) override {
        if (failNow(Rename)) {
            e = QStringLiteral("Input/output error");
            return false;
        }
        return FileOps::rename(f, t, e);
    }
};

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(SafeSave, BackupRotation) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("plot.vtm");
    const QString backup = dir.filePath("backup.~tm");

    // A new file in a directory with the backup of another document: that backup goes and
    // none is made.
    put(backup, "older document");
    ASSERT_TRUE(writeFileSafely(doc, "first").ok());
    EXPECT_EQ(readAll(doc), "first");
    EXPECT_FALSE(QFile::exists(backup));

    // Writing over it: the previous version becomes the backup.
    ASSERT_TRUE(writeFileSafely(doc, "second").ok());
    EXPECT_EQ(readAll(doc), "second");
    EXPECT_EQ(readAll(backup), "first");
    ASSERT_TRUE(writeFileSafely(doc, "third").ok());
    EXPECT_EQ(readAll(backup), "second") << "an existing backup is replaced";
    EXPECT_EQ(entries(dir.path()), (QStringList{"backup.~tm", "plot.vtm"})) << "no leftovers";

    // The backup itself can be written over like any document.
    ASSERT_TRUE(writeFileSafely(backup, "from backup").ok());
    EXPECT_EQ(readAll(backup), "from backup");

    // An empty document is a file of no bytes, not a failure.
    ASSERT_TRUE(writeFileSafely(doc, QByteArray()).ok());
    EXPECT_EQ(readAll(doc), "");
}

TEST(SafeSave, AFailureAtAnyStepChangesNothing) {
    struct Case {
        const char* what;
        FailingOps::What step;
        int failAt;
    };
    const Case cases[] = {
        {"the write of the new contents (disk full)", FailingOps::Write, 1},
        {"keeping the previous file", FailingOps::Link, 1},
        {"the new file taking the name", FailingOps::Rename, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString doc = dir.filePath("plot.vtm");
        const QString backup = dir.filePath("backup.~tm");
        put(doc, "previous");
        put(backup, "old backup");
        FailingOps ops;
        ops.what = c.step;
        ops.failAt = c.failAt;
        const Outcome<SavedFile> r = writeFileSafely(doc, "new contents", ops);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().text.contains("plot.vtm")) << r.error().text.toStdString();
        EXPECT_EQ(readAll(doc), "previous");
        EXPECT_EQ(readAll(backup), "old backup");
        EXPECT_EQ(entries(dir.path()), (QStringList{"backup.~tm", "plot.vtm"}));
    }
}

TEST(SafeSave, ABackupThatCannotBeMadeDoesNotFailTheSave) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("plot.vtm");
    put(doc, "previous");
    FailingOps ops;
    ops.what = FailingOps::Rename;
    ops.failAt = 2; // the second rename: previous file -> backup
    const Outcome<SavedFile> r = writeFileSafely(doc, "new", ops);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(readAll(doc), "new");
    EXPECT_EQ(entries(dir.path()), QStringList{"plot.vtm"});
    ASSERT_TRUE(r.value().warning) << "a backup that was not kept is said";
    EXPECT_TRUE(r.value().warning->text.contains("backup.~tm"));
    EXPECT_TRUE(r.value().warning->text.contains("Input/output error"));
}

// A folder named like the backup cannot take the previous version: the save stands, the
// folder and what is in it stay, and the warning gives the system's reason.
TEST(SafeSave, ABackupNameTakenByAFolderIsSaid) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("plot.vtm");
    put(doc, "previous");
    ASSERT_TRUE(QDir(dir.path()).mkpath("backup.~tm/inside"));
    const Outcome<SavedFile> r = writeFileSafely(doc, "new");
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_EQ(readAll(doc), "new");
    EXPECT_TRUE(QFileInfo(dir.filePath("backup.~tm/inside")).isDir());
    ASSERT_TRUE(r.value().warning);
    const QString w = r.value().warning->text;
    EXPECT_TRUE(w.contains("backup.~tm") && w.contains("Is a directory")) << w.toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{"plot.vtm"}) << "no leftovers";

    // An ordinary save says nothing.
    QTemporaryDir other;
    put(other.filePath("a.vtm"), "previous");
    const Outcome<SavedFile> quiet = writeFileSafely(other.filePath("a.vtm"), "new");
    ASSERT_TRUE(quiet.ok());
    EXPECT_FALSE(quiet.value().warning);
}

// Saving through a symbolic link writes the file it points to, as editors do: the link stays a
// link, the target takes the new contents and its previous contents become the backup beside
// it. Links may be relative, chained or dangling; a loop of links is an error.
TEST(SafeSave, SavingThroughALinkWritesItsTarget) {
    QTemporaryDir dir;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkpath("real") && d.mkpath("links"));
    const QString real = d.filePath("real/plot.vtm");
    put(real, "previous");
    const QString link = d.filePath("links/plot.vtm");
    const QString chained = d.filePath("links/again.vtm");
    ASSERT_TRUE(QFile::link("../real/plot.vtm", link)); // relative to the link's folder
    ASSERT_TRUE(QFile::link(link, chained));

    for (const QString& via : {link, chained}) {
        SCOPED_TRACE(via.toStdString());
        const QByteArray before = readAll(real);
        const Outcome<SavedFile> r = writeFileSafely(via, "new via " + via.toUtf8());
        ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
        EXPECT_EQ(r.value().written, QFileInfo(real).absoluteFilePath());
        EXPECT_EQ(readAll(real), "new via " + via.toUtf8());
        EXPECT_EQ(readAll(d.filePath("real/backup.~tm")), before);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(chained).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(d.filePath("links/backup.~tm")));
    }

    // A dangling link: the file it names is made.
    const QString dangling = d.filePath("links/new.vtm");
    ASSERT_TRUE(QFile::link(d.filePath("real/new.vtm"), dangling));
    ASSERT_TRUE(writeFileSafely(dangling, "made").ok());
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readAll(d.filePath("real/new.vtm")), "made");

    // A loop: nothing is written, the reason is the system's.
    const QString a = d.filePath("links/a.vtm"), b = d.filePath("links/b.vtm");
    ASSERT_TRUE(QFile::link(b, a) && QFile::link(a, b));
    const Outcome<SavedFile> loop = writeFileSafely(a, "x");
    ASSERT_FALSE(loop.ok());
    EXPECT_TRUE(loop.error().text.contains("symbolic links")) << loop.error().text.toStdString();
    EXPECT_TRUE(QFileInfo(a).isSymLink() && QFileInfo(b).isSymLink());
}

// A file the user made private stays private when it is written anew.
TEST(SafeSave, PermissionsOfTheFileAreKept) {
    QTemporaryDir dir;
    const QString doc = dir.filePath("plot.vtm");
    put(doc, "previous");
    ASSERT_EQ(::chmod(QFile::encodeName(doc).constData(), 0600), 0);
    ASSERT_TRUE(writeFileSafely(doc, "new").ok());
    QString why;
    ASSERT_TRUE(replaceFile(doc, "newer", why));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(doc).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readAll(doc), "newer");
}

TEST(SafeSave, MissingDirectoryIsAnError) {
    QTemporaryDir dir;
    const Outcome<SavedFile> r = writeFileSafely(dir.filePath("no/such/dir/plot.vtm"), "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text.startsWith("Error writing file")) << r.error().text.toStdString();
}
