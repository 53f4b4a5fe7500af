#pragma once
// Writing a document without ever losing the one on disk. The bytes go to a temporary file in
// the target's directory and are flushed to the disk; only then does the previous file become
// the directory's "backup.~tm" and the new file take its name. A write that fails at any step
// leaves the previous file and the old backup exactly as they were. A symbolic link to the
// document stays a link: the file it points to is written and backed up.
#include "base/FileWrite.h"
#include "base/Outcome.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace corvix {

inline constexpr const char* kBackupFileName = "backup.~tm";

// What a successful save did.
struct SavedFile {
    QString written; // the file that took the new contents (a link's target, when saved via one)
    // Set when the previous version could not be kept as the backup; the save itself stands.
    std::optional<Error> warning;
};

// Writes `bytes` as the file `path`. When `path` existed, its previous contents become
// "backup.~tm" beside it (replacing an older backup); a new file removes an old backup and
// makes none. On failure nothing on disk has changed and the error says what went wrong.
Outcome<SavedFile> writeFileSafely(const QString& path, const QByteArray& bytes);
Outcome<SavedFile> writeFileSafely(const QString& path, const QByteArray& bytes, FileOps& ops);

} // namespace corvix
