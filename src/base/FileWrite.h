#pragma once
// Writing files so that a failure never leaves half a file and always says why. The bytes go
// to a temporary file beside the target and are flushed to the disk; only then does the new
// file take the target's name, in one step. Errors are the system's own reasons ("No space
// left on device", "Permission denied"), never a library's "Unknown error".
#include <QByteArray>
#include <QString>
#include <optional>

namespace corvix {

// The file-system calls a writer makes, so that tests can make any of them fail.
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

// The file a write to `path` should change: `path` itself, or, when it is a symbolic link
// (or a chain of them), the file it points to, so that saving keeps the link as editors do.
// The result is absolute. A dangling link gives the path it points to; a loop of links is an
// error, with the system's reason in `error`.
std::optional<QString> writeTarget(const QString& path, QString& error);

// A fresh name for a temporary file beside `path`, hidden, tagged with `tag`.
QString tempNameBeside(const QString& path, const char* tag);

// Gives the file at `temp` the permission bits of the existing file `like`, so that a file
// made private stays private when it is written anew. Nothing when `like` does not exist.
void keepPermissions(const QString& like, const QString& temp);

// Writes `bytes` as the file `path` (through links, see writeTarget) in one step: the
// temporary file, then the rename. On failure the previous file is untouched, no temporary
// file is left and `error` holds the system's reason. No backup is made.
bool replaceFile(const QString& path, const QByteArray& bytes, QString& error);
bool replaceFile(const QString& path, const QByteArray& bytes, FileOps& ops, QString& error);

} // namespace corvix
