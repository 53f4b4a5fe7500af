#include "io/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace corvix {

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString tempNameBeside(const QString& path, const char* tag) {
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3")
            .arg(fi.fileName(), QString::fromLatin1(tag))
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

} // namespace

bool FileOps::writeNew(const QString& path, const QByteArray& bytes, QString& error) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = systemError();
        return false;
    }
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = systemError();
            ::close(fd);
            ::unlink(native.constData());
            return false;
        }
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0) {
        error = systemError();
        ::close(fd);
        ::unlink(native.constData());
        return false;
    }
    if (::close(fd) != 0) {
        error = systemError();
        ::unlink(native.constData());
        return false;
    }
    return true;
}

bool FileOps::link(const QString& from, const QString& to, QString& error) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // File systems without hard links: a copy serves as the second name.
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly)) {
        error = src.errorString();
        return false;
    }
    const QByteArray all = src.readAll();
    if (src.error() != QFileDevice::NoError) {
        error = src.errorString();
        return false;
    }
    return writeNew(to, all, error);
}

bool FileOps::rename(const QString& from, const QString& to, QString& error) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    error = systemError();
    return false;
}

bool FileOps::remove(const QString& path) {
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool FileOps::exists(const QString& path) {
    return QFileInfo::exists(path);
}

void FileOps::syncDirectory(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Outcome<void> writeFileSafely(const QString& path, const QByteArray& bytes) {
    FileOps ops;
    return writeFileSafely(path, bytes, ops);
}

Outcome<void> writeFileSafely(const QString& path, const QByteArray& bytes, FileOps& ops) {
    const QFileInfo fi(path);
    const QString dir = fi.absolutePath();
    const QString target = fi.absoluteFilePath();
    const QString backup = QDir(dir).filePath(QString::fromLatin1(kBackupFileName));
    auto fail = [&](const QString& why) {
        return makeError(QStringLiteral("Error writing file %1: %2").arg(path, why));
    };

    // 1. The new contents, whole and on the disk, under a temporary name.
    const QString temp = tempNameBeside(target, "new");
    QString why;
    if (!ops.writeNew(temp, bytes, why))
        return fail(why);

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
        //    saved by now; a backup that cannot be made only leaves the older one. Writing
        //    the backup itself makes no backup of it.
        if (target == QFileInfo(backup).absoluteFilePath() || !ops.rename(keep, backup, why))
            ops.remove(keep);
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
    return {};
}

} // namespace corvix
