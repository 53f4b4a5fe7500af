/*
 * Edits a chunk in place. replace rewrites one cell, moving a text over kInlineLimit out of line
 * and shifting every later end offset by the change in in-line length. truncate drops trailing
 * cells together with their out-of-line texts. squeezeIfLoose gives back spare capacity.
 */
#include "data/CellChunk.h"

namespace corvix {

void CellChunk::replace(qsizetype k, std::string_view utf8, double value) {
    const int key = static_cast<int>(k);
    // Any old out-of-line text is dropped first, so a long cell that becomes short leaves no stale
    // entry for cellText to find.
    longCells.remove(key);
    // An out-of-line cell's end equals the previous end, so its oldLength comes out as 0.
    const qsizetype begin = k == 0 ? 0 : static_cast<qsizetype>(ends.at(k - 1));
    const qsizetype oldLength = static_cast<qsizetype>(ends.at(k)) - begin;
    qsizetype newLength = static_cast<qsizetype>(utf8.size());
    if (newLength > kInlineLimit) {
        longCells.insert(key, QByteArray(utf8.data(), newLength));
        // An out-of-line cell takes no in-line bytes: its end must equal begin.
        newLength = 0;
        text.remove(begin, oldLength);
    } else {
        text.replace(begin, oldLength, QByteArrayView(utf8.data(), newLength));
    }
    // Example: cell 2 goes from 3 to 5 in-line bytes, so delta is 2 and ends[2], ends[3], and so
    // on each rise by 2.
    const qsizetype delta = newLength - oldLength;
    if (delta != 0) {
        std::uint32_t* e = ends.data();
        for (qsizetype i = k; i < ends.size(); ++i)
            e[i] = static_cast<std::uint32_t>(static_cast<qsizetype>(e[i]) + delta);
    }
    values[k] = value;
}

void CellChunk::truncate(qsizetype n) {
    if (n >= size())
        return;
    if (!longCells.isEmpty()) {
        for (auto it = longCells.begin(); it != longCells.end();) {
            if (it.key() >= n)
                it = longCells.erase(it);
            else
                ++it;
        }
    }
    text.truncate(n == 0 ? 0 : static_cast<qsizetype>(ends.at(n - 1)));
    ends.resize(n);
    values.resize(n);
}

void CellChunk::squeezeIfLoose() {
    // Example: at size 1000 the buffer is squeezed only above 1314, so a chunk near its size keeps
    // its slack.
    auto loose = [](qsizetype capacity, qsizetype size) { return capacity > size + size / 4 + 64; };
    if (loose(text.capacity(), text.size()))
        text.squeeze();
    if (loose(ends.capacity(), ends.size()))
        ends.squeeze();
    if (loose(values.capacity(), values.size()))
        values.squeeze();
}

} // namespace corvix
