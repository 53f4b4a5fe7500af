#include "data/DelimitedReader.h"

#include "base/RegularFile.h"
#include "data/TextEncoding.h"
#include "data/Texts.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace corvix {

namespace {

std::string utf8Of(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

constexpr qsizetype kBlockSize = qsizetype(1) << 20;

} // namespace

QString ImportSettings::delimiter1() const {
    switch (Delimiter) {
    case dcSpace:
    case dcTabOrSpace:
        return QStringLiteral(" ");
    case dcComma:
    case dcCommaOrSpace:
        return QStringLiteral(",");
    case dcOther:
        return Other.left(5);
    case dcTab:
    default:
        return QStringLiteral("\t");
    }
}

QString ImportSettings::delimiter2() const {
    switch (Delimiter) {
    case dcTabOrSpace:
        return QStringLiteral("\t");
    case dcCommaOrSpace:
        return QStringLiteral(" ");
    case dcOther:
        return Other.left(5);
    default:
        return QString();
    }
}

int ImportSettings::from() const {
    return ColumnMode == 2 ? First : RangeFrom;
}
int ImportSettings::to() const {
    return ColumnMode == 2 ? Second : RangeTo;
}

void ImportSettings::storeInto(TPlotData& set) const {
    set.Delimiter1 = delimiter1();
    set.Delimiter2 = delimiter2();
    set.Rows = Rows;
    set.From = from();
    set.To = to();
    set.ColumnMode = ColumnMode;
}

FieldSplitter::FieldSplitter(std::string delimiter1, std::string delimiter2, bool consecutiveAsOne)
    : d1_(std::move(delimiter1)), d2_(std::move(delimiter2)), consecutive_(consecutiveAsOne) {}

QStringList SplitLine(const QString& line, const QString& delimiter1, bool consecutiveAsOne,
                      const QString& delimiter2) {
    FieldSplitter splitter(utf8Of(delimiter1), utf8Of(delimiter2), consecutiveAsOne);
    const QByteArray utf8 = line.toUtf8();
    QStringList fields;
    splitter.split(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                   [&](std::string_view f) {
                       fields.append(QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size())));
                   });
    return fields;
}

DelimitedReader::DelimitedReader(const ImportSettings& settings,
                                 const SeriesTemplateList& templates, QList<TPlotData>* newSets,
                                 TPlotData* target, QString fileName)
    : settings_(settings), templates_(templates), newSets_(newSets), target_(target),
      fileName_(std::move(fileName)),
      splitter_(utf8Of(settings.delimiter1()), utf8Of(settings.delimiter2()), settings.Consecutive),
      tableDelimiter_(utf8Of(settings.PlotDataDelimiter)), keepFrom_(settings.from()),
      keepTo_(settings.to()), mode_(settings.ColumnMode), skipRows_(std::max(0, settings.Rows)) {
    settings_.Other = settings_.Other.left(5);
    if (target_) {
        for (TDataArray& c : target_->Columns)
            c.clearCells();
    }
}

DelimitedReader::~DelimitedReader() {
    finish();
}

bool DelimitedReader::keep(int field) const {
    switch (mode_) {
    case 1:
        return field >= keepFrom_ && field <= keepTo_;
    case 2:
        return field == keepFrom_ || field == keepTo_;
    default:
        return true;
    }
}

void DelimitedReader::startTable() {
    if (target_) {
        set_ = target_;
    } else {
        current_ = TPlotData();
        current_.Name = texts::plotDataName(newSets_->size() + 1);
        set_ = &current_;
    }
    set_->FileName = fileName_;
    settings_.storeInto(*set_);
    // Every table of a target goes on after the one before: its builders stay open from
    // table to table, so that a table costs its own rows and never a copy of those before.
    if (!buildersOpen_) {
        builders_.reserve(static_cast<size_t>(set_->Columns.size()));
        for (const TDataArray& c : std::as_const(set_->Columns))
            builders_.emplace_back(c, &numbers_);
        setRows_ = set_->rowCount();
        buildersOpen_ = true;
    }
    lineInTable_ = 0;
    inTable_ = true;
    ++dataSets_;
}

void DelimitedReader::closeBuilders() {
    if (!buildersOpen_)
        return;
    for (size_t k = 0; k < builders_.size(); ++k) {
        builders_[k].finishInto(set_->Columns[static_cast<qsizetype>(k)]);
        cellsWrittenBefore_ += builders_[k].cellsWritten();
    }
    builders_.clear();
    buildersOpen_ = false;
}

qsizetype DelimitedReader::cellsWritten() const {
    qsizetype n = cellsWrittenBefore_;
    for (const ColumnBuilder& b : builders_)
        n += b.cellsWritten();
    return n;
}

void DelimitedReader::endTable() {
    if (!inTable_)
        return;
    inTable_ = false;
    if (target_)
        return; // the next table goes on in the same builders
    closeBuilders();
    newSets_->append(std::move(current_));
    current_ = TPlotData();
    set_ = nullptr;
}

void DelimitedReader::dataLine(std::string_view utf8) {
    if (!inTable_)
        startTable();
    if (++lineInTable_ <= skipRows_)
        return;
    size_t kept = 0;
    int field = 0;
    splitter_.split(utf8, [&](std::string_view f) {
        ++field;
        if (!keep(field))
            return;
        if (kept == builders_.size()) {
            // A new column: default style for its position, empty above this row.
            set_->Columns.append(defaultColumn(static_cast<int>(set_->Columns.size()), templates_));
            builders_.emplace_back(&numbers_);
            builders_.back().appendEmpty(setRows_);
        }
        builders_[kept].append(f);
        ++kept;
    });
    for (size_t k = kept; k < builders_.size(); ++k)
        builders_[k].appendEmpty();
    ++setRows_;
    ++rowsTotal_;
}

void DelimitedReader::line(std::string_view bytes, bool ascii) {
    std::string_view utf8 = bytes;
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!ascii && !isAscii(view) && !view.isValidUtf8()) {
        converted_.clear();
        appendUtf8From1252(view, converted_);
        utf8 = converted_;
    }
    if (utf8 == tableDelimiter_) {
        endTable();
        return;
    }
    dataLine(utf8);
}

void DelimitedReader::feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (atStart_) {
        // A UTF-8 byte-order mark, possibly split across blocks.
        static constexpr char kBom[] = "\xEF\xBB\xBF";
        while (p < end && carry_.size() < 3 && *p == kBom[carry_.size()])
            carry_ += *p++;
        if (carry_.size() == 3) {
            carry_.clear();
            atStart_ = false;
        } else if (p == end) {
            return; // still could be a mark
        } else {
            atStart_ = false; // not a mark: the bytes kept are text
        }
    }
    if (afterCR_ && p < end) {
        if (*p == '\n')
            ++p;
        afterCR_ = false;
    }
    // Most blocks are plain ASCII: then no line needs a look at its encoding.
    const bool asciiBlock = isAscii(QByteArrayView(p, end - p));
    const char* nextLF = nullptr;
    const char* nextCR = nullptr;
    bool lfKnown = false;
    bool crKnown = false;
    while (p < end) {
        if (!lfKnown || (nextLF && nextLF < p)) {
            nextLF = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            lfKnown = true;
        }
        if (!crKnown || (nextCR && nextCR < p)) {
            nextCR = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
            crKnown = true;
        }
        const char* eol = nextLF;
        if (nextCR && (!eol || nextCR < eol))
            eol = nextCR;
        if (!eol) {
            carry_.append(p, static_cast<size_t>(end - p));
            return;
        }
        if (carry_.empty()) {
            line(std::string_view(p, static_cast<size_t>(eol - p)), asciiBlock);
        } else {
            carry_.append(p, static_cast<size_t>(eol - p));
            line(carry_, false);
            carry_.clear();
        }
        p = eol + 1;
        if (*eol == '\r') {
            if (p == end)
                afterCR_ = true;
            else if (*p == '\n')
                ++p;
        }
    }
}

void DelimitedReader::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (!carry_.empty()) {
        line(carry_, false);
        carry_.clear();
    }
    endTable();
    closeBuilders();
    set_ = nullptr;
}

namespace {

Outcome<ImportSummary> importFile(const QString& path, const ImportSettings& settings,
                                  QList<TPlotData>* plotDatas, TPlotData* target,
                                  const SeriesTemplateList& templates) {
    const QFileInfo info(path);
    if (!info.exists())
        return makeError(texts::fileNotFound(path));
    if (info.isDir())
        return makeError(texts::fileIsFolder(path));
    if (const auto kind = notRegularFileKind(path))
        return makeError(texts::notRegularFile(path, *kind));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(texts::cannotOpenFile(path, file.errorString()));

    DelimitedReader reader(settings, templates, plotDatas, target, path);
    std::unique_ptr<char[]> block(new char[static_cast<size_t>(kBlockSize)]);
    for (;;) {
        const qint64 got = file.read(block.get(), kBlockSize);
        if (got < 0) {
            reader.finish(); // what was read stays
            return makeError(texts::cannotReadFile(path, file.errorString()));
        }
        if (got == 0)
            break;
        reader.feed(QByteArrayView(block.get(), static_cast<qsizetype>(got)));
    }
    reader.finish();
    return ImportSummary{reader.dataSets(), reader.rows()};
}

} // namespace

Outcome<ImportSummary> ImportFile(const QString& path, const ImportSettings& settings,
                                  QList<TPlotData>& plotDatas,
                                  const SeriesTemplateList& templates) {
    return importFile(path, settings, &plotDatas, nullptr, templates);
}

Outcome<ImportSummary> ImportFileInto(const QString& path, const ImportSettings& settings,
                                      TPlotData& target, const SeriesTemplateList& templates) {
    return importFile(path, settings, nullptr, &target, templates);
}

ImportSummary ImportText(const QString& text, const ImportSettings& settings,
                         QList<TPlotData>& plotDatas, const SeriesTemplateList& templates) {
    DelimitedReader reader(settings, templates, &plotDatas, nullptr, QString());
    const QByteArray utf8 = text.toUtf8();
    reader.feed(utf8);
    reader.finish();
    return ImportSummary{reader.dataSets(), reader.rows()};
}

} // namespace corvix
