#pragma once
// Every message and fixed text of the file and settings layer, in one place.
#include <QString>

namespace corvix::texts {

inline QString defaultTemplateUnreadable(const QString& fileName, const QString& reason) {
    return QStringLiteral("Default template file: ") + fileName +
           QStringLiteral(" could not be read. ") + reason +
           QStringLiteral(" The series templates were left as they were.");
}

// The save stands; only the copy of the previous version is missing.
inline QString backupNotKept(const QString& path, const QString& backup, const QString& reason) {
    return QStringLiteral("%1 was saved, but its previous version could not be kept as %2: %3.")
        .arg(path, backup, reason);
}

// Sizes in messages are in whole megabytes (MB of 2^20 bytes), rounded up.
inline QString megabytes(qint64 bytes) {
    return QString::number((bytes + (qint64(1) << 20) - 1) >> 20) + QStringLiteral(" MB");
}

inline QString documentTooLarge(const QString& path, qint64 size, qint64 most) {
    return QStringLiteral("\"%1\" is %2: a document of more than %3 is not read.")
        .arg(path, megabytes(size), megabytes(most));
}

inline QString documentReadPastLimit(qint64 most) {
    return QStringLiteral("the file goes on past %1, more than a document may have")
        .arg(megabytes(most));
}

inline QString documentOutOfMemory(const QString& where) {
    return QStringLiteral("There is not enough memory to read %1. Nothing was changed.").arg(where);
}

} // namespace corvix::texts
