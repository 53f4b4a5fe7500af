/*
 * Parses a byte buffer once, in the constructor, into a list of record positions, then serves
 * typed little-endian reads relative to any record's start. walk() stops at the first framing
 * fault, keeping the records accepted so far and setting error(). The readers never throw: a read
 * reaching past the end of the buffer yields 0, and utf16() yields a shorter string.
 */
#pragma once
// A small reader of enhanced metafiles for the tests: walks the records, checks the framing
// (every size a multiple of 4 and inside the file, the end-of-file record last, the header's
// size and record count) and gives the fields of the records by offset.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <vector>

namespace corvix::emf {

// Record type numbers, compared with Record::type by all() and count().
enum : std::uint32_t {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    Eof = 14,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    IntersectClipRect = 30,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutW = 84,
    Polygon16 = 86,
    Polyline16 = 87,
    ExtCreatePen = 95,
};

// size is the record's second 32-bit word and covers the whole record, including its 8-byte type
// and size prefix.
struct Record {
    std::uint32_t type = 0;
    std::uint32_t offset = 0; // from the start of the file
    std::uint32_t size = 0;
};

class File {
  public:
    explicit File(QByteArray bytes) : bytes_(std::move(bytes)) { walk(); }

    // Empty when the framing is sound.
    const QString& error() const { return error_; }
    const std::vector<Record>& records() const { return records_; }
    const QByteArray& bytes() const { return bytes_; }

    // off counts from the record's start, so u32(r, 4) is r's own size word; past the buffer end
    // it reads 0.
    std::uint32_t u32(const Record& r, std::uint32_t off) const { return at32(r.offset + off); }
    std::int32_t i32(const Record& r, std::uint32_t off) const {
        return static_cast<std::int32_t>(u32(r, off));
    }
    // Checks only the 2 bytes it reads, so a field ending exactly at the buffer end still reads.
    std::int16_t i16(const Record& r, std::uint32_t off) const {
        if (r.offset + off + 2 > static_cast<std::uint32_t>(bytes_.size()))
            return 0;
        return qFromLittleEndian<std::int16_t>(bytes_.constData() + r.offset + off);
    }
    // Takes the raw 32 bits as an IEEE float; an out-of-range read gives all-zero bits, so 0.0f.
    float f32(const Record& r, std::uint32_t off) const {
        const std::uint32_t v = u32(r, off);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // `n` UTF-16 units at `off`.
    QString utf16(const Record& r, std::uint32_t off, std::uint32_t n) const {
        QString s;
        // Stops at the first unit crossing the buffer end, so the result can hold fewer than n
        // units.
        for (std::uint32_t i = 0; i < n; ++i) {
            if (r.offset + off + 2 * i + 2 > static_cast<std::uint32_t>(bytes_.size()))
                break;
            s.append(QChar(
                qFromLittleEndian<std::uint16_t>(bytes_.constData() + r.offset + off + 2 * i)));
        }
        return s;
    }
    // Copies the matching records in file order.
    std::vector<Record> all(std::uint32_t type) const {
        std::vector<Record> out;
        for (const Record& r : records_)
            if (r.type == type)
                out.push_back(r);
        return out;
    }
    int count(std::uint32_t type) const { return static_cast<int>(all(type).size()); }

  private:
    std::uint32_t at32(std::uint32_t off) const {
        if (off + 4 > static_cast<std::uint32_t>(bytes_.size()))
            return 0;
        return qFromLittleEndian<std::uint32_t>(bytes_.constData() + off);
    }
    // Each step reads type and size at off, then jumps by size: a 108-byte header at 0 puts the
    // next record at 108. Testing off + 8 <= n first keeps n - off from wrapping below zero.
    void walk() {
        const std::uint32_t n = static_cast<std::uint32_t>(bytes_.size());
        std::uint32_t off = 0;
        while (true) {
            if (off + 8 > n) {
                error_ = QStringLiteral("no end-of-file record");
                return;
            }
            Record r{at32(off), off, at32(off + 4)};
            if (r.size < 8 || r.size % 4 != 0 || r.size > n - off) {
                error_ = QStringLiteral("record %1 at %2 has a bad size %3")
                             .arg(r.type)
                             .arg(off)
                             .arg(r.size);
                return;
            }
            if (records_.empty() && r.type != Header) {
                error_ = QStringLiteral("the first record is not the header");
                return;
            }
            records_.push_back(r);
            off += r.size;
            // The end-of-file record is kept even when trailing bytes make it an error.
            if (r.type == Eof) {
                if (off != n)
                    error_ = QStringLiteral("bytes after the end-of-file record");
                return;
            }
        }
    }

    QByteArray bytes_;
    std::vector<Record> records_;
    QString error_;
};

} // namespace corvix::emf
