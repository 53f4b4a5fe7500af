/*
 * Saves and loads template files. Saving writes the X index, the column count and one style record
 * per column. Loading reads the whole file into memory with readFileBytes, then parses it with
 * RecordReader. LoadTemplate restyles a copy of the columns and stores it only after every record
 * has read. LoadDefaultTemplate builds a list of entries instead. Both loaders run inside guarded,
 * so running out of memory becomes an ordinary error.
 */
#include "data/SeriesTemplate.h"

#include "base/FileWrite.h"
#include "base/RegularFile.h"
#include "data/RecordText.h"
#include "data/Texts.h"
#include <QFile>
#include <QFileInfo>

namespace corvix {

namespace {

// Stored files are small; they are read whole, up to kMostTemplateBytes (a file that grows
// past it while read is refused too).
Outcome<QByteArray> readFileBytes(const QString& path) {
    // The checks run in this order so that each kind of bad path gets its own message before any
    // attempt to open it.
    const QFileInfo info(path);
    if (!info.exists())
        return makeError(texts::fileNotFound(path));
    if (info.isDir())
        return makeError(texts::fileIsFolder(path));
    if (const auto kind = notRegularFileKind(path))
        return makeError(texts::notRegularFile(path, *kind));
    if (info.size() > kMostTemplateBytes)
        return makeError(texts::templateTooLarge(path, kMostTemplateBytes));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return makeError(texts::cannotOpenFile(path, f.errorString()));
    QByteArray bytes;
    // The reservation uses the size seen before opening; the loop still checks the size as the
    // file grows.
    bytes.reserve(qsizetype(info.size()));
    char block[1 << 16];
    for (;;) {
        const qint64 got = f.read(block, sizeof block);
        if (got < 0)
            return makeError(texts::cannotReadFile(path, f.errorString()));
        if (got == 0)
            return bytes;
        bytes.append(block, qsizetype(got));
        // The check runs after every block, so reading stops no more than one 64 KiB block past
        // the limit.
        if (bytes.size() > kMostTemplateBytes)
            return makeError(texts::templateTooLarge(path, kMostTemplateBytes));
    }
}

// A read that runs out of memory is refused as a whole, like a bad file.
template <typename Read> auto guarded(const QString& path, Read&& read) -> decltype(read()) {
    try {
        // Only std::bad_alloc is turned into an error; any other exception passes through.
        return read();
    } catch (const std::bad_alloc&) {
        return makeError(texts::templateOutOfMemory(path));
    }
}

} // namespace

QByteArray templateBytes(const TPlotData& data) {
    RecordWriter w;
    w.writeI(data.XColumn);
    w.writeI(data.Columns.size());
    for (const TDataArray& c : data.Columns)
        writeStyleRecord(w, c);
    return w.bytes();
}

Outcome<void> SaveTemplate(const TPlotData& data, const QString& path) {
    QString why;
    if (!replaceFile(path, templateBytes(data), why))
        return makeError(texts::cannotWriteFile(path, why));
    return {};
}

Outcome<void> loadTemplateBytes(TPlotData& data, QByteArrayView bytes, const QString& where) {
    RecordReader r = RecordReader::fromBytes(bytes, where);
    const int xColumn = r.readI();
    const int records = r.readI();
    // A copy, so a failed read leaves `data` untouched. Records are read into the existing
    // columns, so fields that older versions lack keep their current values.
    QList<TDataArray> columns = data.Columns;
    // A negative count gives 0, and records beyond the existing columns are never read. For
    // example, 5 records over 3 columns reads 3 and ignores the rest of the file.
    const qsizetype styled = std::min<qsizetype>(std::max(records, 0), columns.size());
    for (qsizetype i = 0; i < styled && r.ok(); ++i)
        readStyleRecord(r, columns[i]);
    if (!r.ok())
        return r.error();
    data.Columns = columns;
    // An index outside the columns falls back to 0.
    data.XColumn = xColumn >= 0 && xColumn < data.Columns.size() ? xColumn : 0;
    // Guards the case of a data set with no columns, where 0 is still out of range.
    if (data.XColumn < data.Columns.size())
        data.Columns[data.XColumn].Role = roleNone;
    return {};
}

Outcome<void> LoadTemplate(TPlotData& data, const QString& path) {
    return guarded(path, [&]() -> Outcome<void> {
        const auto bytes = readFileBytes(path);
        if (!bytes)
            return bytes.error();
        return loadTemplateBytes(data, bytes.value(), QFileInfo(path).fileName());
    });
}

Outcome<SeriesTemplateList> defaultTemplateFromBytes(QByteArrayView bytes, const QString& where) {
    RecordReader r = RecordReader::fromBytes(bytes, where);
    // The X index is not parsed, so any text on that line is accepted.
    r.skipLine(); // the X column index
    const int records = r.readI();
    SeriesTemplateList entries;
    // A negative count reads nothing. Each entry starts from a default TDataArray, so fields
    // missing from older versions keep their defaults.
    for (int i = 0; i < records && r.ok(); ++i) {
        TDataArray entry;
        readStyleRecord(r, entry);
        entry.Role = roleNone;
        entries.append(entry);
    }
    if (!r.ok())
        return r.error();
    return entries;
}

Outcome<SeriesTemplateList> LoadDefaultTemplate(const QString& path) {
    // Checked first so that a missing file gives the default-template message instead of
    // readFileBytes's generic one.
    if (!QFileInfo(path).isFile())
        return makeError(texts::defaultTemplateNotFound(path));
    return guarded(path, [&]() -> Outcome<SeriesTemplateList> {
        const auto bytes = readFileBytes(path);
        if (!bytes)
            return bytes.error();
        return defaultTemplateFromBytes(bytes.value(), QFileInfo(path).fileName());
    });
}

} // namespace corvix
