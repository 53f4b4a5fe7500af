/*
 * Turns the canvas's font descriptions into QFonts that name a metric-compatible twin family,
 * measures text widths and heights with them, and maps Symbol-font character codes to Unicode.
 * font() builds each QFont through makeFont() and families() and keeps it in a shared cache keyed
 * by face, height and style, so textWidth() and textHeight() reuse the same font for repeated
 * requests.
 */
#include "plot/FontFactory.h"

#include "base/Rounding.h"
#include <QFontMetricsF>
#include <QHash>
#include <cmath>

namespace corvix {

namespace {

// Cache key: two requests share a QFont only when face, height and style are all equal.
struct FontKey {
    QString face;
    int height;
    int style;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.face, k.height, k.style);
}

// Pixel size is clamped to at least 1. Kerning and hinting are switched off, and outline fonts are
// preferred.
QFont makeFont(const QString& face, int pixelSize, int style) {
    QFont q;
    q.setFamilies(FontFactory::families(face));
    q.setPixelSize(std::max(1, pixelSize));
    q.setBold(style & fsBold);
    q.setItalic(style & fsItalic);
    q.setUnderline(style & fsUnderline);
    q.setStrikeOut(style & fsStrikeOut);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return q;
}

} // namespace

// Known faces are matched case-insensitively after trimming. The returned list puts the Liberation
// twin first and DejaVu fallbacks after it.
QStringList FontFactory::families(const QString& face) {
    const QString f = face.trimmed().toLower();
    QString twin;
    if (f == "arial" || f == "helvetica" || f == "ms sans serif" || f == "tahoma" ||
        f == "verdana" || f == "segoe ui" || f == "liberation sans")
        twin = QStringLiteral("Liberation Sans");
    else if (f == "times new roman" || f == "times" || f == "ms serif" || f == "symbol" ||
             f == "georgia" || f == "liberation serif")
        twin = QStringLiteral("Liberation Serif");
    else if (f == "courier new" || f == "courier" || f == "lucida console" ||
             f == "liberation mono")
        twin = QStringLiteral("Liberation Mono");
    // Symbol has already picked Liberation Serif as its twin; DejaVu Serif is added ahead of
    // DejaVu Sans.
    if (f == "symbol")
        return {twin, QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans")};
    // An unrecognised face stays first in the list, exactly as given and untrimmed, with
    // Liberation Sans and DejaVu Sans as fallbacks.
    if (twin.isEmpty())
        return {face, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    return {twin, QStringLiteral("DejaVu Sans")};
}

QFont FontFactory::font(const CanvasFont& f) {
    // A function-local cache shared by every call; once it holds more than 512 entries it is
    // emptied before the next insert.
    static QHash<FontKey, QFont> cache;
    const FontKey key{f.face, f.height, f.style};
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont q;
    // A zero height means 13 pixels, and a negative height is an em size in pixels (−20 gives 20).
    if (f.height <= 0) {
        q = makeFont(f.face, f.height == 0 ? 13 : -f.height, f.style);
    } else {
        // A positive height is the cell height (ascent + descent): find the em size for it.
        const int ref = 1000;
        QFontMetricsF m(makeFont(f.face, ref, f.style));
        const double cell = m.ascent() + m.descent();
        // Scales the em so the cell matches: height 20 with a cell of 1150 at em 1000 gives
        // 20·1000/1150 ≈ 17.4, rounded with roundEven. A zero cell falls back to the height
        // itself.
        const int em = cell > 0 ? roundEven(f.height * ref / cell) : f.height;
        q = makeFont(f.face, em, f.style);
    }
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, q);
    return q;
}

// Width is the unrounded advance of the whole string, rounded once.
int FontFactory::textWidth(const CanvasFont& f, const QString& text) {
    QFontMetricsF m(font(f));
    return roundEven(m.horizontalAdvance(text));
}

// The text is ignored: the height is the rounded ascent plus the rounded descent of the font.
int FontFactory::textHeight(const CanvasFont& f, const QString&) {
    QFontMetricsF m(font(f));
    return roundEven(m.ascent()) + roundEven(m.descent());
}

// Letters map to Greek through the tables (for example, 'a' gives α); codes 0xA0–0xFF go through
// the high table. A few ASCII punctuation marks become mathematical symbols, and all other
// characters pass through unchanged.
QChar symbolToUnicode(QChar c) {
    static const char16_t lower[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι',
                                       u'ϕ', u'κ', u'λ', u'μ', u'ν', u'ο', u'π', u'θ', u'ρ',
                                       u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
    static const char16_t upper[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι',
                                       u'ϑ', u'Κ', u'Λ', u'Μ', u'Ν', u'Ο', u'Π', u'Θ', u'Ρ',
                                       u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
    // 0xA0 .. 0xFF of the Symbol font.
    static const char16_t high[96] = {
        u'\u00A0', u'ϒ', u'′', u'≤', u'⁄', u'∞', u'ƒ', u'♣', u'♦', u'♥',  u'♠', u'↔',  u'←', u'↑',
        u'→',      u'↓', u'°', u'±', u'″', u'≥', u'×', u'∝', u'∂', u'•',  u'÷', u'≠',  u'≡', u'≈',
        u'…',      u'⏐', u'⎯', u'↵', u'ℵ', u'ℑ', u'ℜ', u'℘', u'⊗', u'⊕',  u'∅', u'∩',  u'∪', u'⊃',
        u'⊇',      u'⊄', u'⊂', u'⊆', u'∈', u'∉', u'∠', u'∇', u'®', u'©',  u'™', u'∏',  u'√', u'⋅',
        u'¬',      u'∧', u'∨', u'⇔', u'⇐', u'⇑', u'⇒', u'⇓', u'◊', u'〈', u'®', u'©',  u'™', u'∑',
        u'⎛',      u'⎜', u'⎝', u'⎡', u'⎢', u'⎣', u'⎧', u'⎨', u'⎩', u'⎪',  u' ', u'〉', u'∫', u'⌠',
        u'⎮',      u'⌡', u'⎞', u'⎟', u'⎠', u'⎤', u'⎥', u'⎦', u'⎫', u'⎬',  u'⎭', u' '};
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return QChar(lower[u - 'a']);
    if (u >= 'A' && u <= 'Z')
        return QChar(upper[u - 'A']);
    if (u >= 0xA0 && u <= 0xFF)
        return QChar(high[u - 0xA0]);
    switch (u) {
    case '"':
        return QChar(u'∀');
    case '$':
        return QChar(u'∃');
    case '\'':
        return QChar(u'∋');
    case '*':
        return QChar(u'∗');
    case '-':
        return QChar(u'−');
    case '@':
        return QChar(u'≅');
    case '\\':
        return QChar(u'∴');
    case '^':
        return QChar(u'⊥');
    case '`':
        return QChar(u'‾');
    case '~':
        return QChar(u'∼');
    default:
        return c;
    }
}

// Converts each UTF-16 unit of a copy independently, so the length is kept.
QString symbolToUnicode(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        c = symbolToUnicode(c);
    return out;
}

} // namespace corvix
