/*
 * Builds a column's chunks in bulk. stageAppend writes texts and end offsets through raw pointers
 * into a staged chunk. growCells and growText enlarge that chunk, and flushStage trims it and
 * appends it to chunks_. finishInto hands everything to a TDataArray. cellValue turns texts into
 * numbers. With a NumberParseQueue, full chunks are parsed on other threads, a bounded number at a
 * time, and finishInto waits for them before handing over.
 */
#include "data/ColumnBuilder.h"

#include "base/NumberText.h"
#include "data/TDataArray.h"
#include <algorithm>
#include <array>
#include <system_error>
#include <thread>

namespace corvix {

namespace {

// Every power up to 1e22 is exact in a double; 1e23 is not.
constexpr std::array<double, 23> kPowersOfTen{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

} // namespace

// Most cells are short decimal numbers: those whose digits fit 2^53 and whose power of ten
// is at most 22 are exact as one multiplication or division of two exact doubles, which
// rounds correctly. Every other text, refused ones included, goes to parseCellNumber.
double cellValue(std::string_view t) {
    if (t.empty())
        return kNotANumber;
    const char* p = t.data();
    const char* const end = p + t.size();
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    // Casting to unsigned makes characters below '0' wrap to large values, so one comparison tests
    // for 0 to 9.
    while (p < end && static_cast<unsigned>(*p - '0') < 10) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++digits;
        ++p;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && static_cast<unsigned>(*p - '0') < 10) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++digits;
            --exponent;
            ++p;
        }
    }
    // Nineteen digits always fit 64 bits. Example: "1.25" gives mantissa 125, exponent -2, digits
    // 3, and so 125 / 100.
    bool simple = digits > 0 && digits <= 19;
    if (simple && p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        int e = 0;
        int exponentDigits = 0;
        // At most six exponent digits are read; any further digit leaves p short of end, and the
        // text falls back.
        while (p < end && static_cast<unsigned>(*p - '0') < 10 && exponentDigits < 6) {
            e = e * 10 + (*p - '0');
            ++exponentDigits;
            ++p;
        }
        // "1e" or "1e+" with no digits leaves the fast path.
        simple = exponentDigits > 0;
        exponent += negativeExponent ? -e : e;
    }
    if (simple && p == end && mantissa <= (std::uint64_t(1) << 53)) {
        double v = static_cast<double>(mantissa);
        // "-0" yields -0.0 here.
        if (mantissa == 0 || exponent == 0) {
            return negative ? -v : v;
        }
        if (exponent > 0 && exponent <= 22) {
            v *= kPowersOfTen[static_cast<size_t>(exponent)];
            return negative ? -v : v;
        }
        if (exponent < 0 && exponent >= -22) {
            v /= kPowersOfTen[static_cast<size_t>(-exponent)];
            return negative ? -v : v;
        }
    }
    const auto v = parseCellNumber(t);
    return v ? *v : kNotANumber;
}

namespace {

void parseValues(CellChunk& chunk) {
    double* values = chunk.values.data();
    const qsizetype n = chunk.size();
    for (qsizetype k = 0; k < n; ++k)
        values[k] = cellValue(chunk.cellText(k));
}

} // namespace

NumberParseQueue::NumberParseQueue(int maxPending) {
    const int threads = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0; at least one pending task is kept.
    maxPending_ = static_cast<size_t>(maxPending > 0 ? maxPending : std::max(1, threads));
}

NumberParseQueue::~NumberParseQueue() {
    waitAll();
}

void NumberParseQueue::submit(CellChunk* chunk) {
    // Waits oldest first until there is room; get rethrows anything the task threw.
    while (pending_.size() >= maxPending_) {
        std::future<void> done = std::move(pending_.front());
        pending_.pop_front();
        done.get();
    }
    try {
        // Only the pointer is captured: the chunk must not be freed or written until its future is
        // waited for.
        pending_.push_back(std::async(std::launch::async, [chunk] { parseValues(*chunk); }));
    } catch (const std::system_error&) {
        parseValues(*chunk); // no thread to be had: parse here
    }
}

void NumberParseQueue::waitAll() {
    // Taken off the queue before it is waited for: a failure it reports leaves no future
    // behind that was waited for already.
    while (!pending_.empty()) {
        std::future<void> done = std::move(pending_.front());
        pending_.pop_front();
        done.get();
    }
}

ColumnBuilder::ColumnBuilder(const TDataArray& startFrom, NumberParseQueue* queue)
    : queue_(queue), chunks_(startFrom.chunks_), count_(startFrom.count_) {
    // Full chunks stay shared. A partly filled last chunk is taken off and re-appended cell by
    // cell, so new cells continue in a fresh staged chunk; count_ is lowered first because append
    // counts these cells again.
    if (!chunks_.isEmpty() && chunks_.constLast()->size() < CellChunk::kCapacity) {
        const CellChunkPtr last = chunks_.takeLast();
        count_ -= last->size();
        for (qsizetype k = 0; k < last->size(); ++k)
            append(last->cellText(k), last->values.at(k));
    }
}

void ColumnBuilder::openStage() {
    stage_ = CellChunkPtr(new CellChunk);
    CellChunk& c = *stage_;
    // A column that has filled a chunk already is a big one: size the next in one step.
    // Small to start with: a wide table makes one builder per column, and one line of
    // short fields must not reserve far more than its own size.
    cellCapacity_ = lastFullText_ > 0 ? CellChunk::kCapacity : 2;
    // Example: a last full text of 160,000 bytes reserves 170,000.
    textCapacity_ = lastFullText_ > 0 ? lastFullText_ + lastFullText_ / 16 : 8;
    // resize rather than reserve, so the raw pointers may write up to the capacity; flushStage
    // trims to n_.
    c.ends.resize(cellCapacity_);
    c.values.resize(cellCapacity_);
    c.text.resize(textCapacity_);
    // Every later resize moves these buffers, so growCells and growText take the pointers again.
    ends_ = c.ends.data();
    values_ = c.values.data();
    text_ = c.text.data();
    n_ = 0;
    textSize_ = 0;
}

void ColumnBuilder::growCells() {
    if (!stage_) {
        openStage();
        return;
    }
    if (n_ == CellChunk::kCapacity) {
        flushStage();
        openStage();
        return;
    }
    CellChunk& c = *stage_;
    // Grows 2, 4, 8, and so on, up to the chunk capacity.
    cellCapacity_ = std::min(cellCapacity_ * 2, CellChunk::kCapacity);
    c.ends.resize(cellCapacity_);
    c.values.resize(cellCapacity_);
    ends_ = c.ends.data();
    values_ = c.values.data();
}

void ColumnBuilder::growText(qsizetype need) {
    // Example: capacity 8, textSize_ 6 and a 20-byte cell need 26 bytes, and max(26, 16) gives 26.
    textCapacity_ = std::max(need, textCapacity_ * 2);
    stage_->text.resize(textCapacity_);
    text_ = stage_->text.data();
}

void ColumnBuilder::flushStage() {
    if (!stage_)
        return;
    CellChunk* c = stage_.data();
    // Decided before trimming, while n_ still holds the cell count.
    const bool full = n_ == CellChunk::kCapacity;
    c->ends.resize(n_);
    c->values.resize(n_);
    c->text.resize(textSize_);
    // At least 1, so a full chunk of empty texts still marks the column as big in openStage.
    if (full)
        lastFullText_ = std::max<qsizetype>(textSize_, 1);
    else
        c->squeezeIfLoose();
    if (queue_) {
        // Only full chunks go to the queue; a partly filled one is parsed here at once.
        if (full)
            queue_->submit(c);
        else
            parseValues(*c);
    }
    // An empty stage is dropped rather than stored.
    if (n_ > 0)
        chunks_.append(stage_);
    // A chunk handed to the queue lives on in chunks_.
    stage_.reset();
    text_ = nullptr;
    ends_ = nullptr;
    values_ = nullptr;
    n_ = cellCapacity_ = textSize_ = textCapacity_ = 0;
}

void ColumnBuilder::append(std::string_view utf8) {
    stageAppend(utf8);
    if (!queue_)
        values_[n_ - 1] = cellValue(utf8);
}

void ColumnBuilder::append(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    append(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void ColumnBuilder::appendEmpty(qsizetype n) {
    for (; n > 0; --n)
        append(std::string_view(), kNotANumber);
}

void ColumnBuilder::appendFrom(const TDataArray& src, qsizetype from, qsizetype n) {
    if (from < 0) {
        // Example: from -3 and n 10 give 3 empty cells, then 7 cells from row 0.
        const qsizetype before = n < -from ? n : -from;
        appendEmpty(before);
        n -= before;
        from = 0;
    }
    while (n > 0 && from < src.count_) {
        // Example: row 70,000 lies in chunk 1 at offset 4,464.
        const int c = static_cast<int>(from >> CellChunk::kShift);
        const qsizetype k = from & (CellChunk::kCapacity - 1);
        const CellChunk& chunk = *src.chunks_.at(c);
        // Sharing needs the builder on a chunk boundary, a full source chunk and all of it wanted;
        // otherwise the cells are copied.
        if (k == 0 && count_ % CellChunk::kCapacity == 0 && chunk.size() == CellChunk::kCapacity &&
            chunk.size() <= n) {
            // A whole chunk on a chunk boundary: share it.
            flushStage();
            chunks_.append(src.chunks_.at(c));
            count_ += chunk.size();
            from += chunk.size();
            n -= chunk.size();
            continue;
        }
        // Example: k 65,530 and n 10 copy 6 cells here, and the loop goes on in the next chunk.
        const qsizetype stop = chunk.size() < k + n ? chunk.size() : k + n;
        for (qsizetype i = k; i < stop; ++i)
            append(chunk.cellText(i), chunk.values.at(i));
        n -= stop - k;
        from += stop - k;
    }
    if (n > 0)
        appendEmpty(n);
}

void ColumnBuilder::finishInto(TDataArray& column) {
    // The last chunk must be flushed before waiting, and the queue waited for before handing over,
    // or values could still be unparsed.
    flushStage();
    if (queue_)
        queue_->waitAll();
    column.chunks_ = std::move(chunks_);
    column.count_ = count_;
    chunks_ = {};
    count_ = 0;
    // Reset so that a reused builder starts with small reservations again.
    lastFullText_ = 0;
}

} // namespace corvix
