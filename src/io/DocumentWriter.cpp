// Writing the document file: version 17, built in one buffer.
#include "io/DocumentFile.h"

#include "base/NumberText.h"
#include "base/Rounding.h"
#include "data/RecordText.h"
#include "data/TextEncoding.h"
#include "io/DocumentFormat.h"
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace corvix {

namespace {

using docfile::kOptionBits;

long long colourNumber(TColor c) {
    return static_cast<std::int32_t>(c);
}

// A number that is not finite would make the file unreadable (the reader refuses it, as it
// must refuse damaged files); it is stored as 0 so that the rest of the document survives.
double storable(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Bytes above 127 and line ends in a word of eight bytes: nonzero when there is one.
inline std::uint64_t specialBytes(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t cr = w ^ (kOnes * '\r');
    const std::uint64_t lf = w ^ (kOnes * '\n');
    // A zero byte in cr or lf marks a line end (exact as a yes or no, which is all that is
    // asked); the high bit of w a byte above 127.
    return ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHigh) | (w & kHigh);
}

// Copies a cell's n bytes to dst and tells whether they go to the file as they are: none
// above 127 and none ending a line. Cells are short: a few word moves beat a library call.
inline bool copyPlain(char* dst, const char* s, size_t n) {
    std::uint64_t w;
    if (n >= 8) {
        std::uint64_t last;
        std::memcpy(&last, s + n - 8, 8);
        std::uint64_t found = specialBytes(last);
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, s + i, 8);
            found |= specialBytes(w);
            std::memcpy(dst + i, &w, 8);
        }
        std::memcpy(dst + n - 8, &last, 8); // overlaps the word before it
        return found == 0;
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
        return specialBytes(a | std::uint64_t(b) << 32) == 0;
    }
    bool plain = true;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        plain = plain && c < 0x80 && c != '\r' && c != '\n';
        dst[i] = s[i];
    }
    return plain;
}

// Builds the file in one buffer, every line ended by CR LF. Texts go in as UTF-8; a document
// that is ASCII throughout (most are) is done when the last line is written. Otherwise the
// encoding is settled at the end: Windows-1252 when every character fits and those bytes
// cannot be taken for UTF-8 (the reader takes valid UTF-8 as UTF-8), else UTF-8 as written.
class DocWriter {
  public:
    explicit DocWriter(qsizetype expected) {
        buf_.resize(std::max<qsizetype>(expected, 4096));
        at_ = buf_.data();
        end_ = at_ + buf_.size();
    }

    void writeI(long long v) {
        char* p = room(24);
        p = std::to_chars(p, p + 24, v).ptr;
        endLine(p);
    }
    void writeI10(long long v) { writeAscii(formatI10(v)); }
    void writeR(double v) { writeAscii(formatR(storable(v))); }
    void writeF(double v, int width, int decimals) {
        writeAscii(formatFixed(storable(v), width, decimals));
    }
    void writeB(bool v) { writeAscii(v ? std::string_view("TRUE") : std::string_view("FALSE")); }
    void writePen(const TPen& pen) {
        writeI10(pen.Width);
        writeI10(colourNumber(pen.Color));
        writeI(pen.Style);
    }
    void writeFont(const TFont& font) {
        writeS(font.Name);
        writeI10(font.Style);
        writeI10(roundEven(font.Size));
        writeI10(colourNumber(font.Color));
    }

    // A line break inside the text would split the record; it is written as a blank.
    void writeS(QStringView text) {
        const qsizetype n = text.size();
        char* p = room(n);
        const QChar* s = text.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c >= 0x80)
                return writeWide(text);
            p[i] = c == u'\r' || c == u'\n' ? ' ' : static_cast<char>(c);
        }
        endLine(p + n);
    }

    // A cell's UTF-8 text, which the column keeps valid only as long as it is not written.
    void writeCell(std::string_view utf8) {
        const size_t n = utf8.size();
        char* p = room(qsizetype(n));
        if (!copyPlain(p, utf8.data(), n))
            return writeS(QString::fromUtf8(utf8.data(), qsizetype(n)));
        endLine(p + n);
    }

    // Lines already ended by CR LF (a record another writer made).
    void writeLines(const QString& text) {
        if (!isAsciiText(text)) {
            noteWide(text);
            append(text.toUtf8());
            return;
        }
        const qsizetype n = text.size();
        char* p = room(n);
        const QChar* s = text.data();
        for (qsizetype i = 0; i < n; ++i)
            p[i] = static_cast<char>(s[i].unicode());
        at_ = p + n;
    }

    void writeAscii(std::string_view ascii) {
        char* p = room(qsizetype(ascii.size()));
        std::memcpy(p, ascii.data(), ascii.size());
        endLine(p + ascii.size());
    }

    QByteArray finish() {
        buf_.resize(at_ - buf_.constData());
        if (!wide_ || !fits_)
            return std::move(buf_);
        // Every character fits Windows-1252: those bytes, unless they read as UTF-8.
        QByteArray cp;
        cp.reserve(buf_.size());
        QStringDecoder utf8(QStringDecoder::Utf8);
        constexpr qsizetype kPiece = 1 << 20;
        qsizetype from = 0;
        while (from < buf_.size()) {
            // Pieces end after a line end, so that no character is cut.
            qsizetype to = std::min(from + kPiece, buf_.size());
            if (to < buf_.size()) {
                const qsizetype lf = buf_.indexOf('\n', to - 1);
                to = lf < 0 ? buf_.size() : lf + 1;
            }
            const QByteArray piece =
                encodeWindows1252(QString::fromUtf8(buf_.constData() + from, to - from));
            (void)QString(utf8.decode(piece));
            cp += piece;
            from = to;
        }
        return utf8.hasError() ? cp : std::move(buf_);
    }

  private:
    QByteArray buf_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    bool wide_ = false; // a character above 127 was written
    bool fits_ = true;  // every character fits Windows-1252

    static bool isAsciiText(QStringView text) {
        for (QChar c : text)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    }

    // Room for n more bytes and a line end; returns where they go.
    char* room(qsizetype n) {
        if (end_ - at_ < n + 2) {
            const qsizetype used = at_ - buf_.constData();
            buf_.resize(std::max(used + n + 2, buf_.size() * 2));
            at_ = buf_.data() + used;
            end_ = buf_.data() + buf_.size();
        }
        return at_;
    }
    void endLine(char* p) {
        p[0] = '\r';
        p[1] = '\n';
        at_ = p + 2;
    }
    void append(const QByteArray& bytes) {
        char* p = room(bytes.size());
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        at_ = p + bytes.size();
    }
    void noteWide(QStringView text) {
        wide_ = true;
        fits_ = fits_ && fitsWindows1252(text);
    }
    void writeWide(QStringView text) {
        QString t = text.toString();
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
        noteWide(t);
        append(t.toUtf8());
        endLine(room(0));
    }
};

// Fields of a fixed width side by side. While every value fits, the line is exactly the
// fields (the reader cuts it by width); a value too wide for its field would run into its
// neighbour and make the line unreadable, so then a field that would touch the one before
// it is set apart by a space (a minus sign sets itself apart).
std::string fieldsLine(const std::vector<std::string>& fields, int width) {
    bool overflow = false;
    for (const std::string& f : fields)
        overflow = overflow || f.size() > size_t(width);
    std::string s;
    for (const std::string& f : fields) {
        if (overflow && !s.empty() && s.back() != ' ' && !f.empty() && f.front() != ' ' &&
            f.front() != '-')
            s += ' ';
        s += f;
    }
    return s;
}

std::string numbersLine(std::initializer_list<double> values, int width, int decimals) {
    std::vector<std::string> fields;
    for (double v : values)
        fields.push_back(formatFixed(storable(v), width, decimals));
    return fieldsLine(fields, width);
}

std::string integersLine(std::initializer_list<long long> values) {
    std::vector<std::string> fields;
    for (long long v : values)
        fields.push_back(formatI10(v));
    return fieldsLine(fields, 10);
}

// A text's lines, split at CR LF, CR or LF; an empty text is one empty line.
QList<QStringView> textLines(const QString& text) {
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(all.sliced(start, i - start));
            if (c == u'\r' && i + 1 < all.size() && all.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    lines.append(all.sliced(start));
    return lines;
}

void writeTextBox(DocWriter& w, const TTextBox& t) {
    w.writeF(t.XOrig, 10, 3);
    w.writeF(t.YOrig, 10, 3);
    w.writeI10(t.Drawn.left);
    w.writeI10(t.Drawn.top);
    w.writeI10(t.Drawn.right);
    w.writeI10(t.Drawn.bottom);
    w.writeI10(t.Angle);
    const QList<QStringView> lines = textLines(t.Text);
    w.writeI(lines.size());
    for (QStringView l : lines)
        w.writeS(l);
    w.writeB(t.DefaultFont);
    w.writeB(t.Transparent);
    w.writeB(t.Border);
    w.writeFont(t.Font);
    w.writeI(t.Plot);
    w.writeI(t.TitleKind);
    w.writeI(colourNumber(t.Colour));
    w.writeF(t.BorderFrame, 10, 3);
}

void writeShape(DocWriter& w, const TGShape& s) {
    w.writeI(s.Type);
    w.writeF(s.XOrig, 10, 3);
    w.writeF(s.YOrig, 10, 3);
    w.writeF(s.Width, 10, 3);
    w.writeF(s.Height, 10, 3);
    w.writeI(s.Plot);
    w.writeI(colourNumber(s.Brush.Color));
    w.writeI(s.Brush.Style);
    w.writePen(s.Pen);
}

void writeDrawProps(DocWriter& w, const TDrawProps& p) {
    w.writeF(p.AngleA, 15, 7);
    w.writeF(p.AngleB, 15, 7);
    w.writeF(static_cast<double>(p.XScale), 15, 7);
    w.writeF(static_cast<double>(p.YScale), 15, 7);
    w.writeF(static_cast<double>(p.XOffset), 15, 7);
    w.writeF(static_cast<double>(p.YOffset), 15, 7);
    w.writeI10(p.Tag1);
    w.writeI10(p.Tag2);
    w.writeF(p.Margin, 15, 7);
    int bits = 0;
    for (const auto& o : kOptionBits)
        if (p.hasOption(o.letter))
            bits |= o.bit;
    w.writeI10(bits);
    w.writeF(p.Rotation[0], 15, 7);
    w.writeF(p.Rotation[1], 15, 7);
    w.writeF(p.Rotation[3], 15, 7);
    w.writeF(p.Rotation[4], 15, 7);
}

void writePlot(DocWriter& w, const TPlotBox& p) {
    w.writeI(p.Type);
    w.writeS(p.Name);
    writeDrawProps(w, p.DrawProps);
    for (double v : {p.XMin, p.XMax, p.YMin, p.YMax, p.XInc, p.YInc})
        w.writeR(v);
    w.writeI10(p.XDiv);
    w.writeI10(p.YDiv);
    w.writeR(p.XCross);
    w.writeR(p.YCross);
    w.writeF(p.TickSize, 10, 3);
    w.writeF(p.Width, 10, 3);
    w.writeF(p.Height, 10, 3);
    w.writeI10(p.XLabels);
    w.writeI10(p.YLabels);
    writeTextBox(w, p.XTitle);
    writeTextBox(w, p.YTitle);
    for (bool b : {p.PlotBorder, p.AutoPosX,   p.AutoPosY,     p.PosLegend,   p.SizeLegend,
                   p.AutoXAxis,  p.AutoYAxis,  p.AutoXInc,     p.AutoYInc,    p.AutoXCross,
                   p.AutoYCross, p.ShowXAxis,  p.ShowYAxis,    p.ShowXLabels, p.ShowYLabels,
                   p.ShowXGrid,  p.ShowYGrid,  p.ShowXHalf,    p.ShowYHalf,   p.XMinorGrid,
                   p.YMinorGrid, p.ShowLegend, p.ShowGridTics, p.Border,      p.ShowAxisTics})
        w.writeB(b);
    w.writeFont(p.LegendFont);
    w.writeB(p.DefaultFont);
    w.writeI10(p.Rows);
    w.writeI10(p.LegendPos);
    w.writeB(p.SizeBy);
    w.writeB(p.ClipX);
    w.writeB(p.ClipY);
    w.writeR(p.LegendX);
    w.writeR(p.LegendY);
    w.writeR(p.LegendWidth);
    w.writeR(p.LegendHeight);
    w.writeF(p.XOff, 10, 3);
    w.writeF(p.YOff, 10, 3);
    w.writeB(p.Visible);
}

void writeImage(DocWriter& w, const TPlotImage& img) {
    w.writeS(img.FileName);
    w.writeAscii(numbersLine({img.XOrig, img.YOrig}, 10, 3));
    w.writeAscii(numbersLine({img.Width, img.Height}, 10, 3));
    w.writeF(img.Ratio, 10, 3);
    w.writeB(img.Border);
    w.writeB(img.AR);
}

void writePage(DocWriter& w, const TPlotPage& page) {
    w.writeS(page.Name);
    w.writeI(page.Orientation);
    w.writeAscii(integersLine({page.XMin, page.XMax, page.XMax, page.YMax}));
    w.writeI(page.PageExtents);
    for (bool b : {page.L, page.T, page.R, page.B})
        w.writeB(b);
    w.writeI(page.Texts.size());
    for (const TTextBox& t : page.Texts)
        writeTextBox(w, t);
    w.writeI(page.Shapes.size());
    for (const TGShape& s : page.Shapes)
        writeShape(w, s);
    w.writeI(page.Plots.size());
    for (const TPlotBox& p : page.Plots)
        writePlot(w, p);
    w.writeI(page.Images.size());
    for (const TPlotImage& img : page.Images)
        writeImage(w, img);
}

void writePlotData(DocWriter& w, const TPlotData& set) {
    w.writeS(set.Name);
    w.writeS(set.FileName);
    w.writeS(QStringView(set.Delimiter1).left(5));
    w.writeS(QStringView(set.Delimiter2).left(5));
    w.writeAscii(integersLine({set.Rows, set.From, set.To, set.ColumnMode}));
    w.writeI(set.XColumn);
    w.writeB(set.Visible);
    w.writeI(set.Columns.size());
    for (const TDataArray& c : set.Columns) {
        // The style record is shared with series templates: written by their writer.
        RecordWriter style;
        writeStyleRecord(style, c);
        w.writeLines(style.text());
        w.writeI(c.Plots.size());
        for (const TPlotRef& ref : c.Plots)
            w.writeAscii(integersLine({ref.Page, ref.Plot}));
        const qsizetype n = c.cellCount();
        w.writeI(n);
        for (qsizetype i = 0; i < n; ++i)
            w.writeCell(c.cellUtf8(i));
    }
}

// About the size of the file, so that its buffer is seldom grown: the records by their usual
// sizes, the cells by the length of a sample of them.
qsizetype expectedSize(const Document& doc) {
    qsizetype n = 4096;
    for (const TPlotPage& page : doc.pages())
        n += 256 + 256 * page.Texts.size() + 128 * page.Shapes.size() + 2560 * page.Plots.size() +
             256 * page.Images.size();
    for (const TPlotData& set : doc.plotDatas()) {
        n += 512;
        for (const TDataArray& c : set.Columns) {
            const qsizetype cells = c.cellCount();
            n += 1024 + 24 * c.Plots.size();
            if (cells == 0)
                continue;
            constexpr qsizetype kSample = 64;
            const qsizetype step = std::max<qsizetype>(1, cells / kSample);
            qsizetype bytes = 0, seen = 0;
            for (qsizetype i = 0; i < cells; i += step, ++seen)
                bytes += qsizetype(c.cellUtf8(i).size());
            n += cells * 2 + bytes * cells / seen + bytes * cells / seen / 8;
        }
    }
    // A sample of a few long cells says little about the rest: beyond this the buffer grows.
    constexpr qsizetype kMostReserved = qsizetype(1) << 28;
    return std::min(n, kMostReserved);
}

} // namespace

QByteArray WriteDocumentBytes(const Document& doc) {
    DocWriter w(expectedSize(doc));
    const DocumentSettings& s = doc.settings;
    w.writeI(kFileVersion);
    w.writeR(s.Precision);
    w.writePen(s.BorderPen);
    w.writePen(s.AxesPen);
    w.writePen(s.GridPen);
    w.writePen(s.HalfGridPen);
    w.writePen(s.MinorGridPen);
    w.writeI(s.Reserved);
    w.writeFont(s.DefaultTextFont);
    w.writeAscii(numbersLine({s.Dash, s.Dot, s.Space}, 10, 3));
    for (bool b : {s.SnapPlot, s.SnapText, s.SnapShape, s.SnapPicture, s.PlotDataOnTop})
        w.writeB(b);
    w.writeI(doc.pages().size());
    for (const TPlotPage& page : doc.pages())
        writePage(w, page);
    w.writeI(doc.plotDatas().size());
    for (const TPlotData& set : doc.plotDatas())
        writePlotData(w, set);
    return w.finish();
}

} // namespace corvix
