#include "data/ColumnBuilder.h"

#include "base/NumberText.h"
#include "data/TDataArray.h"

namespace corvix {

double cellValue(std::string_view utf8) {
    if (utf8.empty())
        return kNotANumber;
    const auto v = parseCellNumber(utf8);
    return v ? *v : kNotANumber;
}

ColumnBuilder::ColumnBuilder(const TDataArray& startFrom)
    : chunks_(startFrom.chunks_), count_(startFrom.count_) {}

CellChunk& ColumnBuilder::openChunk() {
    if (current_ && current_->size() < CellChunk::kCapacity)
        return *current_;
    if (!current_ && !chunks_.isEmpty() && chunks_.constLast()->size() < CellChunk::kCapacity) {
        current_ = chunks_.last().data(); // detaches a chunk still shared with a column
        return *current_;
    }
    qsizetype previousText = 0;
    if (current_) {
        previousText = current_->text.size();
        current_->squeezeIfLoose();
    }
    auto* chunk = new CellChunk;
    if (!chunks_.isEmpty()) {
        // A column past its first chunk is a big one: size the next chunk in one step.
        chunk->ends.reserve(CellChunk::kCapacity);
        chunk->values.reserve(CellChunk::kCapacity);
        if (previousText > 0)
            chunk->text.reserve(previousText + previousText / 16);
    }
    chunks_.append(CellChunkPtr(chunk));
    current_ = chunk;
    return *chunk;
}

void ColumnBuilder::append(std::string_view utf8) {
    append(utf8, cellValue(utf8));
}

void ColumnBuilder::append(std::string_view utf8, double value) {
    openChunk().append(utf8, value);
    ++count_;
}

void ColumnBuilder::append(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    append(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void ColumnBuilder::appendEmpty(qsizetype n) {
    while (n > 0) {
        CellChunk& c = openChunk();
        const qsizetype room = CellChunk::kCapacity - c.size();
        const qsizetype k = n < room ? n : room;
        const auto end = static_cast<std::uint32_t>(c.text.size());
        c.ends.insert(c.ends.size(), k, end);
        c.values.insert(c.values.size(), k, kNotANumber);
        count_ += k;
        n -= k;
    }
}

void ColumnBuilder::appendFrom(const TDataArray& src, qsizetype from, qsizetype n) {
    if (from < 0) {
        const qsizetype before = n < -from ? n : -from;
        appendEmpty(before);
        n -= before;
        from = 0;
    }
    while (n > 0 && from < src.count_) {
        const int c = static_cast<int>(from >> CellChunk::kShift);
        const qsizetype k = from & (CellChunk::kCapacity - 1);
        const CellChunk& chunk = *src.chunks_.at(c);
        if (k == 0 && count_ % CellChunk::kCapacity == 0 && chunk.size() <= n) {
            // Whole chunk on a chunk boundary: share it.
            if (current_)
                current_->squeezeIfLoose();
            current_ = nullptr;
            chunks_.append(src.chunks_.at(c));
            count_ += chunk.size();
            from += chunk.size();
            n -= chunk.size();
            continue;
        }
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
    if (current_)
        current_->squeezeIfLoose();
    column.chunks_ = std::move(chunks_);
    column.count_ = count_;
    chunks_ = {};
    count_ = 0;
    current_ = nullptr;
}

} // namespace corvix
