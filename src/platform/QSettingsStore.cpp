/*
 * Keeps the file history and the default series template path in QSettings: either the platform's
 * native user-scope store or a given INI file. History entries live under numbered keys. Each
 * setter syncs at once, so the values reach the store before the program ends.
 */
#include "platform/QSettingsStore.h"

namespace corvix {

namespace {

const QString kDefaultTemplateKey = QStringLiteral("DefaultSeriesTemplateFile");

// A zero-based index becomes a one-based key: 0 gives "File1".
QString historyKey(int i) {
    return QStringLiteral("File") + QString::number(i + 1);
}

} // namespace

QSettingsStore::QSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Marrick"),
                QStringLiteral("CORVIX")) {}

QSettingsStore::QSettingsStore(const QString& iniFile) : settings_(iniFile, QSettings::IniFormat) {}

QStringList QSettingsStore::fileHistory() const {
    QStringList files;
    for (int i = 0; i < kHistorySize; ++i) {
        const QString f = settings_.value(historyKey(i)).toString();
        // Empty entries are dropped, so a gap between keys moves later files forward.
        if (!f.isEmpty())
            files.append(f);
    }
    return files;
}

void QSettingsStore::setFileHistory(const QStringList& files) {
    for (int i = 0; i < kHistorySize; ++i) {
        if (i < files.size())
            settings_.setValue(historyKey(i), files.at(i));
        else
            settings_.remove(historyKey(i));
    }
    // A store that cannot be written leaves the history unsaved, silently.
    settings_.sync();
}

QString QSettingsStore::defaultSeriesTemplateFile() const {
    return settings_.value(kDefaultTemplateKey).toString();
}

void QSettingsStore::setDefaultSeriesTemplateFile(const QString& path) {
    settings_.setValue(kDefaultTemplateKey, path);
    settings_.sync();
}

} // namespace corvix
