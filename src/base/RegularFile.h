#pragma once

#include <QFile>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace corvix {

// What a path names when it is not a regular file ("a folder", "a named pipe", "a device",
// "a socket"). A named pipe nobody writes to blocks whoever opens it, and a device may never
// end, so every reader asks this before it opens a file. Links are followed. Nothing for a
// regular file or a path that does not exist (the reader's own open reports that).
inline std::optional<QString> notRegularFileKind(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    return QStringLiteral("a special file");
}

} // namespace corvix
