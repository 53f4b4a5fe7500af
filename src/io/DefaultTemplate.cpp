/*
 * Loads the series template file that the settings name into the list of column styles, reports
 * problems through the prompter, and returns which of four cases it met.
 */
#include "io/DefaultTemplate.h"

#include "data/SeriesTemplate.h"
#include "data/Texts.h"
#include "io/Texts.h"
#include <QFileInfo>

namespace corvix {

DefaultTemplateLoad loadDefaultTemplate(SettingsStore& settings, Prompter& prompter,
                                        SeriesTemplateList& templates) {
    const QString name = settings.defaultSeriesTemplateFile();
    if (name.isEmpty())
        return DefaultTemplateLoad::NoName;
    // Only an existing regular file counts, so a folder is handled as missing; the name is cleared
    // so that later loads return NoName.
    if (!QFileInfo(name).isFile()) {
        prompter.warning(texts::defaultTemplateNotFound(name));
        settings.setDefaultSeriesTemplateFile(QString());
        templates.clear();
        return DefaultTemplateLoad::Missing;
    }
    Outcome<SeriesTemplateList> loaded = LoadDefaultTemplate(name);
    // On a failed read the templates and the setting are left unchanged.
    if (!loaded.ok()) {
        prompter.error(texts::defaultTemplateUnreadable(name, loaded.error().text));
        return DefaultTemplateLoad::Unreadable;
    }
    // The list is replaced as a whole, and only after a full read.
    templates = std::move(loaded).value();
    return DefaultTemplateLoad::Loaded;
}

} // namespace corvix
