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
    return QStringLiteral("%1 was saved, but its previous version could not be kept as %2: %3")
        .arg(path, backup, reason);
}

} // namespace corvix::texts
