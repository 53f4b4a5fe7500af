/*
 * Replaces a file's contents in one step through POSIX calls. replaceFile resolves symbolic links
 * to the real target and writes the bytes to a hidden, randomly named file in the target's own
 * directory. It then copies the old file's permission bits onto that file, renames it over the
 * target and syncs the directory. FileOps wraps the system calls in virtual methods so that tests
 * can make any of them fail, and errors come back as strerror text in the caller's QString. The
 * temporary file sits beside the target because rename replaces in one step only within one file
 * system.
 */
#include "base/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvix {

namespace {

QString systemError(int code = errno) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Links followed before a chain counts as a loop, as the system itself counts.
constexpr int kMostLinks = 40;

} // namespace

QString tempNameBeside(const QString& path, const char* tag) {
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3")
            .arg(fi.fileName(), QString::fromLatin1(tag))
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

std::optional<QString> writeTarget(const QString& path, QString& error) {
    QString at = QFileInfo(path).absoluteFilePath();
    // hops runs from 0 to 40, so at most 40 links are followed before the loop ends with ELOOP.
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        const QByteArray native = QFile::encodeName(at);
        struct stat st {};
        // When lstat fails the path is returned as it is, which is how a dangling link gives the
        // path it points to.
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native.constData(), link.data(), link.size());
        if (n < 0) {
            error = systemError();
            return std::nullopt;
        }
        // readlink does not terminate the buffer, so truncating to n keeps only the link text.
        link.truncate(n);
        const QString next = QFile::decodeName(link);
        // A relative link is relative to the folder the link is in.
        at = QDir::cleanPath(
            QFileInfo(next).isAbsolute() ? next : QFileInfo(at).absoluteDir().filePath(next));
    }
    error = systemError(ELOOP);
    return std::nullopt;
}

void keepPermissions(const QString& like, const QString& temp) {
    struct stat st {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits; when stat or chmod fails the default mode stays.
    if (::stat(QFile::encodeName(like).constData(), &st) == 0)
        ::chmod(QFile::encodeName(temp).constData(), st.st_mode & 07777);
}

bool FileOps::writeNew(const QString& path, const QByteArray& bytes, QString& error) {
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the open fail when the name already exists, so the temporary name never
    // overwrites another file.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = systemError();
        return false;
    }
    // closed tells fail whether close has already run, so the descriptor is not closed twice; the
    // partly written file is unlinked in every case.
    auto fail = [&](bool closed) {
        error = systemError();
        if (!closed)
            ::close(fd);
        ::unlink(native.constData());
        return false;
    };
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            // A write interrupted by a signal is retried, and a short write advances p and loops
            // until every byte is written.
            if (errno == EINTR)
                continue;
            return fail(false);
        }
        p += n;
        left -= n;
    }
    // fsync runs before close so that the bytes are on the disk before the rename can give them
    // the target's name.
    if (::fsync(fd) != 0)
        return fail(false);
    if (::close(fd) != 0)
        return fail(true);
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

bool replaceFile(const QString& path, const QByteArray& bytes, QString& error) {
    FileOps ops;
    return replaceFile(path, bytes, ops, error);
}

bool replaceFile(const QString& path, const QByteArray& bytes, FileOps& ops, QString& error) {
    const std::optional<QString> target = writeTarget(path, error);
    if (!target)
        return false;
    const QString temp = tempNameBeside(*target, "new");
    if (!ops.writeNew(temp, bytes, error))
        return false;
    keepPermissions(*target, temp);
    // When the rename fails, the temporary file is removed and the target keeps its old contents.
    if (!ops.rename(temp, *target, error)) {
        ops.remove(temp);
        return false;
    }
    // Syncing the directory makes the rename itself reach the disk.
    ops.syncDirectory(QFileInfo(*target).absolutePath());
    return true;
}

} // namespace corvix
