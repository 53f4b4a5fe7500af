#include "plot/EmfCanvas.h"

#include "base/Rounding.h"
#include "plot/FontFactory.h"
#include "plot/PolylineReducer.h"
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace corvix {

namespace {

// Record types of the enhanced metafile format.
enum : quint32 {
    kEmrHeader = 1,
    kEmrPolygon = 3,
    kEmrPolyline = 4,
    kEmrEof = 14,
    kEmrSetMapMode = 17,
    kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19,
    kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24,
    kEmrSetBkColor = 25,
    kEmrIntersectClipRect = 30,
    kEmrSaveDc = 33,
    kEmrRestoreDc = 34,
    kEmrSetWorldTransform = 35,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrEllipse = 42,
    kEmrRectangle = 43,
    kEmrRoundRect = 44,
    kEmrArc = 45,
    kEmrStretchDiBits = 81,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutW = 84,
    kEmrPolygon16 = 86,
    kEmrPolyline16 = 87,
    kEmrExtCreatePen = 95,
};

constexpr quint32 kPsNull = 5;
constexpr quint32 kPsGeometric = 0x00010000;
constexpr quint32 kPsEndcapRound = 0x00000000;
constexpr quint32 kPsJoinRound = 0x00000000;
constexpr quint32 kBsSolid = 0;
constexpr quint32 kBsNull = 1;
constexpr quint32 kTransparent = 1;
constexpr quint32 kOpaque = 2;
constexpr quint32 kAlternate = 1;
constexpr quint32 kMmText = 1;
constexpr quint32 kTaTopLeftNoUpdate = 0;
constexpr quint32 kGmCompatible = 1;
constexpr quint32 kGmAdvanced = 2;
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr quint32 kDibRgbColors = 0;
constexpr quint8 kDefaultCharset = 1;

constexpr int kHeaderSize = 108; // with both header extensions
// "application\0picture\0\0", as the format asks.
constexpr char16_t kDescription[] = u"Corvix\0Page\0";
constexpr int kDescriptionChars = sizeof(kDescription) / sizeof(char16_t); // with the final \0

// Figures of up to this many points go into one record as they are; longer ones are thinned.
constexpr std::size_t kSmallFigure = PolylineReducer::kMaxChunk;
// Objects of one kind kept alive for reuse (a symbol's brush and the clear brush alternate).
constexpr std::size_t kCachedPerKind = 8;

enum ObjKind { kPen = 0, kBrush = 1, kFont = 2 };

enum class Figure { Rect, Ellipse, RoundRect };

struct ObjKey {
    int kind = kPen;
    quint32 style = 0; // pen style; brush: solid; font: style bits
    qint32 width = 0;  // pen width; font: height
    quint32 color = 0;
    qint32 escapement = 0;
    QString face;
    bool operator==(const ObjKey&) const = default;
};

struct Obj {
    ObjKey key;
    quint32 handle = 0;
    quint64 used = 0;
};

// An inclusive box of device units; empty while left > right.
struct Box {
    qint64 l = LLONG_MAX, t = LLONG_MAX, r = LLONG_MIN, b = LLONG_MIN;
    bool empty() const { return l > r || t > b; }
    void add(qint64 x, qint64 y) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    void add(const Box& o) {
        if (o.empty())
            return;
        add(o.l, o.t);
        add(o.r, o.b);
    }
    Box grown(qint64 g) const {
        if (empty())
            return *this;
        return Box{l - g, t - g, r + g, b + g};
    }
};

qint32 clamp32(qint64 v) {
    return static_cast<qint32>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

TColor inverted(TColor c) {
    return ~c & 0xFFFFFFu;
}

quint32 linePenStyle(int style) {
    switch (style) {
    case psDash:
    case psDot:
    case psDashDot:
    case psDashDotDot:
        return static_cast<quint32>(style);
    case psClear:
        return kPsNull;
    default: // solid, and inside frame, which is solid on lines
        return 0;
    }
}

// The xor modes mark the screen over a picture (rubber bands); a picture has nothing to mark.
bool xorMode(const CanvasPen& p) {
    return p.mode == PenMode::Xor || p.mode == PenMode::NotXor;
}

bool isSymbolFace(const QString& face) {
    return face.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
}

} // namespace

struct EmfCanvas::Impl {
    QSize size;     // the unturned picture
    QSize fileSize; // the file's picture
    int dpiX = 600, dpiY = 600;
    bool rotate = false;
    bool finished = false;

    QByteArray buf;
    quint32 records = 0;
    Box bounds; // file coordinates

    std::array<std::vector<Obj>, 3> objs;
    std::array<quint32, 3> selected{}; // 0: nothing of ours
    std::vector<quint32> freeHandles;
    quint32 nextHandle = 1;
    quint64 tick = 0;

    // Device context attributes as the player has them; -1: not known (never set).
    struct Attrs {
        qint64 textColor = -1;
        qint64 bkMode = -1;
        qint64 bkColor = -1;
    };
    Attrs attrs;
    // The clip lives inside one saved context; what was selected when it was saved comes back
    // when it is restored, so those objects stay alive until then.
    bool clipSaved = false;
    std::array<quint32, 3> savedSelected{};
    Attrs savedAttrs;
    std::optional<QRect> clip;

    std::vector<QPoint> scratch;
    std::vector<quint32> dx;
    PolylineReducer reducer;

    // ---- writing ----
    char* grow(qsizetype n) {
        const qsizetype at = buf.size();
        if (buf.capacity() < at + n)
            buf.reserve(std::max<qsizetype>(at + n, buf.capacity() * 2));
        buf.resize(at + n);
        return buf.data() + at;
    }
    void u32(quint32 v) { qToLittleEndian<quint32>(v, grow(4)); }
    void i32(qint64 v) { u32(static_cast<quint32>(clamp32(v))); }
    void u16(quint16 v) { qToLittleEndian<quint16>(v, grow(2)); }
    void u8(quint8 v) { *grow(1) = static_cast<char>(v); }
    void f32(float v) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void rectl(qint64 l, qint64 t, qint64 r, qint64 b) {
        i32(l);
        i32(t);
        i32(r);
        i32(b);
    }
    void rectl(const Box& box) {
        if (box.empty())
            rectl(0, 0, -1, -1);
        else
            rectl(box.l, box.t, box.r, box.b);
    }
    qsizetype begin(quint32 type) {
        const qsizetype at = buf.size();
        u32(type);
        u32(0);
        return at;
    }
    void end(qsizetype at) {
        const qsizetype pad = (4 - buf.size() % 4) % 4;
        if (pad)
            std::memset(grow(pad), 0, static_cast<std::size_t>(pad));
        qToLittleEndian<quint32>(static_cast<quint32>(buf.size() - at), buf.data() + at + 4);
        ++records;
    }
    void simple(quint32 type, std::initializer_list<quint32> values) {
        const qsizetype at = begin(type);
        for (quint32 v : values)
            u32(v);
        end(at);
    }

    // ---- coordinates ----
    // A box of picture coordinates in the file's coordinates (through the turn).
    Box toFile(const Box& b) const {
        if (!rotate || b.empty())
            return b;
        const qint64 w = size.width();
        return Box{b.t, w - b.r, b.b, w - b.l};
    }
    // Records the drawn box in the header's bounds and returns it in file coordinates.
    Box drawn(const Box& logical) {
        const Box f = toFile(logical);
        bounds.add(f);
        return f;
    }
    std::optional<QRect> visibleRect() const {
        QRect v(QPoint(0, 0), size);
        if (clip)
            v = v.intersected(clip->isValid() ? *clip : QRect());
        return v;
    }

    // ---- objects ----
    quint32 allocHandle() {
        if (!freeHandles.empty()) {
            const quint32 h = freeHandles.back();
            freeHandles.pop_back();
            return h;
        }
        return nextHandle++;
    }
    bool pinned(int kind, quint32 handle) const {
        return clipSaved && savedSelected[kind] == handle;
    }
    void writeCreate(const ObjKey& k, quint32 handle) {
        switch (k.kind) {
        case kPen:
            if (k.style == kPsNull || k.width <= 1) {
                const qsizetype at = begin(kEmrCreatePen);
                u32(handle);
                u32(k.style);
                i32(k.style == kPsNull ? 0 : 1); // width as a POINTL: x, y unused
                i32(0);
                u32(k.color);
                end(at);
            } else {
                const qsizetype at = begin(kEmrExtCreatePen);
                u32(handle);
                u32(0); // no brush bitmap: offBmi, cbBmi, offBits, cbBits
                u32(0);
                u32(0);
                u32(0);
                u32(kPsGeometric | kPsEndcapRound | kPsJoinRound | k.style);
                u32(static_cast<quint32>(k.width));
                u32(kBsSolid);
                u32(k.color);
                u32(0); // hatch
                u32(0); // no style entries
                end(at);
            }
            break;
        case kBrush: {
            const qsizetype at = begin(kEmrCreateBrushIndirect);
            u32(handle);
            u32(k.style ? kBsSolid : kBsNull);
            u32(k.color);
            u32(0);
            end(at);
            break;
        }
        case kFont: {
            const qsizetype at = begin(kEmrExtCreateFontIndirectW);
            u32(handle);
            // LOGFONTW
            i32(k.width);
            i32(0);
            i32(k.escapement);
            i32(k.escapement); // orientation: the same, so that advanced mode turns glyphs too
            i32((k.style & fsBold) ? 700 : 400);
            u8((k.style & fsItalic) ? 1 : 0);
            u8((k.style & fsUnderline) ? 1 : 0);
            u8((k.style & fsStrikeOut) ? 1 : 0);
            u8(kDefaultCharset);
            u8(0); // out precision
            u8(0); // clip precision
            u8(0); // quality
            u8(0); // pitch and family
            char* face = grow(64);
            std::memset(face, 0, 64);
            const int n = std::min<int>(static_cast<int>(k.face.size()), 31);
            for (int i = 0; i < n; ++i)
                qToLittleEndian<quint16>(k.face.at(i).unicode(), face + 2 * i);
            // The rest of the panose form (full name, style, version, style size, match,
            // reserved, vendor, culture, panose, padding): all unused.
            std::memset(grow(128 + 64 + 24 + 12), 0, 128 + 64 + 24 + 12);
            end(at);
            break;
        }
        }
    }
    void select(const ObjKey& key) {
        const int kind = key.kind;
        std::vector<Obj>& list = objs[kind];
        for (Obj& o : list) {
            if (o.key == key) {
                o.used = ++tick;
                if (selected[kind] != o.handle) {
                    simple(kEmrSelectObject, {o.handle});
                    selected[kind] = o.handle;
                }
                return;
            }
        }
        if (list.size() >= kCachedPerKind) {
            // The least recently used object that the player does not hold selected, now or in
            // the saved context, goes.
            auto victim = list.end();
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->handle == selected[kind] || pinned(kind, it->handle))
                    continue;
                if (victim == list.end() || it->used < victim->used)
                    victim = it;
            }
            if (victim != list.end()) {
                simple(kEmrDeleteObject, {victim->handle});
                freeHandles.push_back(victim->handle);
                list.erase(victim);
            }
        }
        const quint32 h = allocHandle();
        writeCreate(key, h);
        list.push_back(Obj{key, h, ++tick});
        simple(kEmrSelectObject, {h});
        selected[kind] = h;
    }
    void selectPen(quint32 style, int width, TColor color) {
        ObjKey k;
        k.kind = kPen;
        k.style = style;
        k.width = style == kPsNull ? 0 : std::max(1, width);
        k.color = style == kPsNull ? 0 : color;
        select(k);
    }
    void selectBrush(bool solid, TColor color) {
        ObjKey k;
        k.kind = kBrush;
        k.style = solid ? 1 : 0;
        k.color = solid ? color : 0;
        select(k);
    }
    void selectFont(const CanvasFont& f) {
        ObjKey k;
        k.kind = kFont;
        // The Symbol font's letters are written as the Unicode characters they show, which a
        // Symbol-encoded font would not find. Times New Roman has them, and its metric twin is
        // the face the program measures Symbol text with.
        k.face = isSymbolFace(f.face) ? QStringLiteral("Times New Roman") : f.face.trimmed();
        k.width = f.height == 0 ? -13 : f.height; // FontFactory's size for height 0
        k.style = static_cast<quint32>(f.style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
        k.escapement = f.escapement;
        select(k);
    }

    // ---- attributes ----
    void setTextColor(TColor c) {
        if (attrs.textColor != static_cast<qint64>(c)) {
            simple(kEmrSetTextColor, {c});
            attrs.textColor = c;
        }
    }
    void setBkMode(quint32 m) {
        if (attrs.bkMode != static_cast<qint64>(m)) {
            simple(kEmrSetBkMode, {m});
            attrs.bkMode = m;
        }
    }
    void setBkColor(TColor c) {
        if (attrs.bkColor != static_cast<qint64>(c)) {
            simple(kEmrSetBkColor, {c});
            attrs.bkColor = c;
        }
    }

    // ---- figures ----
    static bool fits16(std::span<const QPoint> pts) {
        for (const QPoint& p : pts)
            if (p.x() < -32768 || p.x() > 32767 || p.y() < -32768 || p.y() > 32767)
                return false;
        return true;
    }
    static Box boxOf(std::span<const QPoint> pts) {
        Box b;
        for (const QPoint& p : pts)
            b.add(p.x(), p.y());
        return b;
    }
    // One POLYLINE or POLYGON record, in the 16-bit form when every point fits.
    void writePoly(bool polygon, std::span<const QPoint> pts, int penGrow) {
        const Box fileBox = drawn(boxOf(pts).grown(penGrow));
        const bool small = fits16(pts);
        const quint32 type = polygon ? (small ? kEmrPolygon16 : kEmrPolygon)
                                     : (small ? kEmrPolyline16 : kEmrPolyline);
        const qsizetype at = begin(type);
        rectl(fileBox);
        u32(static_cast<quint32>(pts.size()));
        if (small) {
            char* p = grow(static_cast<qsizetype>(pts.size()) * 4);
            for (const QPoint& q : pts) {
                qToLittleEndian<qint16>(static_cast<qint16>(q.x()), p);
                qToLittleEndian<qint16>(static_cast<qint16>(q.y()), p + 2);
                p += 4;
            }
        } else {
            char* p = grow(static_cast<qsizetype>(pts.size()) * 8);
            for (const QPoint& q : pts) {
                qToLittleEndian<qint32>(q.x(), p);
                qToLittleEndian<qint32>(q.y(), p + 4);
                p += 8;
            }
        }
        end(at);
    }

    // Lines: a round-capped, round-joined pen; solid lines thinned by the reducer and written
    // run by run, dashed ones whole so that their pattern runs on unbroken.
    void strokeLine(const CanvasPen& pen, std::span<const QPoint> pts, bool closed) {
        Impl& d = *this;
        if (pen.style == psClear || pts.size() < 2 || xorMode(pen))
            return;
        const std::optional<QRect> vis = d.visibleRect();
        if (vis && vis->isEmpty())
            return;
        const int w = std::max(1, pen.width);
        const TColor color = pen.mode == PenMode::InvertedCopy ? inverted(pen.color) : pen.color;
        const quint32 style = linePenStyle(pen.style);
        d.selectPen(style, w, color);
        const int grow = w / 2 + 1;
        if (style != 0) {
            if (closed) {
                d.scratch.assign(pts.begin(), pts.end());
                d.scratch.push_back(pts.front());
                d.writePoly(false, d.scratch, grow);
            } else {
                d.writePoly(false, pts, grow);
            }
            return;
        }
        d.reducer.reduceLine(pts, w, vis, closed);
        // A closed run starts and ends at the same point; round caps there draw the join.
        for (std::size_t i = 0; i < d.reducer.runCount(); ++i) {
            const std::span<const QPoint> run = d.reducer.run(i);
            if (run.size() >= 2)
                d.writePoly(false, run, grow);
            else if (run.size() == 1) {
                const std::array<QPoint, 2> dot{run[0], run[0]};
                d.writePoly(false, dot, grow);
            }
        }
    }

    void boxFigure(const CanvasPen& pen, const CanvasBrush& brush, Figure fig, int left, int top,
                   int right, int bottom, int w, int h) {
        Impl& d = *this;
        if (xorMode(pen))
            return;
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        if (right - left < 1 || bottom - top < 1)
            return;
        const bool inv = pen.mode == PenMode::InvertedCopy;
        const TColor penColor = inv ? inverted(pen.color) : pen.color;
        const TColor fillColor = inv ? inverted(brush.color) : brush.color;
        const int pw = std::max(1, pen.width);
        auto write = [&](int l, int t, int r, int b, int cw, int ch, int grow) {
            const Box f = d.drawn(Box{l, t, r, b}.grown(grow));
            const quint32 type = fig == Figure::Rect      ? kEmrRectangle
                                 : fig == Figure::Ellipse ? kEmrEllipse
                                                          : kEmrRoundRect;
            const qsizetype at = d.begin(type);
            (void)f;
            d.rectl(l, t, r, b);
            if (fig == Figure::RoundRect) {
                d.i32(std::max(0, cw));
                d.i32(std::max(0, ch));
            }
            d.end(at);
        };
        if (pen.style == psInsideFrame && pw > 1) {
            if (right - left < pw || bottom - top < pw) {
                // The frame fills the whole box. Without a pen the figure loses its right and
                // bottom row, hence the one more.
                d.selectPen(kPsNull, 0, 0);
                d.selectBrush(true, penColor);
                write(left, top, right + 1, bottom + 1, w, h, 0);
                return;
            }
            // Inside frame: the outline's outer edge is the box's edge. Written as a solid pen on
            // the inset box, which every player draws the same.
            const int a = pw / 2;
            d.selectPen(0, pw, penColor);
            d.selectBrush(brush.solid, fillColor);
            write(left + a, top + a, right - pw + a + 1, bottom - pw + a + 1, w - 2 * a, h - 2 * a,
                  pw / 2 + 1);
            return;
        }
        const quint32 style = linePenStyle(pen.style);
        d.selectPen(style, pw, penColor);
        d.selectBrush(brush.solid, fillColor);
        write(left, top, right, bottom, w, h, style == kPsNull ? 0 : pw / 2 + 1);
    }
};

EmfCanvas::EmfCanvas(QSize size, int dpiX, int dpiY, bool rotateLeft)
    : d_(std::make_unique<Impl>()) {
    Impl& d = *d_;
    d.size = QSize(std::max(1, size.width()), std::max(1, size.height()));
    d.rotate = rotateLeft;
    d.fileSize = rotateLeft ? d.size.transposed() : d.size;
    d.dpiX = dpiX > 0 ? dpiX : 600;
    d.dpiY = dpiY > 0 ? dpiY : 600;
    d.buf.reserve(64 * 1024);

    // The header is completed by finish(); its description follows it.
    const qsizetype at = d.begin(kEmrHeader);
    std::memset(d.grow(kHeaderSize - 8), 0, kHeaderSize - 8);
    for (int i = 0; i < kDescriptionChars; ++i)
        d.u16(kDescription[i]);
    d.end(at);

    d.simple(kEmrSetMapMode, {kMmText});
    if (rotateLeft) {
        // x' = y, y' = w − x.
        const qsizetype t = d.begin(kEmrSetWorldTransform);
        d.f32(0.0f);
        d.f32(-1.0f);
        d.f32(1.0f);
        d.f32(0.0f);
        d.f32(0.0f);
        d.f32(static_cast<float>(d.size.width()));
        d.end(t);
    }
    d.simple(kEmrSetPolyFillMode, {kAlternate});
    d.simple(kEmrSetTextAlign, {kTaTopLeftNoUpdate});
    d.setBkMode(kTransparent);
}

EmfCanvas::~EmfCanvas() = default;

void EmfCanvas::strokeRun(std::span<const QPoint> run) {
    if (!d_->finished)
        d_->strokeLine(pen_, run, false);
}

void EmfCanvas::polyline(std::span<const QPoint> pts) {
    flush();
    if (d_->finished)
        return;
    d_->strokeLine(pen_, pts, false);
}

void EmfCanvas::polygon(std::span<const QPoint> pts) {
    flush();
    Impl& d = *d_;
    if (d.finished || pts.empty() || xorMode(pen_))
        return;
    const bool fill = brush_.solid && pts.size() >= 3;
    const bool inv = pen_.mode == PenMode::InvertedCopy;
    const TColor fillColor = inv ? inverted(brush_.color) : brush_.color;
    if (!fill) {
        d.strokeLine(pen_, pts, true);
        return;
    }
    const int w = std::max(1, pen_.width);
    if (pts.size() <= kSmallFigure) {
        // A small figure is one record, as a drawing program would expect to find it.
        const TColor penColor = inv ? inverted(pen_.color) : pen_.color;
        d.selectPen(linePenStyle(pen_.style), w, penColor);
        d.selectBrush(true, fillColor);
        d.writePoly(true, pts, pen_.style == psClear ? 0 : w / 2 + 1);
        return;
    }
    d.selectPen(kPsNull, 0, 0);
    d.selectBrush(true, fillColor);
    d.reducer.reduceFill(pts);
    d.writePoly(true, d.reducer.run(0), 0);
    d.strokeLine(pen_, pts, true);
}

void EmfCanvas::rectangle(int left, int top, int right, int bottom) {
    flush();
    if (!d_->finished)
        d_->boxFigure(pen_, brush_, Figure::Rect, left, top, right, bottom, 0, 0);
}

void EmfCanvas::ellipse(int left, int top, int right, int bottom) {
    flush();
    if (!d_->finished)
        d_->boxFigure(pen_, brush_, Figure::Ellipse, left, top, right, bottom, 0, 0);
}

void EmfCanvas::roundRect(int left, int top, int right, int bottom, int w, int h) {
    flush();
    if (!d_->finished)
        d_->boxFigure(pen_, brush_, Figure::RoundRect, left, top, right, bottom, w, h);
}

void EmfCanvas::arc(int left, int top, int right, int bottom, QPoint start, QPoint end) {
    flush();
    Impl& d = *d_;
    if (d.finished || pen_.style == psClear || xorMode(pen_))
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    const int pw = std::max(1, pen_.width);
    if (pen_.style == psInsideFrame && pw > 1 && right - left > pw && bottom - top > pw) {
        const int a = pw / 2;
        right = right - pw + a + 1;
        bottom = bottom - pw + a + 1;
        left += a;
        top += a;
    }
    const TColor c = pen_.mode == PenMode::InvertedCopy ? inverted(pen_.color) : pen_.color;
    d.selectPen(linePenStyle(pen_.style), pw, c);
    d.drawn(Box{left, top, right, bottom}.grown(pw / 2 + 1));
    // The same ray twice is the whole ellipse. Written as an unfilled ellipse, because some
    // readers turn an arc that ends where it starts into nothing.
    const qint64 cx2 = qint64(left) + right, cy2 = qint64(top) + bottom;
    const qint64 sx = 2 * qint64(start.x()) - cx2, sy = 2 * qint64(start.y()) - cy2;
    const qint64 ex = 2 * qint64(end.x()) - cx2, ey = 2 * qint64(end.y()) - cy2;
    if ((sx != 0 || sy != 0) && sx * ey - sy * ex == 0 && sx * ex + sy * ey > 0) {
        d.selectBrush(false, 0);
        const qsizetype at = d.begin(kEmrEllipse);
        d.rectl(left, top, right, bottom);
        d.end(at);
        return;
    }
    const qsizetype at = d.begin(kEmrArc);
    d.rectl(left, top, right, bottom);
    d.i32(start.x());
    d.i32(start.y());
    d.i32(end.x());
    d.i32(end.y());
    d.end(at);
}

void EmfCanvas::fillRect(const QRect& r, TColor color) {
    flush();
    Impl& d = *d_;
    if (d.finished || r.width() <= 0 || r.height() <= 0)
        return;
    d.selectPen(kPsNull, 0, 0);
    d.selectBrush(true, color);
    // Without a pen a rectangle loses its right and bottom row: one more covers r exactly.
    const qint64 l = r.left(), t = r.top();
    const qint64 rr = l + r.width() + 1, b = t + r.height() + 1;
    d.drawn(Box{l, t, rr - 2, b - 2});
    const qsizetype at = d.begin(kEmrRectangle);
    d.rectl(l, t, rr, b);
    d.end(at);
}

void EmfCanvas::focusRect(const QRect&) {
    // An xor mark for the screen; a picture has none.
    flush();
}

void EmfCanvas::setPixel(int x, int y, TColor color) {
    fillRect(QRect(x, y, 1, 1), color);
}

std::vector<quint32> textAdvances(const QFont& font, const QString& text,
                                  qsizetype* unitsMeasured) {
    // Up to this length every prefix is measured whole, as the layout would measure it. A
    // longer text is measured piece by piece: a prefix is the width of the pieces before it
    // plus a prefix of its own piece, so the work stays linear in the text (shaping a
    // thousand combining marks as a thousand prefixes took minutes). The font has no
    // kerning, so whole pieces add up to the whole.
    constexpr qsizetype kWholeUpTo = 256;
    constexpr qsizetype kPiece = 64;
    const QFontMetricsF m(font);
    const qsizetype n = text.size();
    std::vector<quint32> dx(static_cast<std::size_t>(n), 0);
    qsizetype measured = 0;
    auto width = [&](qsizetype from, qsizetype len) {
        measured += len;
        return m.horizontalAdvance(text.mid(from, len));
    };
    // Only a long text is cut into pieces, so only it needs its character boundaries.
    std::optional<QTextBoundaryFinder> graphemes;
    if (n > kWholeUpTo)
        graphemes.emplace(QTextBoundaryFinder::Grapheme, text);
    double base = 0;        // width of the pieces before `start`
    qsizetype start = 0;    // first unit of the current piece
    qsizetype pieceEnd = n; // one past its last unit
    auto nextPieceEnd = [&](qsizetype from) {
        if (n <= kWholeUpTo)
            return n;
        qsizetype end = std::min(n, from + kPiece);
        if (end < n) {
            // Back to the last character boundary inside the piece, when there is one.
            for (qsizetype at = end; at > from; --at) {
                graphemes->setPosition(static_cast<int>(at));
                if (graphemes->isAtBoundary()) {
                    end = at;
                    break;
                }
            }
            if (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
                ++end; // never split a pair
        }
        return end;
    };
    pieceEnd = nextPieceEnd(0);
    int prev = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (i == pieceEnd) {
            base += width(start, pieceEnd - start);
            start = pieceEnd;
            pieceEnd = nextPieceEnd(start);
        }
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            continue; // the pair's advance goes on its second unit
        const int pos = roundEven(base + width(start, i + 1 - start));
        dx[static_cast<std::size_t>(i)] = static_cast<quint32>(std::max(0, pos - prev));
        prev = std::max(prev, pos);
    }
    if (n > kWholeUpTo && n > 0) {
        // The advances add up to the width the layout measured for the whole text.
        const int total = roundEven(width(0, n));
        quint32& last = dx.back();
        last = static_cast<quint32>(std::max<qint64>(0, qint64(last) + total - prev));
    }
    if (unitsMeasured)
        *unitsMeasured = measured;
    return dx;
}

void EmfCanvas::textOut(int x, int y, const QString& text) {
    flush();
    Impl& d = *d_;
    if (d.finished || text.isEmpty())
        return;
    const QString shown = isSymbolFace(font_.face) ? symbolToUnicode(text) : text;
    const int n = static_cast<int>(shown.size());

    // One advance per UTF-16 unit from the layout's own metrics: the glyphs land where the
    // program measured them, whatever font the player finds.
    d.dx = textAdvances(FontFactory::font(font_), shown);
    const int tw = FontFactory::textWidth(font_, shown);
    const int th = FontFactory::textHeight(font_, shown);

    d.selectFont(font_);
    d.setTextColor(font_.color);
    if (brush_.solid) {
        d.setBkMode(kOpaque);
        d.setBkColor(brush_.color);
    } else {
        d.setBkMode(kTransparent);
    }

    // The text's box turned about its anchor, counter-clockwise on the page (y down).
    const double a = font_.escapement / 10.0 * std::numbers::pi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    Box box;
    for (const auto& [u, v] : {std::pair<double, double>{0, 0},
                               {double(tw), 0},
                               {0, double(th)},
                               {double(tw), double(th)}}) {
        box.add(static_cast<qint64>(std::floor(x + u * ca + v * sa)),
                static_cast<qint64>(std::floor(y - u * sa + v * ca)));
    }
    const Box fileBox = d.drawn(box.grown(1));

    const qsizetype at = d.begin(kEmrExtTextOutW);
    d.rectl(fileBox);
    d.u32(d.rotate ? kGmAdvanced : kGmCompatible);
    d.f32(static_cast<float>(2540.0 / d.dpiX)); // page units to 0.01 mm
    d.f32(static_cast<float>(2540.0 / d.dpiY));
    d.i32(x);
    d.i32(y);
    d.u32(static_cast<quint32>(n));
    const quint32 offString = 76;
    const quint32 stringBytes = static_cast<quint32>((2 * n + 3) / 4 * 4);
    d.u32(offString);
    d.u32(0);              // options
    d.rectl(0, 0, -1, -1); // no clipping or opaque rectangle
    d.u32(offString + stringBytes);
    char* s = d.grow(stringBytes);
    std::memset(s, 0, stringBytes);
    for (int i = 0; i < n; ++i)
        qToLittleEndian<quint16>(shown.at(i).unicode(), s + 2 * i);
    char* p = d.grow(static_cast<qsizetype>(n) * 4);
    for (int i = 0; i < n; ++i)
        qToLittleEndian<quint32>(d.dx[static_cast<std::size_t>(i)], p + 4 * i);
    d.end(at);
}

void EmfCanvas::setClipRect(const std::optional<QRect>& r) {
    flush();
    Impl& d = *d_;
    if (d.finished || r == d.clip)
        return;
    if (d.clipSaved) {
        d.simple(kEmrRestoreDc, {static_cast<quint32>(-1)});
        d.selected = d.savedSelected;
        d.attrs = d.savedAttrs;
        d.clipSaved = false;
    }
    d.clip = r;
    if (!r)
        return;
    d.simple(kEmrSaveDc, {});
    d.savedSelected = d.selected;
    d.savedAttrs = d.attrs;
    d.clipSaved = true;
    // Right and bottom edges are outside the clip, as QRect's are.
    const qint64 l = r->left(), t = r->top();
    const qint64 w = std::max(0, r->width()), h = std::max(0, r->height());
    const qsizetype at = d.begin(kEmrIntersectClipRect);
    d.rectl(l, t, l + w, t + h);
    d.end(at);
}

void EmfCanvas::stretchImage(const QRect& target, const QImage& image) {
    flush();
    Impl& d = *d_;
    if (d.finished || image.isNull() || target.width() == 0 || target.height() == 0)
        return;
    // A negative width or height mirrors the picture; the bitmap is mirrored here so that every
    // player shows it the same.
    const bool mirrorX = target.width() < 0;
    const bool mirrorY = target.height() < 0;
    const int x = mirrorX ? target.left() + target.width() : target.left();
    const int y = mirrorY ? target.top() + target.height() : target.top();
    const int tw = std::abs(target.width());
    const int th = std::abs(target.height());
    QImage img = image;
    if (mirrorX || mirrorY)
        img = img.mirrored(mirrorX, mirrorY);
    // More pixels than the printer has under the picture would only make the file larger.
    if (img.width() > tw || img.height() > th)
        img = img.scaled(std::min(img.width(), tw), std::min(img.height(), th),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A 24-bit bitmap; transparent parts show the paper, as a bitmap blit cannot blend.
    if (img.hasAlphaChannel()) {
        QImage flat(img.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, img);
        img = flat;
    }
    img = img.convertToFormat(QImage::Format_RGB888);
    const int iw = img.width(), ih = img.height();
    const quint32 stride = static_cast<quint32>((iw * 3 + 3) / 4 * 4);
    const quint32 bitsSize = stride * static_cast<quint32>(ih);

    const Box fileBox = d.drawn(Box{x, y, qint64(x) + tw - 1, qint64(y) + th - 1});
    const qsizetype at = d.begin(kEmrStretchDiBits);
    d.rectl(fileBox);
    d.i32(x);
    d.i32(y);
    d.i32(0); // source x, y, width, height
    d.i32(0);
    d.i32(iw);
    d.i32(ih);
    d.u32(80); // bitmap info offset and size
    d.u32(40);
    d.u32(120); // bits offset and size
    d.u32(bitsSize);
    d.u32(kDibRgbColors);
    d.u32(kSrcCopy);
    d.i32(tw);
    d.i32(th);
    // BITMAPINFOHEADER: bottom-up rows, 24 bits, uncompressed.
    d.u32(40);
    d.i32(iw);
    d.i32(ih);
    d.u16(1);
    d.u16(24);
    d.u32(0);
    d.u32(bitsSize);
    d.i32(0);
    d.i32(0);
    d.u32(0);
    d.u32(0);
    char* bits = d.grow(bitsSize);
    for (int row = 0; row < ih; ++row) {
        const uchar* src = img.constScanLine(ih - 1 - row);
        char* dst = bits + static_cast<qsizetype>(row) * stride;
        for (int i = 0; i < iw; ++i) {
            dst[3 * i] = static_cast<char>(src[3 * i + 2]);
            dst[3 * i + 1] = static_cast<char>(src[3 * i + 1]);
            dst[3 * i + 2] = static_cast<char>(src[3 * i]);
        }
        std::memset(dst + 3 * iw, 0, stride - static_cast<quint32>(3 * iw));
    }
    d.end(at);
}

QByteArray EmfCanvas::finish() {
    Impl& d = *d_;
    if (d.finished)
        return d.buf;
    flush();
    if (d.clipSaved) {
        d.simple(kEmrRestoreDc, {static_cast<quint32>(-1)});
        d.clipSaved = false;
    }
    d.simple(kEmrEof, {0, 16, 20}); // no palette; the last field repeats the record's size
    d.finished = true;

    // Completing the header.
    const QSize fs = d.fileSize;
    Box bounds = d.bounds;
    if (!bounds.empty()) {
        bounds.l = std::max<qint64>(bounds.l, 0);
        bounds.t = std::max<qint64>(bounds.t, 0);
        bounds.r = std::min<qint64>(bounds.r, fs.width() - 1);
        bounds.b = std::min<qint64>(bounds.b, fs.height() - 1);
    }
    // The reference device is a whole number of 5-inch steps covering the picture, so that
    // its pixels per millimetre are exactly the printer's.
    const int steps = std::max(
        1, static_cast<int>(std::ceil(
               std::max(fs.width() / double(d.dpiX), fs.height() / double(d.dpiY)) / 5.0)));
    const QByteArray& b = d.buf;
    char* h = d.buf.data();
    auto put = [h](int off, qint64 v) {
        qToLittleEndian<quint32>(static_cast<quint32>(clamp32(v)), h + off);
    };
    if (bounds.empty()) {
        put(8, 0);
        put(12, 0);
        put(16, -1);
        put(20, -1);
    } else {
        put(8, bounds.l);
        put(12, bounds.t);
        put(16, bounds.r);
        put(20, bounds.b);
    }
    // The frame: the whole picture in 0.01 mm, right and bottom inclusive.
    put(24, 0);
    put(28, 0);
    put(32, roundEven(fs.width() * 2540.0 / d.dpiX) - 1);
    put(36, roundEven(fs.height() * 2540.0 / d.dpiY) - 1);
    put(40, 0x464D4520); // " EMF"
    put(44, 0x00010000);
    put(48, b.size());
    put(52, d.records);
    qToLittleEndian<quint16>(static_cast<quint16>(std::min<quint32>(d.nextHandle, 0xFFFF)), h + 56);
    qToLittleEndian<quint16>(0, h + 58);
    put(60, kDescriptionChars);
    put(64, kHeaderSize);
    put(68, 0); // palette entries
    put(72, qint64(steps) * 5 * d.dpiX);
    put(76, qint64(steps) * 5 * d.dpiY);
    put(80, qint64(steps) * 127);
    put(84, qint64(steps) * 127);
    put(88, 0); // no pixel format
    put(92, 0);
    put(96, 0); // no OpenGL
    put(100, qint64(steps) * 127000);
    put(104, qint64(steps) * 127000);
    return d.buf;
}

} // namespace corvix
