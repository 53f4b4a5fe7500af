/*
 * Converts between bytes and text for stored files. A single byte table covers the bytes
 * 0x80..0x9F of Windows-1252, and every other byte stands for the code point of the same value;
 * the reverse lookup searches that table. Decoding tries UTF-8 first, after dropping a byte-order
 * mark, and falls back to Windows-1252, which cannot fail because every byte maps. Encoding
 * prefers Windows-1252 and turns to UTF-8 only when some character has no byte.
 */
#include "data/TextEncoding.h"

#include <array>
#include <cstring>

namespace corvix {

namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same value.
constexpr std::array<char16_t, 32> kHigh{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80..0x9F go through the table; any other byte is its own code point, so 0xE9 gives
// U+00E9.
char16_t from1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0)
        return kHigh[b - 0x80];
    return b;
}

// Returns the byte, or -1 when there is none, found by a linear search of the table's 32 entries.
int to1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Writes at most three bytes, which is enough because from1252 never yields more than U+FFFF;
// U+00E9 becomes 0xC3 0xA9.
void appendUtf8(char16_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes) {
    // One byte gives one character, so the length is known before the loop.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(from1252(static_cast<unsigned char>(bytes[i])));
    return s;
}

bool fitsWindows1252(QStringView text) {
    for (QChar c : text)
        if (to1252(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray encodeWindows1252(QStringView text) {
    QByteArray b(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int v = to1252(text[i].unicode());
        b[i] = static_cast<char>(v < 0 ? '?' : v);
    }
    return b;
}

void appendUtf8From1252(QByteArrayView bytes, std::string& out) {
    // Two bytes per input byte are reserved; characters that need three bytes grow the string as
    // they go.
    out.reserve(out.size() + static_cast<size_t>(bytes.size()) * 2);
    for (char b : bytes)
        appendUtf8(from1252(static_cast<unsigned char>(b)), out);
}

bool isAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    // Reads eight bytes at a time, and any high bit in the word means a byte of 0x80 or more;
    // memcpy avoids an unaligned load.
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ULL)
            return false;
        p += 8;
        n -= 8;
    }
    while (n-- > 0)
        if (static_cast<unsigned char>(*p++) >= 0x80)
            return false;
    return true;
}

QString decodeFileText(QByteArrayView bytes) {
    // When the bytes after the mark are not valid UTF-8, the whole buffer is not either, so the
    // three mark bytes are then decoded as Windows-1252 characters.
    if (bytes.size() >= 3 && bytes.startsWith("\xEF\xBB\xBF")) {
        const QByteArrayView rest = bytes.sliced(3);
        if (rest.isValidUtf8())
            return QString::fromUtf8(rest);
    }
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return decodeWindows1252(bytes);
}

QByteArray encodeFileText(QStringView text) {
    if (fitsWindows1252(text))
        return encodeWindows1252(text);
    return text.toUtf8();
}

QStringList splitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // CR LF is one line end, and a lone CR or LF is another; "a\n\nb" gives "a", "" and "b".
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line end becomes a final line; text that ends in a line end adds no
    // empty line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace corvix
