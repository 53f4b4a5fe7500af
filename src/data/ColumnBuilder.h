#pragma once
// Bulk writer of a column's cells (import, paste, fill, formula, sort, document reader):
// fills chunks in place, parsing each number once, and hands the result to a column in
// one step.
#include "data/CellChunk.h"
#include <QString>
#include <cstring>
#include <deque>
#include <future>
#include <string_view>

namespace corvix {

class TDataArray;

// Parses the numbers of full chunks on other threads while the caller reads on; a few
// chunks at a time. Shared by the builders of one bulk write.
class NumberParseQueue {
  public:
    explicit NumberParseQueue(int maxPending = 0); // 0: one per hardware thread
    NumberParseQueue(const NumberParseQueue&) = delete;
    NumberParseQueue& operator=(const NumberParseQueue&) = delete;
    ~NumberParseQueue();

    // Fills chunk.values from the texts; the chunk must stay untouched until waitAll().
    void submit(CellChunk* chunk);
    void waitAll();

  private:
    std::deque<std::future<void>> pending_;
    size_t maxPending_;
};

class ColumnBuilder {
  public:
    // With a queue, the numbers of full chunks are parsed by it (the texts alone are
    // written while appending); finishInto then waits for the queue.
    explicit ColumnBuilder(NumberParseQueue* queue = nullptr) : queue_(queue) {}
    // Continues after the cells the column already holds (its full chunks stay shared; a
    // partly filled last chunk is copied).
    explicit ColumnBuilder(const TDataArray& startFrom, NumberParseQueue* queue = nullptr);
    ColumnBuilder(const ColumnBuilder&) = delete;
    ColumnBuilder& operator=(const ColumnBuilder&) = delete;
    ColumnBuilder(ColumnBuilder&&) noexcept = default;
    ColumnBuilder& operator=(ColumnBuilder&&) noexcept = default;

    void append(std::string_view utf8); // parses the number (or leaves it to the queue)
    // The number is already known (it must be what the text reads as).
    void append(std::string_view utf8, double value) {
        stageAppend(utf8);
        values_[n_ - 1] = value;
    }
    void append(const QString& text);
    void appendEmpty(qsizetype n = 1);
    // Copies cells [from, from + n) of src; rows beyond its end are empty.
    void appendFrom(const TDataArray& src, qsizetype from, qsizetype n);

    qsizetype size() const { return count_; }
    // Cells written one by one since the builder was made (shared chunks not counted): the
    // work a bulk write did.
    qsizetype cellsWritten() const { return written_; }
    // Bytes of the chunk under construction not yet taken by cells.
    qsizetype reservedBytes() const {
        return (cellCapacity_ - n_) * qsizetype(sizeof(std::uint32_t) + sizeof(double)) +
               (textCapacity_ - textSize_);
    }

    // The column's cells become the built ones; the builder is empty afterwards.
    void finishInto(TDataArray& column);

  private:
    NumberParseQueue* queue_ = nullptr;
    QList<CellChunkPtr> chunks_; // full chunks (a shared last one may be partly filled)
    qsizetype count_ = 0;
    qsizetype written_ = 0;

    // The chunk under construction, written through raw pointers into its own buffers.
    CellChunkPtr stage_;
    char* text_ = nullptr;
    std::uint32_t* ends_ = nullptr;
    double* values_ = nullptr;
    qsizetype n_ = 0;
    qsizetype cellCapacity_ = 0;
    qsizetype textSize_ = 0;
    qsizetype textCapacity_ = 0;
    qsizetype lastFullText_ = 0; // text size of the last full chunk: the column is big

    void openStage();
    void growCells();
    void growText(qsizetype need);
    void flushStage();

    // Cell texts are short: two overlapping word copies beat a library call.
    static void copyText(char* dst, const char* src, size_t len) {
        if (len >= 8 && len <= 16) {
            std::uint64_t a, b;
            std::memcpy(&a, src, 8);
            std::memcpy(&b, src + len - 8, 8);
            std::memcpy(dst, &a, 8);
            std::memcpy(dst + len - 8, &b, 8);
        } else if (len >= 4 && len < 8) {
            std::uint32_t a, b;
            std::memcpy(&a, src, 4);
            std::memcpy(&b, src + len - 4, 4);
            std::memcpy(dst, &a, 4);
            std::memcpy(dst + len - 4, &b, 4);
        } else if (len < 4) {
            for (size_t i = 0; i < len; ++i)
                dst[i] = src[i];
        } else {
            std::memcpy(dst, src, len);
        }
    }

    void stageAppend(std::string_view utf8) {
        if (n_ == cellCapacity_)
            growCells();
        const auto len = static_cast<qsizetype>(utf8.size());
        if (len > CellChunk::kInlineLimit) {
            stage_->longCells.insert(static_cast<int>(n_), QByteArray(utf8.data(), len));
        } else if (len > 0) {
            if (textSize_ + len > textCapacity_)
                growText(textSize_ + len);
            copyText(text_ + textSize_, utf8.data(), static_cast<size_t>(len));
            textSize_ += len;
        }
        ends_[n_] = static_cast<std::uint32_t>(textSize_);
        ++n_;
        ++count_;
        ++written_;
    }
};

// The number a cell text reads as, NaN when it is not one.
double cellValue(std::string_view utf8);

} // namespace corvix
