#include "data/DelimitedReader.h"

#include "base/RegularFile.h"
#include "data/TextEncoding.h"
#include "data/Texts.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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
    if (newSets_)
        setsBefore_ = newSets_->size();
    if (target_) {
        targetBefore_ = *target_; // shares the cells: a copy costs a few pointers
        for (TDataArray& c : target_->Columns)
            c.clearCells();
    }
}

DelimitedReader::~DelimitedReader() {
    finish();
}

QString DelimitedReader::source() const {
    return texts::importSource(fileName_);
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

void DelimitedReader::refuse(Error why) {
    if (refusal_)
        return;
    // Let go of everything read first: the refusal may come from memory running out.
    for (;;) {
        try {
            numbers_.waitAll();
            break;
        } catch (const std::bad_alloc&) {
        }
    }
    builders_.clear();
    builders_.shrink_to_fit();
    buildersOpen_ = false;
    inTable_ = false;
    set_ = nullptr;
    current_ = TPlotData();
    // The line buffers may be what is being split right now: feed lets go of them.
    if (target_)
        *target_ = targetBefore_;
    else if (newSets_ && newSets_->size() > setsBefore_)
        newSets_->remove(setsBefore_, newSets_->size() - setsBefore_);
    targetBefore_ = TPlotData();
    dataSets_ = 0;
    rowsTotal_ = 0;
    finished_ = true;
    refusal_ = std::move(why);
}

bool DelimitedReader::withinCellBudget(qsizetype more) const {
    // A row fills every column up, so a very wide line followed by many short ones would
    // make cells without bytes to show for them. A rectangular table has fewer cells than
    // bytes; ragged ones and empty lines may have some more; beyond this the text describes
    // far more than it holds.
    // The text counted is that up to the end of the line being read, so that the answer
    // does not depend on how the text came in blocks.
    const qsizetype budget = 16 * static_cast<qsizetype>(textThroughLine_) + (qsizetype(1) << 20);
    return cellsMade_ + more <= budget;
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
        cellsMade_ = 0;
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

qsizetype DelimitedReader::reservedBytes() const {
    qsizetype n = 0;
    for (const ColumnBuilder& b : builders_)
        n += b.reservedBytes();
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
        if (refusal_ || !keep(field))
            return;
        if (kept == builders_.size()) {
            // A new column: default style for its position, empty above this row.
            if (set_->Columns.size() >= kMostColumns) {
                refuse(makeError(texts::importTooManyColumns(source(), kMostColumns)));
                return;
            }
            if (!withinCellBudget(setRows_ + 1)) {
                refuse(makeError(texts::importTooManyCells(source())));
                return;
            }
            set_->Columns.append(defaultColumn(static_cast<int>(set_->Columns.size()), templates_));
            builders_.emplace_back(&numbers_);
            builders_.back().appendEmpty(setRows_);
            cellsMade_ += setRows_;
        }
        builders_[kept].append(f);
        ++cellsMade_;
        ++kept;
    });
    if (refusal_)
        return;
    const qsizetype fill = static_cast<qsizetype>(builders_.size() - kept);
    if (!withinCellBudget(fill)) {
        refuse(makeError(texts::importTooManyCells(source())));
        return;
    }
    for (size_t k = kept; k < builders_.size(); ++k)
        builders_[k].appendEmpty();
    cellsMade_ += fill;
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

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

void DelimitedReader::feed(QByteArrayView bytes) {
    if (refusal_ || finished_ || bytes.isEmpty())
        return;
    bytesFed_ += bytes.size();
    if (bytesFed_ > mostBytes_) {
        refuse(makeError(texts::importTooLarge(source(), mostBytes_)));
        releaseBuffers();
        return;
    }
    if (encoding_ != Encoding::Undecided) {
        feedDecoded(bytes);
        if (refusal_)
            releaseBuffers();
        return;
    }
    // A byte-order mark, possibly split across blocks: UTF-8's three bytes, or UTF-16's two
    // in either order.
    static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    static constexpr std::string_view kUtf16Le = "\xFF\xFE";
    static constexpr std::string_view kUtf16Be = "\xFE\xFF";
    const qsizetype take =
        std::min<qsizetype>(3 - static_cast<qsizetype>(head_.size()), bytes.size());
    head_.append(bytes.data(), static_cast<size_t>(take));
    const std::string_view head = head_;
    if (startsWith(head, kUtf8Bom)) {
        decide(Encoding::Utf8Bom);
    } else if (startsWith(head, kUtf16Le) || startsWith(head, kUtf16Be)) {
        utf16_.emplace(startsWith(head, kUtf16Le) ? QStringDecoder::Utf16LE
                                                  : QStringDecoder::Utf16BE);
        decide(Encoding::Utf16);
    } else if (head.size() < 3 && (startsWith(kUtf8Bom, head) || startsWith(kUtf16Le, head) ||
                                   startsWith(kUtf16Be, head))) {
        return; // still could be a mark; every byte is in head_
    } else {
        decide(Encoding::Plain);
    }
    feedDecoded(bytes.sliced(take));
    if (refusal_)
        releaseBuffers();
}

void DelimitedReader::releaseBuffers() {
    carry_ = std::string();
    converted_ = std::string();
    head_ = std::string();
    decoded_ = QByteArray();
}

void DelimitedReader::decide(Encoding e) {
    encoding_ = e;
    std::string head;
    head.swap(head_);
    if (e == Encoding::Utf8Bom)
        head.erase(0, 3);
    // The UTF-16 decoder takes its mark itself.
    feedDecoded(QByteArrayView(head.data(), static_cast<qsizetype>(head.size())));
}

void DelimitedReader::feedDecoded(QByteArrayView bytes) {
    if (refusal_ || bytes.isEmpty())
        return;
    if (utf16_) {
        // The decoder hands on the first half of a pair at once: it waits here for the
        // second, which the next block brings.
        QString text = pendingHalf_.isNull() ? QString() : QString(pendingHalf_);
        text += QString((*utf16_)(bytes));
        pendingHalf_ = QChar();
        if (!text.isEmpty() && text.back().isHighSurrogate()) {
            pendingHalf_ = text.back();
            text.chop(1);
        }
        decoded_ = text.toUtf8();
        bytes = decoded_;
    }
    // A NUL is no character of any text: the bytes are something else (or UTF-16 without
    // its mark), and taken as text would only make cells of garbage.
    if (std::memchr(bytes.data(), 0, static_cast<size_t>(bytes.size()))) {
        refuse(makeError(texts::importNotText(source())));
        return;
    }
    feedText(bytes);
}

void DelimitedReader::feedText(QByteArrayView bytes) {
    const qint64 before = textBefore_;
    textBefore_ += bytes.size();
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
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
    while (p < end && !refusal_) {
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
        textThroughLine_ = before + (eol + 1 - bytes.data());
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
    if (encoding_ == Encoding::Undecided && !head_.empty())
        decide(Encoding::Plain); // fewer bytes than a mark: they are text
    if (!pendingHalf_.isNull()) {
        // Half a pair at the very end: it stands for a character that is not there.
        pendingHalf_ = QChar();
        feedText(QByteArrayView("\xEF\xBF\xBD"));
    }
    textThroughLine_ = textBefore_;
    if (!refusal_ && !carry_.empty()) {
        line(carry_, false);
        carry_.clear();
    }
    if (refusal_) {
        releaseBuffers();
        return;
    }
    finished_ = true;
    endTable();
    closeBuilders();
    set_ = nullptr;
}

namespace {

// Reads the file into the reader in blocks. An allocation that fails on the way refuses the
// import as a whole, so that it ends with a message and not with the program.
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
    if (info.size() > kMostImportBytes)
        return makeError(texts::importTooLarge(texts::importSource(path), kMostImportBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(texts::cannotOpenFile(path, file.errorString()));

    DelimitedReader reader(settings, templates, plotDatas, target, path);
    try {
        std::unique_ptr<char[]> block(new char[static_cast<size_t>(kBlockSize)]);
        for (;;) {
            const qint64 got = file.read(block.get(), kBlockSize);
            if (got < 0) {
                reader.finish(); // what was read stays
                if (reader.refusal())
                    return *reader.refusal();
                return makeError(texts::cannotReadFile(path, file.errorString()));
            }
            if (got == 0)
                break;
            reader.feed(QByteArrayView(block.get(), static_cast<qsizetype>(got)));
            if (reader.refusal())
                return *reader.refusal(); // a file that grows while read stops here too
        }
        reader.finish();
    } catch (const std::bad_alloc&) {
        reader.refuse(makeError(texts::importOutOfMemory(texts::importSource(path))));
    }
    if (reader.refusal())
        return *reader.refusal();
    return ImportSummary{reader.dataSets(), reader.rows(), std::nullopt};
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
    try {
        const QByteArray utf8 = text.toUtf8();
        reader.feed(utf8);
        reader.finish();
    } catch (const std::bad_alloc&) {
        reader.refuse(makeError(texts::importOutOfMemory(reader.source())));
    }
    return ImportSummary{reader.dataSets(), reader.rows(), reader.refusal()};
}

} // namespace corvix
