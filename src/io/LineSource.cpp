/*
 * Counts off lines in a byte buffer and turns blocks of them into column cells, on helper threads
 * when a block is large. skipLines moves the read position forward by up to m lines, reports the
 * span it covered and whether that span held a byte above 127. The first such span starts a
 * one-time UTF-8 check of the rest of the data. buildCells appends each line as a cell, converting
 * a line from Windows-1252 only when needed. CellBuilds queues large blocks under one mutex. Each
 * owner's building count says how many of its jobs remain, and the first failure is kept and
 * rethrown to a waiter.
 */
#include "io/LineSource.h"

#include "data/ColumnBuilder.h"
#include <optional>
#include <string>

namespace corvix {

namespace {

// Set bits of a mask (without a library call where the processor has no instruction).
inline int bitCount64(std::uint64_t x) {
    // Counts bits in pairs, then in nibbles, then in bytes. The multiply sums all byte counts into
    // the top byte, so 0b1011 gives 3.
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((x * 0x0101010101010101ULL) >> 56);
}

} // namespace

// Returns the number of lines passed, which is below m only when the data runs out. begin and end
// bracket exactly those lines.
qsizetype LineSource::skipLines(qsizetype m, const char*& begin, const char*& end, bool& ascii) {
    const char* p = data_ + pos_;
    const char* const limit = data_ + size_;
    const char* lastEnd = p; // past the last line end counted
    begin = p;
    qsizetype k = 0;
    unsigned high = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Whole 64-byte blocks are taken only while 64 bytes remain, so the loads stay inside the
    // data. The byte loop below handles the tail.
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
        high |= unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]))));
        // Each line end is marked at its last byte: every LF, and every CR that no LF
        // follows (the byte after the last one is looked at in place).
        const std::uint64_t nextLf = limit - p > 64 && p[64] == '\n' ? 1 : 0;
        // A CR at bit i is dropped when bit i+1 is an LF, and p[64] stands in for bit 64. So a CR
        // LF at bits 5 and 6 is a single end at bit 6.
        std::uint64_t ends = lfs | (crs & ~((lfs >> 1) | (nextLf << 63)));
        if (ends == 0) {
            p += 64;
            continue;
        }
        const int count = bitCount64(ends);
        if (k + count >= m) {
            // Each step clears the lowest end. With k=2 and m=5, two are cleared and the lowest
            // left is the third end in the block, the fifth line.
            for (qsizetype drop = m - k - 1; drop > 0; --drop)
                ends &= ends - 1;
            p += __builtin_ctzll(ends) + 1;
            lastEnd = p;
            k = m;
            break;
        }
        k += count;
        // The block's last end is its highest set bit, and clz finds it.
        lastEnd = p + (63 - __builtin_clzll(ends)) + 1;
        p += 64;
    }
#endif
    while (k < m && p < limit) {
        const auto c = static_cast<unsigned char>(*p++);
        if (c == '\n' || c == '\r') {
            // A CR followed by an LF counts as one line end.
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
        // The trailing bytes count as one more line.
        ++k;
        lastEnd = limit;
    }
    end = lastEnd;
    ascii = high == 0;
    // The check runs only once, and it covers the bytes from checked_ to the end of the data.
    if (!decided_ && !ascii)
        decide(checked_);
    pos_ = end - data_;
    checked_ = std::max(checked_, pos_);
    return k;
}

void LineSource::decide(qsizetype from) {
    utf8_ = QByteArrayView(data_ + from, size_ - from).isValidUtf8();
    decided_ = true;
}

void buildCells(const CellBlock& b) {
    std::optional<NumberParseQueue> queue;
    // A parse queue is made only when the block has more lines than one chunk holds.
    if (b.lines > CellChunk::kCapacity)
        queue.emplace();
    ColumnBuilder cells(queue ? &*queue : nullptr);
    std::string text;
    const char* p = b.begin;
    while (p < b.end) {
        const char* e = findLineEnd(p, b.end);
        const QByteArrayView line(p, e - p);
        // Only a line with a high byte, in a block flagged neither ASCII nor UTF-8, is converted.
        // The text buffer is reused for each such line.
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

void CellBuilds::add(const CellBlock& b, PendingColumns& owner) {
    // Small blocks, or a source with no helper threads, are built at once on the calling thread.
    if (b.end - b.begin < kParallelBytes || !startHelpers()) {
        buildCells(b);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The count is raised under the lock before the job is queued, so wait never sees zero
        // while the job is pending.
        ++owner.building;
        queue_.push_back(Job{b, &owner});
    }
    wake_.notify_one();
}

void CellBuilds::wait(PendingColumns& owner) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The waiter runs queued jobs itself and sleeps only when all remaining jobs are already
    // running elsewhere.
    while (owner.building > 0) {
        if (queue_.empty())
            done_.wait(lock);
        else
            runOne(lock);
    }
    rethrowFailure(lock);
}

void CellBuilds::finish() {
    drain();
    std::unique_lock<std::mutex> lock(mutex_);
    rethrowFailure(lock);
}

void CellBuilds::drain() noexcept {
    std::unique_lock<std::mutex> lock(mutex_);
    // Once closed_ is set, idle helpers return. Jobs still queued run here before the join, and
    // any failure stays in failure_ for finish.
    closed_ = true;
    wake_.notify_all();
    while (!queue_.empty())
        runOne(lock);
    lock.unlock();
    for (std::thread& t : helpers_)
        t.join();
    helpers_.clear();
}

void CellBuilds::rethrowFailure(std::unique_lock<std::mutex>&) {
    if (failure_) {
        const std::exception_ptr f = failure_;
        failure_ = nullptr;
        std::rethrow_exception(f);
    }
}

bool CellBuilds::startHelpers() {
    if (!started_) {
        started_ = true;
        const unsigned threads = std::thread::hardware_concurrency();
        // Uses one thread fewer than the hardware offers, capped at 7. This gives none when
        // hardware_concurrency reports 0 or 1.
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

void CellBuilds::runOne(std::unique_lock<std::mutex>& lock) {
    const Job job = queue_.front();
    queue_.pop_front();
    // After a failure the read is ending: what is left is not worth building.
    const bool build = !failure_;
    lock.unlock();
    std::exception_ptr failed;
    if (build) {
        try {
            buildCells(job.block);
        } catch (...) {
            failed = std::current_exception();
        }
    }
    lock.lock();
    if (failed && !failure_)
        failure_ = failed;
    --job.owner->building;
    done_.notify_all();
}

void CellBuilds::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || closed_; });
        // A helper returns only when the queue is empty and closed_ is set, so queued jobs are
        // still run after close.
        if (queue_.empty())
            return;
        runOne(lock);
    }
}

} // namespace corvix
