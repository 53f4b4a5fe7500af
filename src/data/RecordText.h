#pragma once
// The line-oriented record forms of stored files (series templates, and the column style
// record that documents use too): one value per line in fixed number forms, "TRUE"/"FALSE"
// booleans, pens and fonts over several lines.
#include "base/Outcome.h"
#include "base/Types.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <optional>

namespace corvix {

class TDataArray;

constexpr int kCurrentFileVersion = 17;

class RecordWriter {
  public:
    void writeI(long long v);
    void writeI10(long long v);
    void writeR(double v);
    void writeF(double v, int width, int decimals); // F10.3 is writeF(v, 10, 3)
    // A line break inside the text would split the record; it is written as a blank.
    void writeS(const QString& text);
    void writeB(bool v);
    void writePen(const TPen& pen);
    void writeFont(const TFont& font);

    // Every line ended by CR LF.
    QString text() const;
    // Windows-1252 when every character fits, else UTF-8.
    QByteArray bytes() const;

  private:
    QStringList lines_;
};

// Reads fields in order. The first failure is kept: later reads return defaults and ok()
// stays false, so a record is read straight through and checked once.
// The pen and font records, for any reader of stored lines (this one, and the document
// reader that streams its file): `R` has readI(min, max), readS() and version().
constexpr int kMaxStoredPenWidth = 10000;
constexpr int kMaxStoredFontSize = 10000;

template <class R> TPen readPenRecord(R& r) {
    TPen pen;
    int width = r.readI(0, kMaxStoredPenWidth);
    // Version 1 files hold doubled widths: halves go up, as files of that age expect
    // (5 reads as 3), and a width never drops below 1.
    if (r.version() < 2)
        width = std::max(1, (width + 1) / 2);
    pen.Width = width;
    pen.Color = static_cast<TColor>(r.readI(INT_MIN, INT_MAX));
    pen.Style = r.readI(psSolid, psInsideFrame);
    return pen;
}

template <class R> TFont readFontRecord(R& r) {
    TFont font;
    font.Name = r.readS();
    font.Style = r.readI(0, fsBold | fsItalic | fsUnderline | fsStrikeOut);
    font.Size = r.readI(1, kMaxStoredFontSize);
    font.Color = static_cast<TColor>(r.readI(INT_MIN, INT_MAX));
    return font;
}

class RecordReader {
  public:
    // `where` names the source in messages (a file name).
    RecordReader(QStringList lines, QString where, int version = kCurrentFileVersion);
    // Decodes stored bytes (UTF-8 when valid, else Windows-1252; LF, CR LF or CR).
    static RecordReader fromBytes(QByteArrayView bytes, QString where,
                                  int version = kCurrentFileVersion);

    int version() const { return version_; }
    void setVersion(int v) { version_ = v; }

    // I (and I10): leading blanks and empty lines skipped, the rest of the line ignored.
    int readI(int min = INT_MIN, int max = INT_MAX);
    // R, F10.3, F15.7: any decimal or scientific form; must be finite.
    double readR();
    QString readS();
    QString readS5();
    bool readB();
    // Width, colour and style; a file older than version 2 holds double widths.
    TPen readPen();
    TFont readFont();
    void skipLine();

    bool ok() const { return !error_.has_value(); }
    const Error& error() const { return *error_; }
    bool atEnd() const { return next_ >= lines_.size(); }
    int lineNumber() const { return static_cast<int>(next_); } // lines consumed so far

  private:
    QStringList lines_;
    QString where_;
    int version_;
    qsizetype next_ = 0;
    std::optional<Error> error_;

    const QString* takeLine();
    std::optional<QString> numberToken();
    void fail(QString text);
};

// The style record of a column (role, name, style, pens, font; not its plots, cells or fit
// results), written in the current version and read in the reader's version.
void writeStyleRecord(RecordWriter& w, const TDataArray& column);
void readStyleRecord(RecordReader& r, TDataArray& column);

} // namespace corvix
