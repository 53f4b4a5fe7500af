#pragma once
// The two values kept between runs (the file history and the default series template file)
// in the platform's settings store, under the organisation "Marrick", application "CORVIX".
#include "ports/Ports.h"
#include <QSettings>

namespace corvix {

class QSettingsStore : public SettingsStore {
  public:
    static constexpr int kHistorySize = 4;

    QSettingsStore();
    // The store of a given settings file (tests, portable set-ups).
    explicit QSettingsStore(const QString& iniFile);

    // "File1" .. "File4", most recent first; empty and missing values are skipped.
    QStringList fileHistory() const override;
    // Writes only as many "File" values as there are entries (at most four) and removes
    // the others.
    void setFileHistory(const QStringList& files) override;
    QString defaultSeriesTemplateFile() const override;
    void setDefaultSeriesTemplateFile(const QString& path) override;

    QSettings& settings() { return settings_; }

  private:
    mutable QSettings settings_;
};

} // namespace corvix
