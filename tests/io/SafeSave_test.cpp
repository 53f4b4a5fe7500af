// Safe writing: the previous file becomes the backup only once the new one is on the disk, and
// a failure at any step leaves the previous file and the old backup as they were.
#include "io/SafeSave.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        const Outcome<void> r = writeFileSafely(doc, "new contents", ops);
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
    ASSERT_TRUE(writeFileSafely(doc, "new", ops).ok());
    EXPECT_EQ(readAll(doc), "new");
    EXPECT_EQ(entries(dir.path()), QStringList{"plot.vtm"});
}

TEST(SafeSave, MissingDirectoryIsAnError) {
    QTemporaryDir dir;
    const Outcome<void> r = writeFileSafely(dir.filePath("no/such/dir/plot.vtm"), "x");
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text.startsWith("Error writing file")) << r.error().text.toStdString();
}
