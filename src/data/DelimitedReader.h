#pragma once
// Delimited text as plot data: the line splitter, the column selection, tables separated by
// a plot data delimiter line, and the import of a file (streamed in blocks of bytes) or of
// clipboard text into new data sets or into a given one.
#include "base/Outcome.h"
#include "data/ColumnBuilder.h"
#include "data/TPlotData.h"
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvix {

// Items of the import dialog's "Column Delimiting Character" group.
enum DelimiterChoice : int {
    dcSpace = 0,
    dcTab = 1,
    dcTabOrSpace = 2,
    dcComma = 3,
    dcCommaOrSpace = 4,
    dcOther = 5,
};

// The fields of the import dialog (TImportForm), named after its controls. The dialog keeps
// one of these for the whole run.
struct ImportSettings {
    int Delimiter = dcTab;    // DRadioGroup
    QString Other;            // OtherEdit, at most 5 characters
    int Rows = 0;             // RowsSpinEdit: lines ignored at the start of each table
    int ColumnMode = 0;       // 0 AllRadioButton, 1 RangeRadioButton, 2 TwoRadioButton
    int RangeFrom = 1;        // CFromSpinEdit
    int RangeTo = 1;          // CToSpinEdit
    int First = 1;            // FirstSpinEdit
    int Second = 1;           // SecondSpinEdit
    bool Consecutive = false; // ConsecCheckBox
    QString PlotDataDelimiter = QStringLiteral("END_OF_TABLE"); // PlotDataDelimiterEdit

    // What OK stores in the receiving data set.
    QString delimiter1() const;
    QString delimiter2() const;
    int from() const; // column numbers count from 1
    int to() const;
    // Delimiter1, Delimiter2, Rows, From, To, ColumnMode of the set.
    void storeInto(TPlotData& set) const;

    friend bool operator==(const ImportSettings&, const ImportSettings&) = default;
};

// Splits a line of UTF-8 text into fields. A field beginning with a double quote (where no
// delimiter matches) is a quoted field: delimiters inside it are text and a doubled quote is
// one quote; text after its closing quote, up to the next delimiter, is kept as it stands.
class FieldSplitter {
  public:
    FieldSplitter(std::string delimiter1, std::string delimiter2, bool consecutiveAsOne);

    template <typename OnField> void split(std::string_view line, OnField&& onField);

  private:
    std::string d1_;
    std::string d2_;
    bool consecutive_;
    std::string scratch_;

    static bool matches(std::string_view line, size_t p, const std::string& d) {
        if (d.size() == 1)
            return line[p] == d[0];
        return !d.empty() && line.size() - p >= d.size() &&
               std::memcmp(line.data() + p, d.data(), d.size()) == 0;
    }
    // The length of the delimiter that stands at p (the first delimiter is tried first).
    size_t matchAt(std::string_view line, size_t p) const {
        if (matches(line, p, d1_))
            return d1_.size();
        if (matches(line, p, d2_))
            return d2_.size();
        return 0;
    }
    static size_t findFrom(std::string_view line, const std::string& d, size_t& cache,
                           size_t from) {
        if (d.empty())
            return std::string_view::npos;
        if (cache == kUnknown || (cache != std::string_view::npos && cache < from)) {
            if (d.size() == 1) {
                // Fields are short: a plain scan beats a library call per field.
                const char c = d[0];
                size_t q = from;
                while (q < line.size() && line[q] != c)
                    ++q;
                cache = q < line.size() ? q : std::string_view::npos;
            } else {
                cache = line.find(d, from);
            }
        }
        return cache;
    }
    static constexpr size_t kUnknown = std::string_view::npos - 1;
};

template <typename OnField> void FieldSplitter::split(std::string_view line, OnField&& onField) {
    const size_t n = line.size();
    size_t p = 0;
    if (d2_.empty() && d1_.size() == 1 && !consecutive_) {
        // One single-character delimiter: the common case, in one pass. A field that
        // begins with a quote hands the rest of the line to the general loop below.
        const char d = d1_[0];
        size_t start = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i == start && line[i] == '"' && d != '"')
                break;
            if (line[i] == d) {
                onField(line.substr(start, i - start));
                start = i + 1;
            }
        }
        if (start >= n)
            return;
        if (line[start] != '"' || d == '"') {
            onField(line.substr(start));
            return;
        }
        p = start;
    }
    size_t next1 = kUnknown;
    size_t next2 = kUnknown;
    auto fieldEnd = [&](size_t from) {
        const size_t a = findFrom(line, d1_, next1, from);
        const size_t b = findFrom(line, d2_, next2, from);
        const size_t e = a < b ? a : b;
        return e == std::string_view::npos ? n : e;
    };
    auto skipDelimiters = [&] {
        while (p < n) {
            const size_t m = matchAt(line, p);
            if (m == 0)
                break;
            p += m;
        }
    };
    if (consecutive_ && p == 0)
        skipDelimiters();
    while (p < n) {
        size_t end;
        if (line[p] == '"' && matchAt(line, p) == 0) {
            scratch_.clear();
            size_t q = p + 1;
            while (q < n) {
                const void* hit = std::memchr(line.data() + q, '"', n - q);
                const size_t quote =
                    hit ? static_cast<size_t>(static_cast<const char*>(hit) - line.data()) : n;
                scratch_.append(line.data() + q, quote - q);
                q = quote;
                if (q >= n)
                    break;
                if (q + 1 < n && line[q + 1] == '"') {
                    scratch_ += '"';
                    q += 2;
                    continue;
                }
                ++q; // the closing quote
                break;
            }
            end = q >= n ? n : fieldEnd(q);
            if (end > q)
                scratch_.append(line.data() + q, end - q);
            onField(std::string_view(scratch_));
        } else {
            end = fieldEnd(p);
            onField(line.substr(p, end - p));
        }
        p = end;
        if (consecutive_) {
            skipDelimiters();
        } else if (p < n) {
            p += matchAt(line, p);
        }
    }
}

// SplitLine of the Part, over Qt strings: the fields of `line`.
QStringList SplitLine(const QString& line, const QString& delimiter1, bool consecutiveAsOne,
                      const QString& delimiter2);

// The most bytes of delimited text imported at once (a data file, clipboard text): a
// gibibyte already makes up to half a billion rows, and several times its size in memory.
inline constexpr qint64 kMostImportBytes = qint64(1) << 30;

// Streams delimited text into data sets. Without a target every table becomes a new data
// set, appended to `newSets` when it ends (named after the count of sets then); with a
// target, every table goes into it after its cells are emptied.
//
// Text is UTF-8 (each line that is not valid UTF-8 is read as Windows-1252), or UTF-16 when
// it begins with a byte-order mark. The reader refuses what it cannot take whole: text with
// NUL bytes (not text at all), more than kMostImportBytes, a line of more than kMostColumns
// columns, or lines that would fill up far more empty cells than the text holds. A refused
// import changes nothing: the new sets it made are removed and the target is as it was.
class DelimitedReader {
  public:
    DelimitedReader(const ImportSettings& settings, const SeriesTemplateList& templates,
                    QList<TPlotData>* newSets, TPlotData* target, QString fileName);
    DelimitedReader(const DelimitedReader&) = delete;
    DelimitedReader& operator=(const DelimitedReader&) = delete;
    ~DelimitedReader();

    void feed(QByteArrayView bytes);
    // Ends the last line and the current table. Also to be called after a read error, so
    // that what was read stays.
    void finish();
    // Undoes the import and says why; everything fed afterwards is ignored. Also for an
    // allocation that failed while feeding (the reader is still whole then).
    void refuse(Error why);
    const std::optional<Error>& refusal() const { return refusal_; }
    // A tighter limit than kMostImportBytes on the bytes fed.
    void setMostBytes(qint64 most) { mostBytes_ = std::min(most, kMostImportBytes); }

    int dataSets() const { return dataSets_; }
    qsizetype rows() const { return rowsTotal_; }
    // Cells written into columns so far, copies of cells already there included: the work
    // of the import, which grows with the file and never with the number of tables.
    qsizetype cellsWritten() const;
    // Bytes the open columns hold in reserve for the cells still to come.
    qsizetype reservedBytes() const;

    // How a message names what is read.
    QString source() const;

  private:
    enum class Encoding { Undecided, Plain, Utf8Bom, Utf16 };

    ImportSettings settings_;
    SeriesTemplateList templates_;
    QList<TPlotData>* newSets_;
    TPlotData* target_;
    QString fileName_;
    FieldSplitter splitter_;
    std::string tableDelimiter_;
    int keepFrom_;
    int keepTo_;
    int mode_;
    int skipRows_;
    // What a refusal puts back.
    qsizetype setsBefore_ = 0;
    TPlotData targetBefore_;

    std::string carry_;     // the unfinished line
    std::string converted_; // a Windows-1252 line as UTF-8
    std::string head_;      // the first bytes, while a byte-order mark may still come
    Encoding encoding_ = Encoding::Undecided;
    std::optional<QStringDecoder> utf16_;
    QByteArray decoded_;   // a block of UTF-16 as UTF-8
    QChar pendingHalf_;    // the first half of a surrogate pair that a block ended in
    bool afterCR_ = false; // an LF right after a CR ends nothing
    bool finished_ = false;
    std::optional<Error> refusal_;
    qint64 bytesFed_ = 0;
    qint64 textBefore_ = 0;      // text (as UTF-8) of the blocks before the current one
    qint64 textThroughLine_ = 0; // text up to the end of the line being read
    qint64 mostBytes_ = kMostImportBytes;
    qsizetype cellsMade_ = 0; // every cell of the open columns, empty ones filled up included

    bool inTable_ = false;
    bool buildersOpen_ = false;
    TPlotData current_;
    TPlotData* set_ = nullptr;
    std::vector<ColumnBuilder> builders_;
    qsizetype setRows_ = 0;
    qsizetype lineInTable_ = 0;
    int dataSets_ = 0;
    qsizetype rowsTotal_ = 0;
    qsizetype cellsWrittenBefore_ = 0; // by the builders already closed
    // Declared after the builders, so that it is destroyed first and waits for its work.
    NumberParseQueue numbers_;

    void decide(Encoding e);
    void releaseBuffers();
    void feedDecoded(QByteArrayView bytes);
    void feedText(QByteArrayView bytes);
    void line(std::string_view bytes, bool ascii);
    void dataLine(std::string_view utf8);
    void startTable();
    void endTable();
    void closeBuilders(); // the built cells into the set's columns
    bool keep(int field) const;
    bool withinCellBudget(qsizetype more) const;
};

struct ImportSummary {
    int dataSets = 0;
    qsizetype rows = 0;
    // Set when the text was refused (nothing was imported): why.
    std::optional<Error> refusal;
};

// A text file as new data sets appended to `plotDatas`. A file error stops the import;
// the sets read before it stay in `plotDatas`. A file the reader refuses (see above), one
// larger than kMostImportBytes, or one that needs more memory than there is changes nothing.
Outcome<ImportSummary> ImportFile(const QString& path, const ImportSettings& settings,
                                  QList<TPlotData>& plotDatas, const SeriesTemplateList& templates);
// A text file into a given data set (the batch command): its cells are emptied first and
// every table of the file goes into it. A refused file leaves the set as it was.
Outcome<ImportSummary> ImportFileInto(const QString& path, const ImportSettings& settings,
                                      TPlotData& target, const SeriesTemplateList& templates);
// Clipboard text as new data sets; refused text adds none and says why in the summary.
ImportSummary ImportText(const QString& text, const ImportSettings& settings,
                         QList<TPlotData>& plotDatas, const SeriesTemplateList& templates);

} // namespace corvix
