#pragma once
// The lines of a document file held whole in memory, and the cells of its columns built from
// those lines: long columns on other threads while the reader reads on.
#include "data/TDataArray.h"
#include "data/TextEncoding.h"
#include <QByteArrayView>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvix {

// Where the next line end (CR or LF) is in [p, limit), or limit.
inline const char* findLineEnd(const char* p, const char* limit) {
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

// Past the line end at `at` (CR LF, LF or CR) within [at, limit).
inline const char* pastLineEnd(const char* at, const char* limit) {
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
    qsizetype skipLines(qsizetype m, const char*& begin, const char*& end, bool& ascii);

  private:
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;     // start of the next line
    qsizetype checked_ = 0; // bytes before this are ASCII while the encoding is open
    bool decided_ = false;
    bool utf8_ = false;

    // Everything before `from` is ASCII: the file is UTF-8 when the rest is.
    void decide(qsizetype from);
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
void buildCells(const CellBlock& b);

// The columns of a data set while their cells are built; they join the set when all are.
struct PendingColumns {
    std::deque<TDataArray> columns; // stays in place while cells are built into it
    int building = 0;               // blocks handed over and not yet built (under the lock)
};

// Builds the cell blocks of a document: big ones on other threads while the reader reads on
// (the next data set, too), small ones at once. wait() returns when the blocks of one set are
// built, finish() when all are; both build blocks on the calling thread meanwhile. A block
// that fails on another thread (out of memory) does not end the program: the failure is
// thrown again from the next wait() or finish() on the reader's thread, and the blocks not yet
// begun are left unbuilt. Whoever owns pending columns lets their blocks end (wait, or the
// builder's own end) before the columns go.
class CellBuilds {
  public:
    CellBuilds() = default;
    CellBuilds(const CellBuilds&) = delete;
    CellBuilds& operator=(const CellBuilds&) = delete;
    ~CellBuilds() { drain(); }

    void add(const CellBlock& b, PendingColumns& owner);
    void wait(PendingColumns& owner);
    void finish();
    // Lets every block end and the helpers stop, throwing nothing (for unwinding).
    void drain() noexcept;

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
    std::exception_ptr failure_; // the first block that failed, under the lock

    bool startHelpers();
    // Takes the oldest job and builds it without the lock.
    void runOne(std::unique_lock<std::mutex>& lock);
    void work();
    void rethrowFailure(std::unique_lock<std::mutex>& lock);
};

// Declared after pending columns that live in a narrower scope than the builder: when the read
// unwinds, their blocks end before they go.
class DrainOnUnwind {
  public:
    explicit DrainOnUnwind(CellBuilds& builds) : builds_(builds) {}
    DrainOnUnwind(const DrainOnUnwind&) = delete;
    DrainOnUnwind& operator=(const DrainOnUnwind&) = delete;
    ~DrainOnUnwind() {
        if (std::uncaught_exceptions() > unwinding_)
            builds_.drain();
    }

  private:
    CellBuilds& builds_;
    int unwinding_ = std::uncaught_exceptions();
};

} // namespace corvix
