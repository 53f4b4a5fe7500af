#pragma once
// Writing a document without ever losing the one on disk. The bytes go to a temporary file in
// the target's directory and are flushed to the disk; only then does the previous file become
// the directory's "backup.~tm" and the new file take its name. A write that fails at any step
// leaves the previous file and the old backup exactly as they were.
#include "base/Outcome.h"
#include <QByteArray>
#include <QString>

namespace corvix {

inline constexpr const char* kBackupFileName = "backup.~tm";

// The file-system calls the writer makes, so that tests can make any of them fail.
class FileOps {
  public:
    virtual ~FileOps() = default;
    // Creates `path` exclusively and writes all of `bytes` to it, flushed to the disk.
    virtual bool writeNew(const QString& path, const QByteArray& bytes, QString& error);
    // A second name for an existing file (a hard link, or a copy where links are not had).
    virtual bool link(const QString& from, const QString& to, QString& error);
    // Atomically gives `from` the name `to`, replacing what was there.
    virtual bool rename(const QString& from, const QString& to, QString& error);
    virtual bool remove(const QString& path);
    virtual bool exists(const QString& path);
    // Flushes the directory entry changes of `dir` to the disk.
    virtual void syncDirectory(const QString& dir);
};

// Writes `bytes` as the file `path`. When `path` existed, its previous contents become
// "backup.~tm" beside it (replacing an older backup); a new file removes an old backup and
// makes none. On failure nothing on disk has changed and the error says what went wrong.
Outcome<void> writeFileSafely(const QString& path, const QByteArray& bytes);
Outcome<void> writeFileSafely(const QString& path, const QByteArray& bytes, FileOps& ops);

} // namespace corvix
