#include "io/DocumentFile.h"

#include "base/NumberText.h"
#include "base/Rounding.h"
#include "data/ColumnBuilder.h"
#include "data/CurveFit.h"
#include "data/RecordText.h"
#include "data/TextEncoding.h"
#include "data/Texts.h"
#include "io/PictureLoader.h"
#include "model/Texts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvix {

QString newerVersionMessage() {
    return QStringLiteral(
        "This file is for a newer version of CORVIX please contact the Marrick Unit.");
}

namespace {

// The directory part of a stored path, which may use "\" or "/".
QString storedDirectory(const QString& stored) {
    const qsizetype cut = std::max(stored.lastIndexOf(u'\\'), stored.lastIndexOf(u'/'));
    return cut < 0 ? QString() : stored.left(cut);
}

} // namespace

QString missingImageMessage(const QString& storedPath, const QString& documentDir) {
    return QStringLiteral("Cannot find image file: ") + storedPath + QStringLiteral(".\r") +
           QStringLiteral("Replace in \"") + storedDirectory(storedPath) +
           QStringLiteral("\" or \"") + QDir::toNativeSeparators(documentDir) +
           QStringLiteral("\" and re-load .VTM file.");
}

namespace {

constexpr int kMaxCount = 100000000; // any count beyond this is a damaged file

// Option letters of a plot's mapping and their bits in the stored integer.
constexpr struct {
    char letter;
    int bit;
} kOptionBits[] = {{'S', 1},    {'L', 2},    {'P', 4},    {'O', 8},   {'I', 16},
                   {'F', 32},   {'W', 64},   {'B', 128},  {'D', 256}, {'R', 512},
                   {'V', 1024}, {'G', 2048}, {'H', 4096}, {'M', 8192}};

long long colourNumber(TColor c) {
    return static_cast<std::int32_t>(c);
}

// ---------------------------------------------------------------- reading

// Where the next line end (CR or LF) is in [p, limit), or limit.
const char* findLineEnd(const char* p, const char* limit) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (limit - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hits != 0)
            return p + __builtin_ctz(static_cast<unsigned>(hits));
        p += 16;
    }
#endif
    while (p < limit && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// Set bits of a mask (without a library call where the processor has no instruction).
inline int bitCount64(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
}

// Past the line end at `at` (CR LF, LF or CR) within [at, limit).
const char* pastLineEnd(const char* at, const char* limit) {
    if (at >= limit)
        return limit;
    if (*at == '\r' && at + 1 < limit && at[1] == '\n')
        return at + 2;
    return at + 1;
}

// The lines of a stored file held whole in memory. Lines end with CR LF, LF or CR; a line
// end at the very end opens no further line. The encoding is settled when the first byte
// above 127 turns up (a file of ASCII alone reads the same either way): valid UTF-8 is
// UTF-8, anything else Windows-1252, judged on the whole file.
class LineSource {
  public:
    LineSource(const char* data, qsizetype size) : data_(data), size_(size) {
        // A UTF-8 byte-order mark is dropped from a UTF-8 file.
        if (QByteArrayView(data, size).startsWith("\xEF\xBB\xBF")) {
            decide(0);
            if (utf8_)
                pos_ = 3;
        }
    }

    bool utf8() const { return utf8_; }
    bool atEnd() const { return pos_ >= size_; }
    qsizetype position() const { return pos_; }
    // Back to a line start handed out before.
    void rewind(qsizetype pos) { pos_ = pos; }

    // The next line's bytes, undecoded; false at the end of the file.
    bool next(QByteArrayView& line) {
        if (pos_ >= size_)
            return false;
        const char* begin = data_ + pos_;
        const char* limit = data_ + size_;
        const char* end = findLineEnd(begin, limit);
        line = QByteArrayView(begin, end - begin);
        const qsizetype after = pastLineEnd(end, limit) - data_;
        if (!decided_ && after > checked_) {
            if (!isAscii(line))
                decide(checked_);
            checked_ = after;
        }
        pos_ = after;
        return true;
    }

    // Takes up to `m` lines at once: their bytes are [begin, end), the count is returned (less
    // than m at the end of the file). `ascii` tells whether those bytes are all below 128.
    qsizetype skipLines(qsizetype m, const char*& begin, const char*& end, bool& ascii) {
        const char* p = data_ + pos_;
        const char* const limit = data_ + size_;
        const char* lastEnd = p; // past the last line end counted
        begin = p;
        qsizetype k = 0;
        unsigned high = 0;
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        while (k < m && limit - p >= 64) {
            __m128i v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            auto bits = [&v](__m128i c) {
                std::uint64_t out = 0;
                for (int i = 0; i < 4; ++i)
                    out |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v[i], c))))
                           << (16 * i);
                return out;
            };
            const std::uint64_t lfs = bits(lf);
            const std::uint64_t crs = bits(cr);
            high |= unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]))));
            // Each line end is marked at its last byte: every LF, and every CR that no LF
            // follows (the byte after the last one is looked at in place).
            const std::uint64_t nextLf = limit - p > 64 && p[64] == '\n' ? 1 : 0;
            std::uint64_t ends = lfs | (crs & ~((lfs >> 1) | (nextLf << 63)));
            if (ends == 0) {
                p += 64;
                continue;
            }
            const int count = bitCount64(ends);
            if (k + count >= m) {
                for (qsizetype drop = m - k - 1; drop > 0; --drop)
                    ends &= ends - 1;
                p += __builtin_ctzll(ends) + 1;
                lastEnd = p;
                k = m;
                break;
            }
            k += count;
            lastEnd = p + (63 - __builtin_clzll(ends)) + 1;
            p += 64;
        }
#endif
        while (k < m && p < limit) {
            const auto c = static_cast<unsigned char>(*p++);
            if (c == '\n' || c == '\r') {
                if (c == '\r' && p < limit && *p == '\n')
                    ++p;
                ++k;
                lastEnd = p;
            } else {
                high |= c & 0x80u;
            }
        }
        // The last line of a file may have no line end.
        if (k < m && lastEnd < limit) {
            ++k;
            lastEnd = limit;
        }
        end = lastEnd;
        ascii = high == 0;
        if (!decided_ && !ascii)
            decide(checked_);
        pos_ = end - data_;
        checked_ = std::max(checked_, pos_);
        return k;
    }

  private:
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;     // start of the next line
    qsizetype checked_ = 0; // bytes before this are ASCII while the encoding is open
    bool decided_ = false;
    bool utf8_ = false;

    // Everything before `from` is ASCII: the file is UTF-8 when the rest is.
    void decide(qsizetype from) {
        utf8_ = QByteArrayView(data_ + from, size_ - from).isValidUtf8();
        decided_ = true;
    }
};

// A column's cells: their lines are [begin, end) of the file.
struct CellBlock {
    const char* begin = nullptr;
    const char* end = nullptr;
    qsizetype lines = 0;
    bool ascii = true; // no byte above 127
    bool utf8 = false; // the file's encoding
    TDataArray* column = nullptr;
};

// Cuts the block's lines and hands them to the column builder, which parses the numbers (a
// long column has the numbers of its full chunks parsed by other threads meanwhile).
void buildCells(const CellBlock& b) {
    std::optional<NumberParseQueue> queue;
    if (b.lines > CellChunk::kCapacity)
        queue.emplace();
    ColumnBuilder cells(queue ? &*queue : nullptr);
    std::string text;
    const char* p = b.begin;
    while (p < b.end) {
        const char* e = findLineEnd(p, b.end);
        const QByteArrayView line(p, e - p);
        if (b.ascii || b.utf8 || isAscii(line)) {
            cells.append(std::string_view(p, size_t(e - p)));
        } else {
            text.clear();
            appendUtf8From1252(line, text);
            cells.append(std::string_view(text));
        }
        p = pastLineEnd(e, b.end);
    }
    cells.finishInto(*b.column);
}

// The columns of a data set while their cells are built; they join the set when all are.
struct PendingColumns {
    std::deque<TDataArray> columns; // stays in place while cells are built into it
    int building = 0;               // blocks handed over and not yet built (under the lock)
};

// Builds the cell blocks of a document: big ones on other threads while the reader reads on
// (the next data set, too), small ones at once. wait() returns when the blocks of one set are
// built, finish() when all are; both build blocks on the calling thread meanwhile.
class CellBuilds {
  public:
    CellBuilds() = default;
    CellBuilds(const CellBuilds&) = delete;
    CellBuilds& operator=(const CellBuilds&) = delete;
    ~CellBuilds() { finish(); }

    void add(const CellBlock& b, PendingColumns& owner) {
        if (b.end - b.begin < kParallelBytes || !startHelpers()) {
            buildCells(b);
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++owner.building;
            queue_.push_back(Job{b, &owner});
        }
        wake_.notify_one();
    }

    void wait(PendingColumns& owner) {
        std::unique_lock<std::mutex> lock(mutex_);
        while (owner.building > 0) {
            if (queue_.empty())
                done_.wait(lock);
            else
                runOne(lock);
        }
    }

    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_ = true;
        wake_.notify_all();
        while (!queue_.empty())
            runOne(lock);
        lock.unlock();
        for (std::thread& t : helpers_)
            t.join();
        helpers_.clear();
    }

  private:
    // Below this a block costs less than handing it over.
    static constexpr qsizetype kParallelBytes = qsizetype(1) << 16;

    struct Job {
        CellBlock block;
        PendingColumns* owner;
    };

    std::mutex mutex_;
    std::condition_variable wake_; // a job was queued, or no more will be
    std::condition_variable done_; // a job was built
    std::deque<Job> queue_;
    std::vector<std::thread> helpers_;
    bool started_ = false;
    bool closed_ = false;

    bool startHelpers() {
        if (!started_) {
            started_ = true;
            const unsigned threads = std::thread::hardware_concurrency();
            const unsigned helpers = std::min(threads > 1 ? threads - 1 : 0u, 7u);
            try {
                for (unsigned i = 0; i < helpers; ++i)
                    helpers_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                // No more threads to be had: those started (if any) do the work.
            }
        }
        return !helpers_.empty();
    }

    // Takes the oldest job and builds it without the lock.
    void runOne(std::unique_lock<std::mutex>& lock) {
        const Job job = queue_.front();
        queue_.pop_front();
        lock.unlock();
        buildCells(job.block);
        lock.lock();
        --job.owner->building;
        done_.notify_all();
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || closed_; });
            if (queue_.empty())
                return;
            runOne(lock);
        }
    }
};

// Reads the fields of a document in order, in the file's version. The first failure is
// kept: later reads return defaults and ok() stays false, so records are read straight
// through and checked in their loops.
class DocReader {
  public:
    DocReader(LineSource& src, QString where) : src_(src), where_(std::move(where)) {}

    CellBuilds& builds() { return builds_; }

    int version() const { return version_; }
    void setVersion(int v) { version_ = v; }
    int v() const { return version_; }
    bool ok() const { return !error_.has_value(); }
    const std::optional<Error>& error() const { return error_; }
    int lineNumber() const { return line_; }

    QString readS() {
        QByteArrayView line;
        if (!take(line))
            return QString();
        return decode(line);
    }
    QString readS5() { return readS().left(5); }
    bool readB() {
        QByteArrayView line;
        return take(line) && line == QByteArrayView("TRUE");
    }

    // I and I10: leading blanks and blank lines skipped, the rest of the line ignored.
    int readI(int min = INT_MIN, int max = INT_MAX) {
        const QByteArray token = numberToken();
        if (!ok())
            return 0;
        const auto v = parseFileInteger(std::string_view(token.constData(), size_t(token.size())));
        if (!v)
            return failNumber(), 0;
        if (*v < min || *v > max) {
            fail(texts::valueOutOfRange(where_, line_));
            return 0;
        }
        return *v;
    }

    // R, F10.3, F15.7: any decimal or scientific form, finite.
    double readR() {
        const QByteArray token = numberToken();
        if (!ok())
            return 0.0;
        const auto v = parseCellNumber(std::string_view(token.constData(), size_t(token.size())));
        if (!v || !std::isfinite(*v))
            return failNumber(), 0.0;
        return *v;
    }

    TPen readPen() { return readPenRecord(*this); }
    TFont readFont() { return readFontRecord(*this); }

    // The column style record, shared with series templates: read through the record
    // reader over the lines it can take at most (blank lines before numbers included).
    void readStyle(TDataArray& c) {
        if (!ok())
            return;
        QStringList window;
        QList<qsizetype> starts;
        QList<int> lineOf;
        int numbers = 0;
        // Enough lines for the longest record; blank lines do not count.
        while (numbers < kStyleLines) {
            const qsizetype start = src_.position();
            QByteArrayView line;
            if (!take(line, false))
                break;
            starts.append(start);
            window.append(decode(line));
            lineOf.append(line_);
            if (!window.last().trimmed().isEmpty())
                ++numbers;
        }
        RecordReader r(window, where_, version_);
        readStyleRecord(r, c);
        if (!r.ok()) {
            const int k = r.error().line;
            const int at = k > 0 && k <= lineOf.size() ? lineOf[k - 1] : line_;
            if (r.atEnd() && r.error().text == texts::readBeyondEnd(where_))
                fail(texts::readBeyondEnd(where_));
            else if (r.error().text.startsWith(QStringLiteral("Value out of range")))
                fail(texts::valueOutOfRange(where_, at), at);
            else
                fail(texts::invalidNumber(where_, at), at);
            return;
        }
        // The window went past the record: its unread lines are read again from here.
        const qsizetype used = r.lineNumber();
        if (used < starts.size()) {
            src_.rewind(starts[used]);
            line_ -= int(starts.size() - used);
        }
    }

    // M lines of cells, their bytes straight into the column: the lines are found here, and
    // the cells are built from the file's bytes, perhaps on another thread (the column is one
    // of owner's).
    void readCells(TDataArray& c, int m, PendingColumns& owner) {
        if (!ok() || m <= 0)
            return;
        CellBlock b;
        b.lines = src_.skipLines(m, b.begin, b.end, b.ascii);
        b.utf8 = src_.utf8();
        b.column = &c;
        line_ += int(b.lines);
        if (b.lines < m)
            fail(texts::readBeyondEnd(where_));
        builds_.add(b, owner);
    }

    // A line of `count` numbers written in fields of `width` characters. The fields are
    // usually apart by their leading blanks; a number wider than its field runs into its
    // neighbour, so signs that follow a digit also start a number, and a line of exactly
    // count × width characters is cut into fields when nothing else works.
    QList<double> numbers(int count, int width, bool integers) {
        QList<double> out;
        if (!ok())
            return QList<double>(count, 0.0);
        QString line;
        do {
            line = readS();
        } while (ok() && line.trimmed().isEmpty() && !atEnd());
        if (!ok())
            return QList<double>(count, 0.0);
        const QStringList tokens = splitNumbers(line);
        if (!parseAll(tokens, count, integers, out) && line.size() == qsizetype(count) * width) {
            QStringList fields;
            for (int i = 0; i < count; ++i)
                fields.append(line.mid(qsizetype(i) * width, width).trimmed());
            parseAll(fields, count, integers, out);
        }
        if (out.size() != count) {
            failNumber();
            return QList<double>(count, 0.0);
        }
        return out;
    }

    static int integer(double v) { return static_cast<int>(v); }

  private:
    static constexpr int kStyleLines = 40; // the longest column style record

    LineSource& src_;
    QString where_;
    int version_ = kFileVersion;
    int line_ = 0; // lines consumed so far
    std::optional<Error> error_;
    CellBuilds builds_;

    bool atEnd() const { return src_.atEnd(); }

    void fail(QString text, int line = -1) {
        if (!error_)
            error_ = makeError(std::move(text), 0, line < 0 ? line_ : line);
    }
    void failNumber() { fail(texts::invalidNumber(where_, line_)); }

    QString decode(QByteArrayView line) const {
        return src_.utf8() ? QString::fromUtf8(line) : decodeWindows1252(line);
    }

    // The next line; at the end of the file a failure when `required`.
    bool take(QByteArrayView& line, bool required = true) {
        if (error_)
            return false;
        if (!src_.next(line)) {
            if (required)
                fail(texts::readBeyondEnd(where_));
            return false;
        }
        ++line_;
        return true;
    }

    QByteArray numberToken() {
        QByteArrayView line;
        do {
            if (!take(line))
                return QByteArray();
        } while (line.trimmed().isEmpty());
        qsizetype b = 0;
        while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
            ++b;
        qsizetype e = b;
        while (e < line.size() && line[e] != ' ' && line[e] != '\t')
            ++e;
        return line.sliced(b, e - b).toByteArray();
    }

    static QStringList splitNumbers(const QString& line) {
        QStringList tokens;
        QString cur;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == u' ' || c == u'\t') {
                if (!cur.isEmpty())
                    tokens.append(cur);
                cur.clear();
                continue;
            }
            if ((c == u'-' || c == u'+') && !cur.isEmpty()) {
                const QChar prev = cur.back();
                if (prev.isDigit() || prev == u'.') {
                    tokens.append(cur);
                    cur.clear();
                }
            }
            cur += c;
        }
        if (!cur.isEmpty())
            tokens.append(cur);
        return tokens;
    }

    static bool parseAll(const QStringList& tokens, int count, bool integers, QList<double>& out) {
        out.clear();
        if (tokens.size() != count)
            return false;
        for (const QString& t : tokens) {
            const QByteArray latin = t.toLatin1();
            const std::string_view text(latin.constData(), size_t(latin.size()));
            if (integers) {
                const auto v = parseFileInteger(text);
                if (!v)
                    return out.clear(), false;
                out.append(*v);
            } else {
                const auto v = parseCellNumber(text);
                if (!v || !std::isfinite(*v))
                    return out.clear(), false;
                out.append(*v);
            }
        }
        return true;
    }
};

void readTextBox(DocReader& d, TTextBox& t) {
    DocReader& r = d;
    t.XOrig = r.readR();
    t.YOrig = r.readR();
    t.Drawn.left = r.readI();
    t.Drawn.top = r.readI();
    t.Drawn.right = r.readI();
    t.Drawn.bottom = r.readI();
    t.Angle = r.readI();
    const int n = r.readI(0, kMaxCount);
    QStringList lines;
    for (int i = 0; i < n && r.ok(); ++i)
        lines.append(r.readS());
    t.Text = lines.join(QStringLiteral("\r\n"));
    t.DefaultFont = r.readB();
    t.Transparent = r.readB();
    t.Border = r.readB();
    t.Font = r.readFont();
    t.Plot = r.readI();
    t.TitleKind = static_cast<std::uint8_t>(r.readI(0, 2));
    if (d.v() > 3)
        t.Colour = static_cast<TColor>(r.readI());
    if (d.v() > 14)
        t.BorderFrame = r.readR();
}

void readShape(DocReader& d, TGShape& s) {
    DocReader& r = d;
    s.Type = static_cast<std::uint8_t>(r.readI(stLine, stEllipse));
    s.XOrig = r.readR();
    s.YOrig = r.readR();
    s.Width = r.readR();
    s.Height = r.readR();
    s.Plot = r.readI();
    s.Brush.Color = static_cast<TColor>(r.readI());
    s.Brush.Style = r.readI(bsSolid, bsClear);
    s.Pen = r.readPen();
}

void readDrawProps(DocReader& d, TDrawProps& p) {
    DocReader& r = d;
    p.AngleA = r.readR();
    p.AngleB = r.readR();
    p.XScale = r.readR();
    p.YScale = r.readR();
    p.XOffset = r.readR();
    p.YOffset = r.readR();
    p.Tag1 = r.readI();
    p.Tag2 = r.readI();
    p.Margin = r.readR();
    const int bits = r.readI();
    p.Options.clear();
    for (const auto& o : kOptionBits)
        p.setOption(o.letter, (bits & o.bit) != 0);
    p.Rotation[0] = r.readR();
    p.Rotation[1] = r.readR();
    p.Rotation[3] = r.readR();
    p.Rotation[4] = r.readR();
}

void readPlotData(DocReader& d, TPlotData& set, int pageOffset, PendingColumns& pending);
void joinColumns(DocReader& d, TPlotData& set, PendingColumns& pending);

// Reads a plot record; data sets that files before version 3 keep inside their plots are
// appended to `sets` and shown in this plot.
void readPlot(DocReader& d, TPlotBox& p, QList<TPlotData>& sets, TPlotRef self,
              QList<Error>& warnings) {
    DocReader& r = d;
    const int v = d.v();
    p.Type = static_cast<std::uint8_t>(r.readI(plotCartesian, plotPolar));
    p.Name = r.readS();
    readDrawProps(d, p.DrawProps);
    p.XMin = r.readR();
    p.XMax = r.readR();
    p.YMin = r.readR();
    p.YMax = r.readR();
    p.XInc = r.readR();
    p.YInc = r.readR();
    p.XDiv = r.readI();
    p.YDiv = r.readI();
    p.XCross = r.readR();
    p.YCross = r.readR();
    p.TickSize = r.readR();
    p.Width = r.readR();
    p.Height = r.readR();
    p.XLabels = r.readI();
    p.YLabels = r.readI();
    readTextBox(d, p.XTitle);
    readTextBox(d, p.YTitle);
    p.PlotBorder = r.readB();
    p.AutoPosX = r.readB();
    p.AutoPosY = r.readB();
    p.PosLegend = r.readB();
    if (v > 5)
        p.SizeLegend = r.readB();
    p.AutoXAxis = r.readB();
    p.AutoYAxis = r.readB();
    p.AutoXInc = r.readB();
    p.AutoYInc = r.readB();
    p.AutoXCross = r.readB();
    p.AutoYCross = r.readB();
    p.ShowXAxis = r.readB();
    p.ShowYAxis = r.readB();
    p.ShowXLabels = r.readB();
    p.ShowYLabels = r.readB();
    if (v > 3) {
        p.ShowXGrid = r.readB();
        p.ShowYGrid = r.readB();
        p.ShowXHalf = r.readB();
        p.ShowYHalf = r.readB();
        p.XMinorGrid = r.readB();
        p.YMinorGrid = r.readB();
    } else {
        p.ShowXGrid = p.ShowYGrid = r.readB();
        p.ShowXHalf = p.ShowYHalf = r.readB();
        p.XMinorGrid = p.YMinorGrid = r.readB();
    }
    p.ShowLegend = r.readB();
    p.ShowGridTics = r.readB();
    p.Border = r.readB();
    if (v > 1) {
        p.ShowAxisTics = r.readB();
        p.LegendFont = r.readFont();
        p.DefaultFont = r.readB();
        p.Rows = r.readI();
        p.LegendPos = r.readI();
    }
    p.SizeBy = r.readB();
    p.ClipX = r.readB();
    p.ClipY = v > 12 ? r.readB() : p.ClipX;
    p.LegendX = r.readR();
    p.LegendY = r.readR();
    if (v > 5) {
        p.LegendWidth = r.readR();
        p.LegendHeight = r.readR();
    }
    p.XOff = r.readR();
    p.YOff = r.readR();
    if (v > 6)
        p.Visible = r.readB();
    if (v < 3) {
        const int n = r.readI(0, kMaxCount);
        for (int i = 0; i < n && d.ok(); ++i) {
            sets.append(TPlotData());
            TPlotData& set = sets.last();
            PendingColumns pending;
            readPlotData(d, set, 0, pending);
            joinColumns(d, set, pending);
            // These files name no plots for their series: the plot that held the set
            // showed it, so its series keep showing there.
            for (qsizetype c = 0; c < set.Columns.size(); ++c)
                if (set.Columns[c].Role == roleSeries && c != set.XColumn)
                    set.Columns[c].Plots.append(self);
            const QString fitErrors = ComputeFits(set);
            if (!fitErrors.isEmpty())
                warnings.append(makeError(fitErrors));
        }
    }
}

void readColumn(DocReader& d, TDataArray& c, int pageOffset, PendingColumns& pending) {
    DocReader& r = d;
    const int v = d.v();
    r.readStyle(c);
    if (v > 6) {
        const int k = r.readI(0, kMaxCount);
        for (int i = 0; i < k && d.ok(); ++i) {
            const QList<double> ref = d.numbers(2, 10, true);
            if (d.ok())
                c.Plots.append(TPlotRef(d.integer(ref[0]) + pageOffset, d.integer(ref[1])));
        }
    } else if (v > 2) {
        const int plot = r.readI();
        // A negative number stood for "in no plot".
        if (r.ok() && plot >= 0)
            c.Plots.append(TPlotRef(pageOffset, plot));
    }
    const int m = r.readI(0, kMaxCount);
    d.readCells(c, m, pending);
}

// Reads a data set record. Its columns are read into `pending`, where their cells may still be
// built after the return: joinColumns() puts them into the set.
void readPlotData(DocReader& d, TPlotData& set, int pageOffset, PendingColumns& pending) {
    DocReader& r = d;
    set.Name = r.readS();
    set.FileName = r.readS();
    set.Delimiter1 = r.readS5();
    set.Delimiter2 = r.readS5();
    const QList<double> line = d.numbers(4, 10, true);
    set.Rows = d.integer(line[0]);
    set.From = d.integer(line[1]);
    set.To = d.integer(line[2]);
    set.ColumnMode = d.integer(line[3]);
    set.XColumn = r.readI();
    if (d.v() > 3)
        set.Visible = r.readB();
    const int n = r.readI(0, kMaxCount);
    for (int i = 0; i < n && d.ok(); ++i) {
        pending.columns.emplace_back();
        readColumn(d, pending.columns.back(), pageOffset, pending);
    }
}

void joinColumns(DocReader& d, TPlotData& set, PendingColumns& pending) {
    d.builds().wait(pending);
    for (TDataArray& c : pending.columns)
        set.Columns.append(std::move(c));
    pending.columns.clear();
    if (set.XColumn >= 0 && set.XColumn < set.Columns.size())
        set.Columns[set.XColumn].Role = roleNone;
}

void readImage(DocReader& d, TPlotImage& img, const QString& documentDir, QList<Error>& warnings) {
    DocReader& r = d;
    const QString stored = r.readS();
    if (!r.ok())
        return;
    const auto found = resolvePicturePath(stored, documentDir);
    LoadedPicture pic;
    if (found) {
        img.FileName = *found;
        auto loaded = loadPicture(*found);
        if (loaded.ok()) {
            pic = std::move(loaded).value();
        } else {
            warnings.append(loaded.error());
            pic = placeholderFor(*found);
        }
    } else {
        const QString name = pictureFileNamePart(stored);
        img.FileName = documentDir.isEmpty() ? name : QDir(documentDir).filePath(name);
        warnings.append(
            makeError(missingImageMessage(stored, documentDir), kMissingImageHelpTopic));
        pic = placeholderFor(img.FileName);
    }
    img.Picture = pic.picture;
    img.Kind = pic.kind;
    const QList<double> at = d.numbers(2, 10, false);
    img.XOrig = at[0];
    img.YOrig = at[1];
    const QList<double> size = d.numbers(2, 10, false);
    img.Width = size[0];
    img.Height = size[1];
    img.Ratio = r.readR();
    img.Border = r.readB();
    img.AR = r.readB();
}

void readPage(DocReader& d, TPlotPage& page, int pageIndex, QList<TPlotData>& sets,
              const QString& documentDir, QList<Error>& warnings) {
    DocReader& r = d;
    const int v = d.v();
    if (v > 6)
        page.Name = r.readS();
    if (v > 4)
        page.Orientation = static_cast<std::uint8_t>(r.readI(0, 1));
    if (v > 1) {
        // The right edge is stored twice and the lower one not at all.
        const QList<double> e = d.numbers(4, 10, true);
        page.XMin = d.integer(e[0]);
        page.XMax = d.integer(e[2]);
        page.YMax = d.integer(e[3]);
        page.PageExtents = static_cast<std::uint8_t>(r.readI(0, 255));
    }
    if (v > 4) {
        page.L = r.readB();
        page.T = r.readB();
        page.R = r.readB();
        page.B = r.readB();
    }
    const int texts = r.readI(0, kMaxCount);
    for (int i = 0; i < texts && d.ok(); ++i) {
        page.Texts.append(TTextBox());
        readTextBox(d, page.Texts.last());
    }
    const int shapes = r.readI(0, kMaxCount);
    for (int i = 0; i < shapes && d.ok(); ++i) {
        page.Shapes.append(TGShape());
        readShape(d, page.Shapes.last());
    }
    const int plots = r.readI(0, kMaxCount);
    for (int i = 0; i < plots && d.ok(); ++i) {
        page.Plots.append(TPlotBox());
        readPlot(d, page.Plots.last(), sets, TPlotRef(pageIndex, i), warnings);
    }
    const int images = r.readI(0, kMaxCount);
    for (int i = 0; i < images && d.ok(); ++i) {
        page.Images.append(TPlotImage());
        readImage(d, page.Images.last(), documentDir, warnings);
    }
}

// Reads into a fresh document whose page list starts empty and may stay so. `headerRead`
// tells whether every header setting came from the file.
DocumentRead readCore(QByteArrayView bytes, const QString& documentDir, const QString& where,
                      bool* headerRead = nullptr) {
    if (headerRead)
        *headerRead = false;
    DocumentRead out;
    out.doc.content.Pages.clear();
    LineSource src(bytes.data(), bytes.size());
    // The columns of data sets whose cells are being built: they outlive the reader's builders.
    std::deque<PendingColumns> pending;
    DocReader d(src, where);
    DocReader& r = d;
    const int version = r.readI(1, INT_MAX);
    if (!r.ok()) {
        out.error = r.error();
        return out;
    }
    out.fileVersion = version;
    if (version > kFileVersion) {
        out.refusedNewer = true;
        out.error = makeError(newerVersionMessage());
        return out;
    }
    r.setVersion(version);
    DocumentSettings& s = out.doc.settings;
    s.Precision = r.readR();
    s.BorderPen = r.readPen();
    s.AxesPen = r.readPen();
    s.GridPen = r.readPen();
    if (version > 1)
        s.HalfGridPen = r.readPen();
    s.MinorGridPen = r.readPen();
    s.Reserved = r.readI();
    s.DefaultTextFont = r.readFont();
    if (version < 5)
        r.readI(); // read and ignored
    const QList<double> dashes = d.numbers(3, 10, false);
    s.Dash = dashes[0];
    s.Dot = dashes[1];
    s.Space = dashes[2];
    s.SnapPlot = r.readB();
    s.SnapText = r.readB();
    s.SnapShape = r.readB();
    s.SnapPicture = r.readB();
    if (version > 15)
        s.PlotDataOnTop = r.readB();
    if (headerRead)
        *headerRead = d.ok();
    const int pages = version > 6 ? r.readI(1, kMaxCount) : 1;
    QList<TPlotPage>& list = out.doc.content.Pages;
    for (int i = 0; i < pages && d.ok(); ++i) {
        list.append(TPlotPage(version < 7 ? texts::pageName(int(list.size()) + 1) : QString()));
        readPage(d, list.last(), i, out.doc.content.PlotDatas, documentDir, out.warnings);
    }
    if (version > 2 && d.ok()) {
        QList<TPlotData>& sets = out.doc.content.PlotDatas;
        // A set's columns join it (and its fits are computed) once the next set is read, so
        // that its cells are built meanwhile.
        auto finishSet = [&](qsizetype k) {
            joinColumns(d, sets[k], pending[size_t(k)]);
            const QString fitErrors = ComputeFits(sets[k]);
            if (!fitErrors.isEmpty())
                out.warnings.append(makeError(fitErrors));
        };
        const int count = r.readI(0, kMaxCount);
        for (int i = 0; i < count && d.ok(); ++i) {
            sets.append(TPlotData());
            pending.emplace_back();
            readPlotData(d, sets.last(), 0, pending.back());
            if (i > 0)
                finishSet(i - 1);
        }
        if (!sets.isEmpty())
            finishSet(sets.size() - 1);
    }
    d.builds().finish();
    out.error = d.error();
    out.doc.FileVersion = kFileVersion;
    return out;
}

std::optional<Error> openFile(QFile& f) {
    const QString path = f.fileName();
    const QFileInfo info(path);
    if (!info.exists())
        return makeError(texts::fileNotFound(path));
    if (info.isDir())
        return makeError(texts::fileIsFolder(path));
    // Read whole in a few large reads: a buffer of the device's own would only copy.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return makeError(texts::cannotOpenFile(path, f.errorString()));
    return std::nullopt;
}

// A file that does not tell its size (a pipe, a device) is read up to this much.
constexpr qsizetype kMostUnsizedBytes = qsizetype(1) << 30;

// The whole file, read at once: the reader cuts its lines in place. A read that fails part-way
// keeps what came before and says why.
struct FileBytes {
    QByteArray bytes;
    std::optional<QString> failure;
};

FileBytes readWholeFile(QFile& f) {
    FileBytes out;
    QByteArray& b = out.bytes;
    const bool sized = QFileInfo(f.fileName()).isFile();
    const qint64 size = sized ? f.size() : 0;
    // One byte more than the size, so that the end is seen without growing.
    b.resize(size > 0 ? qsizetype(size) + 1 : qsizetype(1) << 16);
    qsizetype got = 0;
    for (;;) {
        if (got == b.size()) {
            if (!sized && got >= kMostUnsizedBytes) {
                out.failure = QStringLiteral("more than %1 bytes").arg(kMostUnsizedBytes);
                break;
            }
            b.resize(got + std::max<qsizetype>(got, qsizetype(1) << 16));
        }
        const qint64 n = f.read(b.data() + got, b.size() - got);
        if (n < 0) {
            out.failure = f.errorString();
            break;
        }
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    b.resize(got);
    return out;
}

DocumentRead readFile(QFile& f, const QString& where, bool* headerRead = nullptr) {
    const FileBytes file = readWholeFile(f);
    DocumentRead read =
        readCore(file.bytes, QFileInfo(f.fileName()).absolutePath(), where, headerRead);
    // What was read stays; the failure to read on is the reason given.
    if (file.failure && !read.refusedNewer)
        read.error = makeError(texts::cannotReadFile(where, *file.failure));
    return read;
}

DocumentRead readBytes(const QByteArray& bytes, const QString& documentDir, const QString& where,
                       bool* headerRead = nullptr) {
    return readCore(bytes, documentDir, where, headerRead);
}

// How messages name a document read from bytes.
QString documentName() {
    return QStringLiteral("document");
}

DocumentRead finishPlainRead(DocumentRead read) {
    // The document always has a page, even after a read that stopped before its first.
    if (read.doc.content.Pages.isEmpty())
        read.doc.content.Pages.append(TPlotPage(texts::firstPageName()));
    return read;
}

// ---------------------------------------------------------------- writing

// A number that is not finite would make the file unreadable (the reader refuses it, as it
// must refuse damaged files); it is stored as 0 so that the rest of the document survives.
double storable(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Bytes above 127 and line ends in a word of eight bytes: nonzero when there is one.
inline std::uint64_t specialBytes(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t cr = w ^ (kOnes * '\r');
    const std::uint64_t lf = w ^ (kOnes * '\n');
    // A zero byte in cr or lf marks a line end (exact as a yes or no, which is all that is
    // asked); the high bit of w a byte above 127.
    return ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHigh) | (w & kHigh);
}

// Copies a cell's n bytes to dst and tells whether they go to the file as they are: none
// above 127 and none ending a line. Cells are short: a few word moves beat a library call.
inline bool copyPlain(char* dst, const char* s, size_t n) {
    std::uint64_t w;
    if (n >= 8) {
        std::uint64_t last;
        std::memcpy(&last, s + n - 8, 8);
        std::uint64_t found = specialBytes(last);
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, s + i, 8);
            found |= specialBytes(w);
            std::memcpy(dst + i, &w, 8);
        }
        std::memcpy(dst + n - 8, &last, 8); // overlaps the word before it
        return found == 0;
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
        return specialBytes(a | std::uint64_t(b) << 32) == 0;
    }
    bool plain = true;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        plain = plain && c < 0x80 && c != '\r' && c != '\n';
        dst[i] = s[i];
    }
    return plain;
}

// Builds the file in one buffer, every line ended by CR LF. Texts go in as UTF-8; a document
// that is ASCII throughout (most are) is done when the last line is written. Otherwise the
// encoding is settled at the end: Windows-1252 when every character fits and those bytes
// cannot be taken for UTF-8 (the reader takes valid UTF-8 as UTF-8), else UTF-8 as written.
class DocWriter {
  public:
    explicit DocWriter(qsizetype expected) {
        buf_.resize(std::max<qsizetype>(expected, 4096));
        at_ = buf_.data();
        end_ = at_ + buf_.size();
    }

    void writeI(long long v) {
        char* p = room(24);
        p = std::to_chars(p, p + 24, v).ptr;
        endLine(p);
    }
    void writeI10(long long v) { writeAscii(formatI10(v)); }
    void writeR(double v) { writeAscii(formatR(storable(v))); }
    void writeF(double v, int width, int decimals) {
        writeAscii(formatFixed(storable(v), width, decimals));
    }
    void writeB(bool v) { writeAscii(v ? std::string_view("TRUE") : std::string_view("FALSE")); }
    void writePen(const TPen& pen) {
        writeI10(pen.Width);
        writeI10(colourNumber(pen.Color));
        writeI(pen.Style);
    }
    void writeFont(const TFont& font) {
        writeS(font.Name);
        writeI10(font.Style);
        writeI10(roundEven(font.Size));
        writeI10(colourNumber(font.Color));
    }

    // A line break inside the text would split the record; it is written as a blank.
    void writeS(QStringView text) {
        const qsizetype n = text.size();
        char* p = room(n);
        const QChar* s = text.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c >= 0x80)
                return writeWide(text);
            p[i] = c == u'\r' || c == u'\n' ? ' ' : static_cast<char>(c);
        }
        endLine(p + n);
    }

    // A cell's UTF-8 text, which the column keeps valid only as long as it is not written.
    void writeCell(std::string_view utf8) {
        const size_t n = utf8.size();
        char* p = room(qsizetype(n));
        if (!copyPlain(p, utf8.data(), n))
            return writeS(QString::fromUtf8(utf8.data(), qsizetype(n)));
        endLine(p + n);
    }

    // Lines already ended by CR LF (a record another writer made).
    void writeLines(const QString& text) {
        if (!isAsciiText(text)) {
            noteWide(text);
            append(text.toUtf8());
            return;
        }
        const qsizetype n = text.size();
        char* p = room(n);
        const QChar* s = text.data();
        for (qsizetype i = 0; i < n; ++i)
            p[i] = static_cast<char>(s[i].unicode());
        at_ = p + n;
    }

    void writeAscii(std::string_view ascii) {
        char* p = room(qsizetype(ascii.size()));
        std::memcpy(p, ascii.data(), ascii.size());
        endLine(p + ascii.size());
    }

    QByteArray finish() {
        buf_.resize(at_ - buf_.constData());
        if (!wide_ || !fits_)
            return std::move(buf_);
        // Every character fits Windows-1252: those bytes, unless they read as UTF-8.
        QByteArray cp;
        cp.reserve(buf_.size());
        QStringDecoder utf8(QStringDecoder::Utf8);
        constexpr qsizetype kPiece = 1 << 20;
        qsizetype from = 0;
        while (from < buf_.size()) {
            // Pieces end after a line end, so that no character is cut.
            qsizetype to = std::min(from + kPiece, buf_.size());
            if (to < buf_.size()) {
                const qsizetype lf = buf_.indexOf('\n', to - 1);
                to = lf < 0 ? buf_.size() : lf + 1;
            }
            const QByteArray piece =
                encodeWindows1252(QString::fromUtf8(buf_.constData() + from, to - from));
            (void)QString(utf8.decode(piece));
            cp += piece;
            from = to;
        }
        return utf8.hasError() ? cp : std::move(buf_);
    }

  private:
    QByteArray buf_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    bool wide_ = false; // a character above 127 was written
    bool fits_ = true;  // every character fits Windows-1252

    static bool isAsciiText(QStringView text) {
        for (QChar c : text)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    }

    // Room for n more bytes and a line end; returns where they go.
    char* room(qsizetype n) {
        if (end_ - at_ < n + 2) {
            const qsizetype used = at_ - buf_.constData();
            buf_.resize(std::max(used + n + 2, buf_.size() * 2));
            at_ = buf_.data() + used;
            end_ = buf_.data() + buf_.size();
        }
        return at_;
    }
    void endLine(char* p) {
        p[0] = '\r';
        p[1] = '\n';
        at_ = p + 2;
    }
    void append(const QByteArray& bytes) {
        char* p = room(bytes.size());
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        at_ = p + bytes.size();
    }
    void noteWide(QStringView text) {
        wide_ = true;
        fits_ = fits_ && fitsWindows1252(text);
    }
    void writeWide(QStringView text) {
        QString t = text.toString();
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
        noteWide(t);
        append(t.toUtf8());
        endLine(room(0));
    }
};

// Fields of a fixed width side by side. While every value fits, the line is exactly the
// fields (the reader cuts it by width); a value too wide for its field would run into its
// neighbour and make the line unreadable, so then a field that would touch the one before
// it is set apart by a space (a minus sign sets itself apart).
std::string fieldsLine(const std::vector<std::string>& fields, int width) {
    bool overflow = false;
    for (const std::string& f : fields)
        overflow = overflow || f.size() > size_t(width);
    std::string s;
    for (const std::string& f : fields) {
        if (overflow && !s.empty() && s.back() != ' ' && !f.empty() && f.front() != ' ' &&
            f.front() != '-')
            s += ' ';
        s += f;
    }
    return s;
}

std::string numbersLine(std::initializer_list<double> values, int width, int decimals) {
    std::vector<std::string> fields;
    for (double v : values)
        fields.push_back(formatFixed(storable(v), width, decimals));
    return fieldsLine(fields, width);
}

std::string integersLine(std::initializer_list<long long> values) {
    std::vector<std::string> fields;
    for (long long v : values)
        fields.push_back(formatI10(v));
    return fieldsLine(fields, 10);
}

// A text's lines, split at CR LF, CR or LF; an empty text is one empty line.
QList<QStringView> textLines(const QString& text) {
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(all.sliced(start, i - start));
            if (c == u'\r' && i + 1 < all.size() && all.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    lines.append(all.sliced(start));
    return lines;
}

void writeTextBox(DocWriter& w, const TTextBox& t) {
    w.writeF(t.XOrig, 10, 3);
    w.writeF(t.YOrig, 10, 3);
    w.writeI10(t.Drawn.left);
    w.writeI10(t.Drawn.top);
    w.writeI10(t.Drawn.right);
    w.writeI10(t.Drawn.bottom);
    w.writeI10(t.Angle);
    const QList<QStringView> lines = textLines(t.Text);
    w.writeI(lines.size());
    for (QStringView l : lines)
        w.writeS(l);
    w.writeB(t.DefaultFont);
    w.writeB(t.Transparent);
    w.writeB(t.Border);
    w.writeFont(t.Font);
    w.writeI(t.Plot);
    w.writeI(t.TitleKind);
    w.writeI(colourNumber(t.Colour));
    w.writeF(t.BorderFrame, 10, 3);
}

void writeShape(DocWriter& w, const TGShape& s) {
    w.writeI(s.Type);
    w.writeF(s.XOrig, 10, 3);
    w.writeF(s.YOrig, 10, 3);
    w.writeF(s.Width, 10, 3);
    w.writeF(s.Height, 10, 3);
    w.writeI(s.Plot);
    w.writeI(colourNumber(s.Brush.Color));
    w.writeI(s.Brush.Style);
    w.writePen(s.Pen);
}

void writeDrawProps(DocWriter& w, const TDrawProps& p) {
    w.writeF(p.AngleA, 15, 7);
    w.writeF(p.AngleB, 15, 7);
    w.writeF(static_cast<double>(p.XScale), 15, 7);
    w.writeF(static_cast<double>(p.YScale), 15, 7);
    w.writeF(static_cast<double>(p.XOffset), 15, 7);
    w.writeF(static_cast<double>(p.YOffset), 15, 7);
    w.writeI10(p.Tag1);
    w.writeI10(p.Tag2);
    w.writeF(p.Margin, 15, 7);
    int bits = 0;
    for (const auto& o : kOptionBits)
        if (p.hasOption(o.letter))
            bits |= o.bit;
    w.writeI10(bits);
    w.writeF(p.Rotation[0], 15, 7);
    w.writeF(p.Rotation[1], 15, 7);
    w.writeF(p.Rotation[3], 15, 7);
    w.writeF(p.Rotation[4], 15, 7);
}

void writePlot(DocWriter& w, const TPlotBox& p) {
    w.writeI(p.Type);
    w.writeS(p.Name);
    writeDrawProps(w, p.DrawProps);
    for (double v : {p.XMin, p.XMax, p.YMin, p.YMax, p.XInc, p.YInc})
        w.writeR(v);
    w.writeI10(p.XDiv);
    w.writeI10(p.YDiv);
    w.writeR(p.XCross);
    w.writeR(p.YCross);
    w.writeF(p.TickSize, 10, 3);
    w.writeF(p.Width, 10, 3);
    w.writeF(p.Height, 10, 3);
    w.writeI10(p.XLabels);
    w.writeI10(p.YLabels);
    writeTextBox(w, p.XTitle);
    writeTextBox(w, p.YTitle);
    for (bool b : {p.PlotBorder, p.AutoPosX,   p.AutoPosY,     p.PosLegend,   p.SizeLegend,
                   p.AutoXAxis,  p.AutoYAxis,  p.AutoXInc,     p.AutoYInc,    p.AutoXCross,
                   p.AutoYCross, p.ShowXAxis,  p.ShowYAxis,    p.ShowXLabels, p.ShowYLabels,
                   p.ShowXGrid,  p.ShowYGrid,  p.ShowXHalf,    p.ShowYHalf,   p.XMinorGrid,
                   p.YMinorGrid, p.ShowLegend, p.ShowGridTics, p.Border,      p.ShowAxisTics})
        w.writeB(b);
    w.writeFont(p.LegendFont);
    w.writeB(p.DefaultFont);
    w.writeI10(p.Rows);
    w.writeI10(p.LegendPos);
    w.writeB(p.SizeBy);
    w.writeB(p.ClipX);
    w.writeB(p.ClipY);
    w.writeR(p.LegendX);
    w.writeR(p.LegendY);
    w.writeR(p.LegendWidth);
    w.writeR(p.LegendHeight);
    w.writeF(p.XOff, 10, 3);
    w.writeF(p.YOff, 10, 3);
    w.writeB(p.Visible);
}

void writeImage(DocWriter& w, const TPlotImage& img) {
    w.writeS(img.FileName);
    w.writeAscii(numbersLine({img.XOrig, img.YOrig}, 10, 3));
    w.writeAscii(numbersLine({img.Width, img.Height}, 10, 3));
    w.writeF(img.Ratio, 10, 3);
    w.writeB(img.Border);
    w.writeB(img.AR);
}

void writePage(DocWriter& w, const TPlotPage& page) {
    w.writeS(page.Name);
    w.writeI(page.Orientation);
    w.writeAscii(integersLine({page.XMin, page.XMax, page.XMax, page.YMax}));
    w.writeI(page.PageExtents);
    for (bool b : {page.L, page.T, page.R, page.B})
        w.writeB(b);
    w.writeI(page.Texts.size());
    for (const TTextBox& t : page.Texts)
        writeTextBox(w, t);
    w.writeI(page.Shapes.size());
    for (const TGShape& s : page.Shapes)
        writeShape(w, s);
    w.writeI(page.Plots.size());
    for (const TPlotBox& p : page.Plots)
        writePlot(w, p);
    w.writeI(page.Images.size());
    for (const TPlotImage& img : page.Images)
        writeImage(w, img);
}

void writePlotData(DocWriter& w, const TPlotData& set) {
    w.writeS(set.Name);
    w.writeS(set.FileName);
    w.writeS(QStringView(set.Delimiter1).left(5));
    w.writeS(QStringView(set.Delimiter2).left(5));
    w.writeAscii(integersLine({set.Rows, set.From, set.To, set.ColumnMode}));
    w.writeI(set.XColumn);
    w.writeB(set.Visible);
    w.writeI(set.Columns.size());
    for (const TDataArray& c : set.Columns) {
        // The style record is shared with series templates: written by their writer.
        RecordWriter style;
        writeStyleRecord(style, c);
        w.writeLines(style.text());
        w.writeI(c.Plots.size());
        for (const TPlotRef& ref : c.Plots)
            w.writeAscii(integersLine({ref.Page, ref.Plot}));
        const qsizetype n = c.cellCount();
        w.writeI(n);
        for (qsizetype i = 0; i < n; ++i)
            w.writeCell(c.cellUtf8(i));
    }
}

// About the size of the file, so that its buffer is seldom grown: the records by their usual
// sizes, the cells by the length of a sample of them.
qsizetype expectedSize(const Document& doc) {
    qsizetype n = 4096;
    for (const TPlotPage& page : doc.content.Pages)
        n += 256 + 256 * page.Texts.size() + 128 * page.Shapes.size() + 2560 * page.Plots.size() +
             256 * page.Images.size();
    for (const TPlotData& set : doc.content.PlotDatas) {
        n += 512;
        for (const TDataArray& c : set.Columns) {
            const qsizetype cells = c.cellCount();
            n += 1024 + 24 * c.Plots.size();
            if (cells == 0)
                continue;
            constexpr qsizetype kSample = 64;
            const qsizetype step = std::max<qsizetype>(1, cells / kSample);
            qsizetype bytes = 0, seen = 0;
            for (qsizetype i = 0; i < cells; i += step, ++seen)
                bytes += qsizetype(c.cellUtf8(i).size());
            n += cells * 2 + bytes * cells / seen + bytes * cells / seen / 8;
        }
    }
    // A sample of a few long cells says little about the rest: beyond this the buffer grows.
    constexpr qsizetype kMostReserved = qsizetype(1) << 28;
    return std::min(n, kMostReserved);
}

} // namespace

namespace {

void appendRead(Document& into, const DocumentRead& read, bool headerRead) {
    if (read.refusedNewer || read.fileVersion == 0)
        return;
    const int offset = int(into.content.Pages.size());
    // A header cut short would put defaults in place of the document's own settings.
    if (headerRead)
        into.settings = read.doc.settings;
    for (qsizetype i = 0; i < read.doc.content.Pages.size(); ++i) {
        TPlotPage page = read.doc.content.Pages.at(i);
        // Old files name no pages: they are numbered by their place in the document.
        if (read.fileVersion < 7)
            page.Name = texts::pageName(offset + int(i) + 1);
        into.content.Pages.append(page);
    }
    for (TPlotData set : read.doc.content.PlotDatas) {
        for (TDataArray& c : set.Columns)
            for (TPlotRef& ref : c.Plots)
                ref.Page += offset;
        into.content.PlotDatas.append(set);
    }
}

} // namespace

DocumentRead ReadDocumentBytes(const QByteArray& bytes, const QString& documentDir) {
    return finishPlainRead(readBytes(bytes, documentDir, documentName()));
}

DocumentRead ReadDocument(const QString& path) {
    QFile f(path);
    if (const auto e = openFile(f)) {
        DocumentRead out = finishPlainRead(DocumentRead{});
        out.error = e;
        return out;
    }
    DocumentRead out = finishPlainRead(readFile(f, QFileInfo(path).fileName()));
    if (!out.refusedNewer)
        out.doc.FileName = path;
    return out;
}

DocumentRead MergeDocumentBytes(Document& into, const QByteArray& bytes,
                                const QString& documentDir) {
    bool headerRead = false;
    DocumentRead read = readBytes(bytes, documentDir, documentName(), &headerRead);
    appendRead(into, read, headerRead);
    return read;
}

DocumentRead MergeDocument(Document& into, const QString& path) {
    QFile f(path);
    if (const auto e = openFile(f)) {
        DocumentRead out;
        out.error = e;
        return out;
    }
    bool headerRead = false;
    DocumentRead read = readFile(f, QFileInfo(path).fileName(), &headerRead);
    appendRead(into, read, headerRead);
    return read;
}

QByteArray WriteDocumentBytes(const Document& doc) {
    DocWriter w(expectedSize(doc));
    const DocumentSettings& s = doc.settings;
    w.writeI(kFileVersion);
    w.writeR(s.Precision);
    w.writePen(s.BorderPen);
    w.writePen(s.AxesPen);
    w.writePen(s.GridPen);
    w.writePen(s.HalfGridPen);
    w.writePen(s.MinorGridPen);
    w.writeI(s.Reserved);
    w.writeFont(s.DefaultTextFont);
    w.writeAscii(numbersLine({s.Dash, s.Dot, s.Space}, 10, 3));
    for (bool b : {s.SnapPlot, s.SnapText, s.SnapShape, s.SnapPicture, s.PlotDataOnTop})
        w.writeB(b);
    w.writeI(doc.content.Pages.size());
    for (const TPlotPage& page : doc.content.Pages)
        writePage(w, page);
    w.writeI(doc.content.PlotDatas.size());
    for (const TPlotData& set : doc.content.PlotDatas)
        writePlotData(w, set);
    return w.finish();
}

} // namespace corvix
