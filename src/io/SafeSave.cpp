#include "io/SafeSave.h"

#include "io/Texts.h"
#include <QDir>
#include <QFileInfo>

namespace corvix {

Outcome<SavedFile> writeFileSafely(const QString& path, const QByteArray& bytes) {
    FileOps ops;
    return writeFileSafely(path, bytes, ops);
}

Outcome<SavedFile> writeFileSafely(const QString& path, const QByteArray& bytes, FileOps& ops) {
    auto fail = [&](const QString& why) {
        return makeError(QStringLiteral("Error writing file %1: %2").arg(path, why));
    };
    QString why;
    const std::optional<QString> resolved = writeTarget(path, why);
    if (!resolved)
        return fail(why);
    const QString target = *resolved;
    const QString dir = QFileInfo(target).absolutePath();
    const QString backup = QDir(dir).filePath(QString::fromLatin1(kBackupFileName));
    SavedFile saved{target, std::nullopt};

    // 1. The new contents, whole and on the disk, under a temporary name.
    const QString temp = tempNameBeside(target, "new");
    if (!ops.writeNew(temp, bytes, why))
        return fail(why);
    keepPermissions(target, temp);

    if (ops.exists(target)) {
        // 2. A second name for the previous file, so that it survives the replacement.
        const QString keep = tempNameBeside(target, "old");
        if (!ops.link(target, keep, why)) {
            ops.remove(temp);
            return fail(why);
        }
        // 3. The new file takes the name in one step.
        if (!ops.rename(temp, target, why)) {
            ops.remove(temp);
            ops.remove(keep);
            return fail(why);
        }
        // 4. The previous file becomes the backup, replacing the older one. The document is
        //    saved by now; a backup that cannot be made leaves the older one and is said.
        //    Writing the backup itself makes no backup of it.
        if (target == QFileInfo(backup).absoluteFilePath()) {
            ops.remove(keep);
        } else if (!ops.rename(keep, backup, why)) {
            ops.remove(keep);
            saved.warning = makeError(texts::backupNotKept(path, backup, why));
        }
    } else {
        if (!ops.rename(temp, target, why)) {
            ops.remove(temp);
            return fail(why);
        }
        // A new file: the backup of an earlier document in this directory goes, none is made.
        if (ops.exists(backup))
            ops.remove(backup);
    }
    ops.syncDirectory(dir);
    return saved;
}

} // namespace corvix
