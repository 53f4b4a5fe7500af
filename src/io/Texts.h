#pragma once
// Every message and fixed text of the file and settings layer, in one place.
#include <QString>

namespace corvix::texts {

inline QString defaultTemplateUnreadable(const QString& fileName, const QString& reason) {
    return QStringLiteral("Default template file: ") + fileName +
           QStringLiteral(" could not be read. ") + reason +
           QStringLiteral(" The series templates were left as they were.");
}

} // namespace corvix::texts
