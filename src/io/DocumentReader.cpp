// Reading the document file: fields in the file's version, the cells of its columns built
// from the file's own bytes (io/LineSource.h).
#include "io/DocumentFile.h"

#include "base/NumberText.h"
#include "base/RegularFile.h"
#include "data/CurveFit.h"
#include "data/RecordText.h"
#include "data/TextEncoding.h"
#include "data/Texts.h"
#include "io/DocumentFormat.h"
#include "io/LineSource.h"
#include "io/PictureLoader.h"
#include "io/Texts.h"
#include "model/Texts.h"
#include "ports/HelpTopics.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <deque>
#include <new>
#include <optional>

namespace corvix {

QString newerVersionMessage() {
    return QStringLiteral(
        "This file is for a newer version of CORVIX please contact the Marrick Unit.");
}

namespace {

// The directory part of a stored path, which may use "\" or "/".
QString storedDirectory(const QString& stored) {
    const qsizetype cut = std::max(stored.lastIndexOf(u'\\'), stored.lastIndexOf(u'/'));
    return cut < 0 ? QString() : stored.left(cut);
}

} // namespace

QString missingImageMessage(const QString& storedPath, const QString& documentDir) {
    return QStringLiteral("Cannot find image file: ") + storedPath + QStringLiteral(".\r") +
           QStringLiteral("Replace in \"") + storedDirectory(storedPath) +
           QStringLiteral("\" or \"") + QDir::toNativeSeparators(documentDir) +
           QStringLiteral("\" and re-load .VTM file.");
}

namespace {

using docfile::kOptionBits;

constexpr int kMaxCount = 100000000; // any count beyond this is a damaged file

// Reads the fields of a document in order, in the file's version. The first failure is
// kept: later reads return defaults and ok() stays false, so records are read straight
// through and checked in their loops.
class DocReader {
  public:
    DocReader(LineSource& src, QString where) : src_(src), where_(std::move(where)) {}

    CellBuilds& builds() { return builds_; }

    int version() const { return version_; }
    void setVersion(int v) { version_ = v; }
    int v() const { return version_; }
    bool ok() const { return !error_.has_value(); }
    const std::optional<Error>& error() const { return error_; }
    int lineNumber() const { return line_; }

    QString readS() {
        QByteArrayView line;
        if (!take(line))
            return QString();
        return decode(line);
    }
    QString readS5() { return readS().left(5); }
    bool readB() {
        QByteArrayView line;
        return take(line) && line == QByteArrayView("TRUE");
    }

    // I and I10: leading blanks and blank lines skipped, the rest of the line ignored.
    int readI(int min = INT_MIN, int max = INT_MAX) {
        const QByteArray token = numberToken();
        if (!ok())
            return 0;
        const auto v = parseFileInteger(std::string_view(token.constData(), size_t(token.size())));
        if (!v)
            return failNumber(), 0;
        if (*v < min || *v > max) {
            fail(texts::valueOutOfRange(where_, line_));
            return 0;
        }
        return *v;
    }

    // R, F10.3, F15.7: any decimal or scientific form, finite.
    double readR() {
        const QByteArray token = numberToken();
        if (!ok())
            return 0.0;
        const auto v = parseCellNumber(std::string_view(token.constData(), size_t(token.size())));
        if (!v || !std::isfinite(*v))
            return failNumber(), 0.0;
        return *v;
    }

    TPen readPen() { return readPenRecord(*this); }
    TFont readFont() { return readFontRecord(*this); }

    // The column style record, shared with series templates: read through the record
    // reader over the lines it can take at most (blank lines before numbers included).
    void readStyle(TDataArray& c) {
        if (!ok())
            return;
        QStringList window;
        QList<qsizetype> starts;
        QList<int> lineOf;
        int numbers = 0;
        // Enough lines for the longest record; blank lines do not count.
        while (numbers < kStyleLines) {
            const qsizetype start = src_.position();
            QByteArrayView line;
            if (!take(line, false))
                break;
            starts.append(start);
            window.append(decode(line));
            lineOf.append(line_);
            if (!window.last().trimmed().isEmpty())
                ++numbers;
        }
        RecordReader r(window, where_, version_);
        readStyleRecord(r, c);
        if (!r.ok()) {
            const int k = r.error().line;
            const int at = k > 0 && k <= lineOf.size() ? lineOf[k - 1] : line_;
            if (r.atEnd() && r.error().text == texts::readBeyondEnd(where_))
                fail(texts::readBeyondEnd(where_));
            else if (r.error().text.startsWith(QStringLiteral("Value out of range")))
                fail(texts::valueOutOfRange(where_, at), at);
            else
                fail(texts::invalidNumber(where_, at), at);
            return;
        }
        // The window went past the record: its unread lines are read again from here.
        const qsizetype used = r.lineNumber();
        if (used < starts.size()) {
            src_.rewind(starts[used]);
            line_ -= int(starts.size() - used);
        }
    }

    // M lines of cells, their bytes straight into the column: the lines are found here, and
    // the cells are built from the file's bytes, perhaps on another thread (the column is one
    // of owner's).
    void readCells(TDataArray& c, int m, PendingColumns& owner) {
        if (!ok() || m <= 0)
            return;
        CellBlock b;
        b.lines = src_.skipLines(m, b.begin, b.end, b.ascii);
        b.utf8 = src_.utf8();
        b.column = &c;
        line_ += int(b.lines);
        if (b.lines < m)
            fail(texts::readBeyondEnd(where_));
        builds_.add(b, owner);
    }

    // A line of `count` numbers written in fields of `width` characters. The fields are
    // usually apart by their leading blanks; a number wider than its field runs into its
    // neighbour, so signs that follow a digit also start a number, and a line of exactly
    // count × width characters is cut into fields when nothing else works.
    QList<double> numbers(int count, int width, bool integers) {
        QList<double> out;
        if (!ok())
            return QList<double>(count, 0.0);
        QString line;
        do {
            line = readS();
        } while (ok() && line.trimmed().isEmpty() && !atEnd());
        if (!ok())
            return QList<double>(count, 0.0);
        const QStringList tokens = splitNumbers(line);
        if (!parseAll(tokens, count, integers, out) && line.size() == qsizetype(count) * width) {
            QStringList fields;
            for (int i = 0; i < count; ++i)
                fields.append(line.mid(qsizetype(i) * width, width).trimmed());
            parseAll(fields, count, integers, out);
        }
        if (out.size() != count) {
            failNumber();
            return QList<double>(count, 0.0);
        }
        return out;
    }

    static int integer(double v) { return static_cast<int>(v); }

  private:
    static constexpr int kStyleLines = 40; // the longest column style record

    LineSource& src_;
    QString where_;
    int version_ = kFileVersion;
    int line_ = 0; // lines consumed so far
    std::optional<Error> error_;
    CellBuilds builds_;

    bool atEnd() const { return src_.atEnd(); }

    void fail(QString text, int line = -1) {
        if (!error_)
            error_ = makeError(std::move(text), 0, line < 0 ? line_ : line);
    }
    void failNumber() { fail(texts::invalidNumber(where_, line_)); }

    QString decode(QByteArrayView line) const {
        return src_.utf8() ? QString::fromUtf8(line) : decodeWindows1252(line);
    }

    // The next line; at the end of the file a failure when `required`.
    bool take(QByteArrayView& line, bool required = true) {
        if (error_)
            return false;
        if (!src_.next(line)) {
            if (required)
                fail(texts::readBeyondEnd(where_));
            return false;
        }
        ++line_;
        return true;
    }

    QByteArray numberToken() {
        QByteArrayView line;
        do {
            if (!take(line))
                return QByteArray();
        } while (line.trimmed().isEmpty());
        qsizetype b = 0;
        while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
            ++b;
        qsizetype e = b;
        while (e < line.size() && line[e] != ' ' && line[e] != '\t')
            ++e;
        return line.sliced(b, e - b).toByteArray();
    }

    static QStringList splitNumbers(const QString& line) {
        QStringList tokens;
        QString cur;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == u' ' || c == u'\t') {
                if (!cur.isEmpty())
                    tokens.append(cur);
                cur.clear();
                continue;
            }
            if ((c == u'-' || c == u'+') && !cur.isEmpty()) {
                const QChar prev = cur.back();
                if (prev.isDigit() || prev == u'.') {
                    tokens.append(cur);
                    cur.clear();
                }
            }
            cur += c;
        }
        if (!cur.isEmpty())
            tokens.append(cur);
        return tokens;
    }

    static bool parseAll(const QStringList& tokens, int count, bool integers, QList<double>& out) {
        out.clear();
        if (tokens.size() != count)
            return false;
        for (const QString& t : tokens) {
            const QByteArray latin = t.toLatin1();
            const std::string_view text(latin.constData(), size_t(latin.size()));
            if (integers) {
                const auto v = parseFileInteger(text);
                if (!v)
                    return out.clear(), false;
                out.append(*v);
            } else {
                const auto v = parseCellNumber(text);
                if (!v || !std::isfinite(*v))
                    return out.clear(), false;
                out.append(*v);
            }
        }
        return true;
    }
};

void readTextBox(DocReader& d, TTextBox& t) {
    DocReader& r = d;
    t.XOrig = r.readR();
    t.YOrig = r.readR();
    t.Drawn.left = r.readI();
    t.Drawn.top = r.readI();
    t.Drawn.right = r.readI();
    t.Drawn.bottom = r.readI();
    t.Angle = r.readI();
    const int n = r.readI(0, kMaxCount);
    QStringList lines;
    for (int i = 0; i < n && r.ok(); ++i)
        lines.append(r.readS());
    t.Text = lines.join(QStringLiteral("\r\n"));
    t.DefaultFont = r.readB();
    t.Transparent = r.readB();
    t.Border = r.readB();
    t.Font = r.readFont();
    t.Plot = r.readI();
    t.TitleKind = static_cast<std::uint8_t>(r.readI(0, 2));
    if (d.v() > 3)
        t.Colour = static_cast<TColor>(r.readI());
    if (d.v() > 14)
        t.BorderFrame = r.readR();
}

void readShape(DocReader& d, TGShape& s) {
    DocReader& r = d;
    s.Type = static_cast<std::uint8_t>(r.readI(stLine, stEllipse));
    s.XOrig = r.readR();
    s.YOrig = r.readR();
    s.Width = r.readR();
    s.Height = r.readR();
    s.Plot = r.readI();
    s.Brush.Color = static_cast<TColor>(r.readI());
    s.Brush.Style = r.readI(bsSolid, bsClear);
    s.Pen = r.readPen();
}

void readDrawProps(DocReader& d, TDrawProps& p) {
    DocReader& r = d;
    p.AngleA = r.readR();
    p.AngleB = r.readR();
    p.XScale = r.readR();
    p.YScale = r.readR();
    p.XOffset = r.readR();
    p.YOffset = r.readR();
    p.Tag1 = r.readI();
    p.Tag2 = r.readI();
    p.Margin = r.readR();
    const int bits = r.readI();
    p.Options.clear();
    for (const auto& o : kOptionBits)
        p.setOption(o.letter, (bits & o.bit) != 0);
    p.Rotation[0] = r.readR();
    p.Rotation[1] = r.readR();
    p.Rotation[3] = r.readR();
    p.Rotation[4] = r.readR();
}

void readPlotData(DocReader& d, TPlotData& set, int pageOffset, PendingColumns& pending);
void joinColumns(DocReader& d, TPlotData& set, PendingColumns& pending);

// Reads a plot record; data sets that files before version 3 keep inside their plots are
// appended to `sets` and shown in this plot.
void readPlot(DocReader& d, TPlotBox& p, QList<TPlotData>& sets, TPlotRef self,
              QList<Error>& warnings) {
    DocReader& r = d;
    const int v = d.v();
    p.Type = static_cast<std::uint8_t>(r.readI(plotCartesian, plotPolar));
    p.Name = r.readS();
    readDrawProps(d, p.DrawProps);
    p.XMin = r.readR();
    p.XMax = r.readR();
    p.YMin = r.readR();
    p.YMax = r.readR();
    p.XInc = r.readR();
    p.YInc = r.readR();
    p.XDiv = r.readI();
    p.YDiv = r.readI();
    p.XCross = r.readR();
    p.YCross = r.readR();
    p.TickSize = r.readR();
    p.Width = r.readR();
    p.Height = r.readR();
    p.XLabels = r.readI();
    p.YLabels = r.readI();
    readTextBox(d, p.XTitle);
    readTextBox(d, p.YTitle);
    p.PlotBorder = r.readB();
    p.AutoPosX = r.readB();
    p.AutoPosY = r.readB();
    p.PosLegend = r.readB();
    if (v > 5)
        p.SizeLegend = r.readB();
    p.AutoXAxis = r.readB();
    p.AutoYAxis = r.readB();
    p.AutoXInc = r.readB();
    p.AutoYInc = r.readB();
    p.AutoXCross = r.readB();
    p.AutoYCross = r.readB();
    p.ShowXAxis = r.readB();
    p.ShowYAxis = r.readB();
    p.ShowXLabels = r.readB();
    p.ShowYLabels = r.readB();
    if (v > 3) {
        p.ShowXGrid = r.readB();
        p.ShowYGrid = r.readB();
        p.ShowXHalf = r.readB();
        p.ShowYHalf = r.readB();
        p.XMinorGrid = r.readB();
        p.YMinorGrid = r.readB();
    } else {
        p.ShowXGrid = p.ShowYGrid = r.readB();
        p.ShowXHalf = p.ShowYHalf = r.readB();
        p.XMinorGrid = p.YMinorGrid = r.readB();
    }
    p.ShowLegend = r.readB();
    p.ShowGridTics = r.readB();
    p.Border = r.readB();
    if (v > 1) {
        p.ShowAxisTics = r.readB();
        p.LegendFont = r.readFont();
        p.DefaultFont = r.readB();
        p.Rows = r.readI();
        p.LegendPos = r.readI();
    }
    p.SizeBy = r.readB();
    p.ClipX = r.readB();
    p.ClipY = v > 12 ? r.readB() : p.ClipX;
    p.LegendX = r.readR();
    p.LegendY = r.readR();
    if (v > 5) {
        p.LegendWidth = r.readR();
        p.LegendHeight = r.readR();
    }
    p.XOff = r.readR();
    p.YOff = r.readR();
    if (v > 6)
        p.Visible = r.readB();
    if (v < 3) {
        const int n = r.readI(0, kMaxCount);
        for (int i = 0; i < n && d.ok(); ++i) {
            sets.append(TPlotData());
            TPlotData& set = sets.last();
            PendingColumns pending;
            const DrainOnUnwind drainFirst(d.builds());
            readPlotData(d, set, 0, pending);
            joinColumns(d, set, pending);
            // These files name no plots for their series: the plot that held the set
            // showed it, so its series keep showing there.
            for (qsizetype c = 0; c < set.Columns.size(); ++c)
                if (set.Columns[c].Role == roleSeries && c != set.XColumn)
                    set.Columns[c].Plots.append(self);
            const QString fitErrors = ComputeFits(set);
            if (!fitErrors.isEmpty())
                warnings.append(makeError(fitErrors));
        }
    }
}

void readColumn(DocReader& d, TDataArray& c, int pageOffset, PendingColumns& pending) {
    DocReader& r = d;
    const int v = d.v();
    r.readStyle(c);
    if (v > 6) {
        const int k = r.readI(0, kMaxCount);
        for (int i = 0; i < k && d.ok(); ++i) {
            const QList<double> ref = d.numbers(2, 10, true);
            if (d.ok())
                c.Plots.append(TPlotRef(d.integer(ref[0]) + pageOffset, d.integer(ref[1])));
        }
    } else if (v > 2) {
        const int plot = r.readI();
        // A negative number stood for "in no plot".
        if (r.ok() && plot >= 0)
            c.Plots.append(TPlotRef(pageOffset, plot));
    }
    const int m = r.readI(0, kMaxCount);
    d.readCells(c, m, pending);
}

// Reads a data set record. Its columns are read into `pending`, where their cells may still be
// built after the return: joinColumns() puts them into the set.
void readPlotData(DocReader& d, TPlotData& set, int pageOffset, PendingColumns& pending) {
    DocReader& r = d;
    set.Name = r.readS();
    set.FileName = r.readS();
    set.Delimiter1 = r.readS5();
    set.Delimiter2 = r.readS5();
    const QList<double> line = d.numbers(4, 10, true);
    set.Rows = d.integer(line[0]);
    set.From = d.integer(line[1]);
    set.To = d.integer(line[2]);
    set.ColumnMode = d.integer(line[3]);
    set.XColumn = r.readI();
    if (d.v() > 3)
        set.Visible = r.readB();
    const int n = r.readI(0, kMaxCount);
    for (int i = 0; i < n && d.ok(); ++i) {
        pending.columns.emplace_back();
        readColumn(d, pending.columns.back(), pageOffset, pending);
    }
}

void joinColumns(DocReader& d, TPlotData& set, PendingColumns& pending) {
    d.builds().wait(pending);
    for (TDataArray& c : pending.columns)
        set.Columns.append(std::move(c));
    pending.columns.clear();
    if (set.XColumn >= 0 && set.XColumn < set.Columns.size())
        set.Columns[set.XColumn].Role = roleNone;
}

void readImage(DocReader& d, TPlotImage& img, const QString& documentDir, QList<Error>& warnings) {
    DocReader& r = d;
    const QString stored = r.readS();
    if (!r.ok())
        return;
    const auto found = resolvePicturePath(stored, documentDir);
    LoadedPicture pic;
    if (found) {
        img.FileName = *found;
        auto loaded = loadPicture(*found);
        if (loaded.ok()) {
            pic = std::move(loaded).value();
        } else {
            warnings.append(loaded.error());
            pic = placeholderFor(*found);
        }
    } else {
        const QString name = pictureFileNamePart(stored);
        img.FileName = documentDir.isEmpty() ? name : QDir(documentDir).filePath(name);
        warnings.append(
            makeError(missingImageMessage(stored, documentDir), kFileNotFoundHelpTopic));
        pic = placeholderFor(img.FileName);
    }
    img.Picture = pic.picture;
    img.Kind = pic.kind;
    const QList<double> at = d.numbers(2, 10, false);
    img.XOrig = at[0];
    img.YOrig = at[1];
    const QList<double> size = d.numbers(2, 10, false);
    img.Width = size[0];
    img.Height = size[1];
    img.Ratio = r.readR();
    img.Border = r.readB();
    img.AR = r.readB();
}

void readPage(DocReader& d, TPlotPage& page, int pageIndex, QList<TPlotData>& sets,
              const QString& documentDir, QList<Error>& warnings) {
    DocReader& r = d;
    const int v = d.v();
    if (v > 6)
        page.Name = r.readS();
    if (v > 4)
        page.Orientation = static_cast<std::uint8_t>(r.readI(0, 1));
    if (v > 1) {
        // The right edge is stored twice and the lower one not at all.
        const QList<double> e = d.numbers(4, 10, true);
        page.XMin = d.integer(e[0]);
        page.XMax = d.integer(e[2]);
        page.YMax = d.integer(e[3]);
        page.PageExtents = static_cast<std::uint8_t>(r.readI(0, 255));
    }
    if (v > 4) {
        page.L = r.readB();
        page.T = r.readB();
        page.R = r.readB();
        page.B = r.readB();
    }
    const int texts = r.readI(0, kMaxCount);
    for (int i = 0; i < texts && d.ok(); ++i) {
        page.Texts.append(TTextBox());
        readTextBox(d, page.Texts.last());
    }
    const int shapes = r.readI(0, kMaxCount);
    for (int i = 0; i < shapes && d.ok(); ++i) {
        page.Shapes.append(TGShape());
        readShape(d, page.Shapes.last());
    }
    const int plots = r.readI(0, kMaxCount);
    for (int i = 0; i < plots && d.ok(); ++i) {
        page.Plots.append(TPlotBox());
        readPlot(d, page.Plots.last(), sets, TPlotRef(pageIndex, i), warnings);
    }
    const int images = r.readI(0, kMaxCount);
    for (int i = 0; i < images && d.ok(); ++i) {
        page.Images.append(TPlotImage());
        readImage(d, page.Images.last(), documentDir, warnings);
    }
}

// Reads into a fresh document whose page list starts empty and may stay so. `headerRead`
// tells whether every header setting came from the file.
DocumentRead readCore(QByteArrayView bytes, const QString& documentDir, const QString& where,
                      bool* headerRead = nullptr) {
    if (headerRead)
        *headerRead = false;
    DocumentRead out;
    out.doc.pages().clear();
    LineSource src(bytes.data(), bytes.size());
    // The columns of data sets whose cells are being built: they outlive the reader's builders.
    std::deque<PendingColumns> pending;
    DocReader d(src, where);
    DocReader& r = d;
    const int version = r.readI(1, INT_MAX);
    if (!r.ok()) {
        out.error = r.error();
        return out;
    }
    out.fileVersion = version;
    if (version > kFileVersion) {
        out.refusedNewer = true;
        out.error = makeError(newerVersionMessage());
        return out;
    }
    r.setVersion(version);
    DocumentSettings& s = out.doc.settings;
    s.Precision = r.readR();
    s.BorderPen = r.readPen();
    s.AxesPen = r.readPen();
    s.GridPen = r.readPen();
    if (version > 1)
        s.HalfGridPen = r.readPen();
    s.MinorGridPen = r.readPen();
    s.Reserved = r.readI();
    s.DefaultTextFont = r.readFont();
    if (version < 5)
        r.readI(); // read and ignored
    const QList<double> dashes = d.numbers(3, 10, false);
    s.Dash = dashes[0];
    s.Dot = dashes[1];
    s.Space = dashes[2];
    s.SnapPlot = r.readB();
    s.SnapText = r.readB();
    s.SnapShape = r.readB();
    s.SnapPicture = r.readB();
    if (version > 15)
        s.PlotDataOnTop = r.readB();
    if (headerRead)
        *headerRead = d.ok();
    const int pages = version > 6 ? r.readI(1, kMaxCount) : 1;
    QList<TPlotPage>& list = out.doc.pages();
    for (int i = 0; i < pages && d.ok(); ++i) {
        list.append(TPlotPage(version < 7 ? texts::pageName(int(list.size()) + 1) : QString()));
        readPage(d, list.last(), i, out.doc.plotDatas(), documentDir, out.warnings);
    }
    if (version > 2 && d.ok()) {
        QList<TPlotData>& sets = out.doc.plotDatas();
        // A set's columns join it (and its fits are computed) once the next set is read, so
        // that its cells are built meanwhile.
        auto finishSet = [&](qsizetype k) {
            joinColumns(d, sets[k], pending[size_t(k)]);
            const QString fitErrors = ComputeFits(sets[k]);
            if (!fitErrors.isEmpty())
                out.warnings.append(makeError(fitErrors));
        };
        const int count = r.readI(0, kMaxCount);
        for (int i = 0; i < count && d.ok(); ++i) {
            sets.append(TPlotData());
            pending.emplace_back();
            readPlotData(d, sets.last(), 0, pending.back());
            if (i > 0)
                finishSet(i - 1);
        }
        if (!sets.isEmpty())
            finishSet(sets.size() - 1);
    }
    d.builds().finish();
    out.error = d.error();
    out.doc.FileVersion = kFileVersion;
    return out;
}

std::optional<Error> openFile(QFile& f) {
    const QString path = f.fileName();
    const QFileInfo info(path);
    if (!info.exists())
        return makeError(texts::fileNotFound(path));
    if (info.isDir())
        return makeError(texts::fileIsFolder(path));
    if (const auto kind = notRegularFileKind(path))
        return makeError(texts::notRegularFile(path, *kind));
    // Read whole in a few large reads: a buffer of the device's own would only copy.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return makeError(texts::cannotOpenFile(path, f.errorString()));
    if (f.size() > kMostDocumentBytes)
        return makeError(texts::documentTooLarge(path, f.size(), kMostDocumentBytes));
    return std::nullopt;
}

// A file that does not tell its size (as the system's own files under /proc) is read up to
// this much: no document is stored there, so the limit only keeps an endless one in bounds.
constexpr qsizetype kMostUnsizedBytes = qsizetype(64) << 20;

// The whole file, read at once: the reader cuts its lines in place. A read that fails part-way
// keeps what came before and says why.
struct FileBytes {
    QByteArray bytes;
    std::optional<QString> failure;
};

FileBytes readWholeFile(QFile& f) {
    FileBytes out;
    QByteArray& b = out.bytes;
    // The system's own files (under /proc) say they are empty and yet have something to read.
    const qint64 size = f.size();
    const bool sized = size > 0;
    // One byte more than the size, so that the end is seen without growing.
    // A file that grows while it is read stops at the limit like one without a size.
    const qsizetype most = sized ? kMostDocumentBytes : kMostUnsizedBytes;
    b.resize(size > 0 ? qsizetype(std::min<qint64>(size, most)) + 1 : qsizetype(1) << 16);
    qsizetype got = 0;
    for (;;) {
        if (got == b.size()) {
            if (got > most) {
                out.failure = texts::documentReadPastLimit(most);
                got = most;
                break;
            }
            b.resize(std::min(got + std::max<qsizetype>(got, qsizetype(1) << 16), most + 1));
        }
        const qint64 n = f.read(b.data() + got, b.size() - got);
        if (n < 0) {
            out.failure = f.errorString();
            break;
        }
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    b.resize(got);
    return out;
}

DocumentRead readFile(QFile& f, const QString& where, bool* headerRead = nullptr) {
    const FileBytes file = readWholeFile(f);
    DocumentRead read =
        readCore(file.bytes, QFileInfo(f.fileName()).absolutePath(), where, headerRead);
    // What was read stays; the failure to read on is the reason given.
    if (file.failure && !read.refusedNewer)
        read.error = makeError(texts::cannotReadFile(where, *file.failure));
    return read;
}

DocumentRead readBytes(const QByteArray& bytes, const QString& documentDir, const QString& where,
                       bool* headerRead = nullptr) {
    return readCore(bytes, documentDir, where, headerRead);
}

// How messages name a document read from bytes.
QString documentName() {
    return QStringLiteral("document");
}

DocumentRead finishPlainRead(DocumentRead read) {
    // The document always has a page, even after a read that stopped before its first.
    if (read.doc.pages().isEmpty())
        read.doc.pages().append(TPlotPage(texts::firstPageName()));
    return read;
}

// Runs a read to its end, or, when memory runs out on the way, to an error that says so. A
// merge leaves the document it merges into as it was (see appendRead); a plain read gives a
// document of one empty page.
template <typename Read> DocumentRead guarded(const QString& where, bool merging, Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        DocumentRead out;
        if (!merging)
            out.doc.pages().append(TPlotPage(texts::firstPageName()));
        out.error = makeError(texts::documentOutOfMemory(where));
        return out;
    }
}

void appendRead(Document& document, const DocumentRead& read, bool headerRead) {
    if (read.refusedNewer || read.fileVersion == 0)
        return;
    // Built on a copy (its lists are shared until changed): a merge that runs out of memory
    // part way leaves the document as it was.
    Document into = document;
    const int offset = int(into.pages().size());
    // A header cut short would put defaults in place of the document's own settings.
    if (headerRead)
        into.settings = read.doc.settings;
    for (qsizetype i = 0; i < read.doc.pages().size(); ++i) {
        TPlotPage page = read.doc.pages().at(i);
        // Old files name no pages: they are numbered by their place in the document.
        if (read.fileVersion < 7)
            page.Name = texts::pageName(offset + int(i) + 1);
        into.pages().append(page);
    }
    for (TPlotData set : read.doc.plotDatas()) {
        for (TDataArray& c : set.Columns)
            for (TPlotRef& ref : c.Plots)
                ref.Page += offset;
        into.plotDatas().append(set);
    }
    document = std::move(into);
}

} // namespace

DocumentRead ReadDocumentBytes(const QByteArray& bytes, const QString& documentDir) {
    return guarded(documentName(), false,
                   [&] { return finishPlainRead(readBytes(bytes, documentDir, documentName())); });
}

DocumentRead ReadDocument(const QString& path) {
    return guarded(path, false, [&] {
        QFile f(path);
        if (const auto e = openFile(f)) {
            DocumentRead out = finishPlainRead(DocumentRead{});
            out.error = e;
            return out;
        }
        DocumentRead out = finishPlainRead(readFile(f, QFileInfo(path).fileName()));
        if (!out.refusedNewer)
            out.doc.FileName = path;
        return out;
    });
}

DocumentRead MergeDocumentBytes(Document& into, const QByteArray& bytes,
                                const QString& documentDir) {
    return guarded(documentName(), true, [&] {
        bool headerRead = false;
        DocumentRead read = readBytes(bytes, documentDir, documentName(), &headerRead);
        appendRead(into, read, headerRead);
        return read;
    });
}

DocumentRead MergeDocument(Document& into, const QString& path) {
    return guarded(path, true, [&] {
        QFile f(path);
        if (const auto e = openFile(f)) {
            DocumentRead out;
            out.error = e;
            return out;
        }
        bool headerRead = false;
        DocumentRead read = readFile(f, QFileInfo(path).fileName(), &headerRead);
        appendRead(into, read, headerRead);
        return read;
    });
}

} // namespace corvix
