/*
 * Writes and reads the line-based record form. RecordWriter collects one QString per value, text()
 * joins them with CR LF, and bytes() encodes the result. RecordReader walks decoded lines with the
 * cursor next_ and keeps only the first error, so later reads return defaults. writeStyleRecord
 * always writes every field. readStyleRecord reads the same fields in the same order but skips the
 * groups that the reader's version predates, so the two functions must change together.
 */
#include "data/RecordText.h"

#include "base/NumberText.h"
#include "base/Rounding.h"
#include "data/TDataArray.h"
#include "data/TextEncoding.h"
#include "data/Texts.h"
#include <cmath>

namespace corvix {

namespace {

// Converts one character per byte; it is used only for the strings that the number formatters
// return.
QString fromStd(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Colours are 32-bit values written as signed decimal numbers.
long long colourNumber(TColor c) {
    // Narrowing keeps the low 32 bits as a signed value, which the reader's readI(INT_MIN,
    // INT_MAX) can take back before casting to TColor.
    return static_cast<std::int32_t>(c);
}

} // namespace

void RecordWriter::writeI(long long v) {
    lines_.append(QString::number(v));
}
void RecordWriter::writeI10(long long v) {
    lines_.append(fromStd(formatI10(v)));
}
// A number that is not finite is written as 0: the reader refuses such numbers, and one of
// them would make the whole file unreadable.
void RecordWriter::writeR(double v) {
    lines_.append(fromStd(formatR(std::isfinite(v) ? v : 0.0)));
}
void RecordWriter::writeF(double v, int width, int decimals) {
    // Non-finite values become 0, for the same reason as in writeR.
    lines_.append(fromStd(formatFixed(std::isfinite(v) ? v : 0.0, width, decimals)));
}

void RecordWriter::writeS(const QString& text) {
    // CR and LF are replaced one at a time, so a CR LF pair becomes two blanks and the text still
    // takes exactly one line.
    QString t = text;
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    lines_.append(t);
}

void RecordWriter::writeB(bool v) {
    // readB treats any line other than exactly "TRUE" as false.
    lines_.append(v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// Three lines in the order width, colour, style, which is the order readPenRecord reads them.
void RecordWriter::writePen(const TPen& pen) {
    writeI10(pen.Width);
    writeI10(colourNumber(pen.Color));
    writeI(pen.Style);
}

void RecordWriter::writeFont(const TFont& font) {
    writeS(font.Name);
    writeI10(font.Style);
    // The size goes through roundEven because readFontRecord reads it back as an integer from 1 to
    // kMaxStoredFontSize.
    writeI10(roundEven(font.Size));
    writeI10(colourNumber(font.Color));
}

// Every line gets a terminator, including the last, so n lines give n CR LF pairs and an empty
// writer gives empty text.
QString RecordWriter::text() const {
    QString out;
    for (const QString& l : lines_) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray RecordWriter::bytes() const {
    return encodeFileText(text());
}

RecordReader::RecordReader(QStringList lines, QString where, int version)
    : lines_(std::move(lines)), where_(std::move(where)), version_(version) {}

RecordReader RecordReader::fromBytes(QByteArrayView bytes, QString where, int version) {
    return RecordReader(splitTextLines(decodeFileText(bytes)), std::move(where), version);
}

// Only the first failure is stored; its line number is the count of lines consumed when it
// happened.
void RecordReader::fail(QString text) {
    if (!error_)
        error_ = makeError(std::move(text), 0, lineNumber());
}

// next_ advances only when a line is actually returned; the returned pointer stays valid because
// lines_ is never modified after construction.
const QString* RecordReader::takeLine() {
    if (error_)
        return nullptr;
    if (next_ >= lines_.size()) {
        fail(texts::readBeyondEnd(where_));
        return nullptr;
    }
    return &lines_.at(next_++);
}

// Skips blank lines, then takes the text from the first non-blank to the next space or tab. For
// example, "  42 extra" gives "42". If only blank lines remain, takeLine reports a read beyond the
// end.
std::optional<QString> RecordReader::numberToken() {
    if (error_)
        return std::nullopt;
    // Blank lines before a number are skipped.
    while (next_ < lines_.size() && lines_.at(next_).trimmed().isEmpty())
        ++next_;
    const QString* line = takeLine();
    if (!line)
        return std::nullopt;
    qsizetype b = 0;
    while (b < line->size() && (line->at(b) == u' ' || line->at(b) == u'\t'))
        ++b;
    qsizetype e = b;
    while (e < line->size() && line->at(e) != u' ' && line->at(e) != u'\t')
        ++e;
    return line->mid(b, e - b);
}

// Parsing and range failures both record an error and give 0. lineNumber() is read after the line
// is taken, so it names that line counting from 1; a bad first line reports 1.
int RecordReader::readI(int min, int max) {
    const auto token = numberToken();
    if (!token)
        return 0;
    const QByteArray latin = token->toLatin1();
    const auto v = parseFileInteger(std::string_view(latin.constData(), size_t(latin.size())));
    if (!v) {
        fail(texts::invalidNumber(where_, lineNumber()));
        return 0;
    }
    if (*v < min || *v > max) {
        fail(texts::valueOutOfRange(where_, lineNumber()));
        return 0;
    }
    return *v;
}

double RecordReader::readR() {
    const auto token = numberToken();
    if (!token)
        return 0.0;
    // Non-finite results are refused here, matching writeR's rule that such numbers are never
    // written.
    const auto v = parseCellNumber(*token);
    if (!v || !std::isfinite(*v)) {
        fail(texts::invalidNumber(where_, lineNumber()));
        return 0.0;
    }
    return *v;
}

QString RecordReader::readS() {
    // Unlike numbers, a string is the whole line, untrimmed, and blank lines are not skipped; a
    // failed read gives an empty string.
    const QString* line = takeLine();
    return line ? *line : QString();
}

QString RecordReader::readS5() {
    return readS().left(5);
}

bool RecordReader::readB() {
    // A missing line gives false and records the error.
    const QString* line = takeLine();
    return line && *line == QLatin1String("TRUE");
}

TPen RecordReader::readPen() {
    return readPenRecord(*this);
}

TFont RecordReader::readFont() {
    return readFontRecord(*this);
}

void RecordReader::skipLine() {
    // The line is consumed without being interpreted; reading past the end still records an error.
    takeLine();
}

// Always writes the full current-version record; every field's order and form must match
// readStyleRecord.
void writeStyleRecord(RecordWriter& w, const TDataArray& c) {
    w.writeI(c.Role);
    w.writeS(c.Name);
    w.writeI(c.Symbol);
    w.writeB(c.FillSymbol);
    w.writeI(c.Fit);
    w.writeB(c.Extents);
    w.writeI10(c.Order);
    w.writeF(c.Size, 10, 3);
    w.writeB(c.InLegend);
    w.writeB(c.FirstRow);
    w.writeB(c.UseDataSetName);
    w.writeI(c.Position);
    w.writeF(c.LabelOffset, 10, 3);
    w.writeR(c.ArrowSize);
    w.writeR(c.VectorScale);
    w.writeB(c.RGBVector);
    w.writePen(c.LinePen);
    w.writePen(c.SymbolPen);
    w.writePen(c.LabelLinePen);
    w.writeB(c.SymbolColor);
    w.writeB(c.Ind);
    w.writeB(c.Transparent);
    w.writeI(colourNumber(c.FillColor));
    w.writeB(c.DefaultFont);
    w.writeFont(c.Font);
    w.writeB(c.FillArea);
    w.writeI(colourNumber(c.FillAreaColor));
}

// Fields that a version lacks are not assigned, so they keep whatever `c` already held. For
// example, a version-10 file has no Extents line, so Extents is left unchanged.
void readStyleRecord(RecordReader& r, TDataArray& c) {
    const int v = r.version();
    // The role must be one of the ColumnRole values; any other value fails the whole read.
    c.Role = r.readI(roleNone, roleYVector);
    c.Name = r.readS();
    c.Symbol = r.readI(0, kSymbolKinds - 1);
    c.FillSymbol = r.readB();
    c.Fit = r.readI(0, kFitKinds - 1);
    if (v > 10)
        c.Extents = r.readB();
    c.Order = r.readI();
    // For files before version 12 with Fit 1 or 2, the order line is still consumed, but its value
    // is replaced with 9.
    if (v < 12 && (c.Fit == 1 || c.Fit == 2))
        c.Order = 9;
    c.Size = r.readR();
    c.InLegend = r.readB();
    c.FirstRow = r.readB();
    if (v > 7)
        c.UseDataSetName = r.readB();
    c.Position = r.readI(0, kLabelPositions - 1);
    c.LabelOffset = r.readR();
    if (v > 16) {
        c.ArrowSize = r.readR();
        c.VectorScale = r.readR();
        c.RGBVector = r.readB();
    }
    c.LinePen = r.readPen();
    c.SymbolPen = r.readPen();
    if (v > 8) {
        c.LabelLinePen = r.readPen();
        c.SymbolColor = r.readB();
    }
    c.Ind = r.readB();
    if (v > 3) {
        c.Transparent = r.readB();
        // The colour is read over the full int range and cast back to TColor, mirroring
        // colourNumber on the writer side.
        c.FillColor = static_cast<TColor>(r.readI());
    }
    if (v > 9) {
        c.DefaultFont = r.readB();
        c.Font = r.readFont();
    }
    if (v > 13) {
        c.FillArea = r.readB();
        c.FillAreaColor = static_cast<TColor>(r.readI());
    }
}

} // namespace corvix
