#pragma once
// Storage of a column's cells: up to 65,536 cells per chunk, their UTF-8 texts back to back,
// the end offset of each text and the number each text reads as (NaN when it is not one).
// Chunks are implicitly shared, so a copied column costs a few pointers until it is written.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace corvix {

struct CellChunk : public QSharedData {
    static constexpr int kShift = 16;
    static constexpr qsizetype kCapacity = qsizetype(1) << kShift;
    // Texts longer than this are kept out of line, so that the in-line texts of a full
    // chunk always fit 32-bit offsets (65,536 x 65,535 < 2^32).
    static constexpr qsizetype kInlineLimit = 65535;

    QByteArray text;
    QList<std::uint32_t> ends;
    QList<double> values;
    QHash<int, QByteArray> longCells;

    qsizetype size() const { return values.size(); }

    std::string_view cellText(qsizetype k) const {
        if (!longCells.isEmpty()) {
            const auto it = longCells.constFind(static_cast<int>(k));
            if (it != longCells.constEnd())
                return std::string_view(it->constData(), static_cast<size_t>(it->size()));
        }
        const std::uint32_t begin = k == 0 ? 0u : ends.at(k - 1);
        return std::string_view(text.constData() + begin, ends.at(k) - begin);
    }

    void append(std::string_view utf8, double value) {
        const qsizetype k = values.size();
        if (static_cast<qsizetype>(utf8.size()) > kInlineLimit)
            longCells.insert(static_cast<int>(k),
                             QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())));
        else
            text.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
        ends.append(static_cast<std::uint32_t>(text.size()));
        values.append(value);
    }

    // Replaces the text of cell k; later offsets of this chunk move.
    void replace(qsizetype k, std::string_view utf8, double value);

    // Keeps cells [0, n).
    void truncate(qsizetype n);

    void squeezeIfLoose();
};

using CellChunkPtr = QSharedDataPointer<CellChunk>;

inline constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace corvix
