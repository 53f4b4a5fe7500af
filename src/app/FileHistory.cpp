/*
 * Keeps the File menu's recent-document list newest first and capped at kFileHistorySize entries,
 * and shortens long paths into menu captions.
 */
#include "app/FileHistory.h"

namespace corvix {

void SetFileHistoryStrings(QStringList& history, const QString& fileName) {
    history.removeAll(fileName);
    history.prepend(fileName);
    while (history.size() > kFileHistorySize)
        history.removeLast();
}

QString ShortFileHistoryString(const QString& path) {
    if (path.size() < 41)
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype back = path.lastIndexOf(QLatin1Char('\\'));
    const qsizetype cut = std::max(slash, back);
    const QChar sep = back > slash ? QLatin1Char('\\') : QLatin1Char('/');
    const QString name = QString(sep) + path.mid(cut + 1);
    // Example: a 60-character path ending in "\report.dat" gives a name of 11 characters, so k =
    // 26: the path's first 26 characters, "..." and "\report.dat", 40 in all.
    const qsizetype k = 37 - name.size();
    return path.left(k < 4 ? 3 : k) + QStringLiteral("...") + name;
}

} // namespace corvix
