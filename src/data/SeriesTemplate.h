#pragma once
// Series template files (".stm"): the X column index, the number of columns and the style
// record of every column. A template restyles a data set; the default template gives new
// columns their style by position.
#include "base/Outcome.h"
#include "data/TPlotData.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace corvix {

// The most bytes of a template file: the styles of kMostColumns columns take about 5 MB, and
// every line of a file becomes a string while it is read.
inline constexpr qint64 kMostTemplateBytes = qint64(16) << 20;

QByteArray templateBytes(const TPlotData& data);
// Written to a temporary file that replaces `path` only once complete.
Outcome<void> SaveTemplate(const TPlotData& data, const QString& path);

// Restyles the columns of `data` that the template has records for (cells and plots stay);
// XColumn becomes the template's when the set has such a column, else 0. A file that does
// not read in full leaves `data` as it was, and so does a file larger than
// kMostTemplateBytes (refused before it is read) or one that needs more memory than there is.
Outcome<void> loadTemplateBytes(TPlotData& data, QByteArrayView bytes, const QString& where);
Outcome<void> LoadTemplate(TPlotData& data, const QString& path);

// The default template: one entry per record, each with role None. A missing file gives
// the warning text of the default template.
Outcome<SeriesTemplateList> defaultTemplateFromBytes(QByteArrayView bytes, const QString& where);
Outcome<SeriesTemplateList> LoadDefaultTemplate(const QString& path);

} // namespace corvix
