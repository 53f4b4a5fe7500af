// The document file: a document with every kind of object and every style field survives
// writing and reading, and writes the very same bytes again; the number forms; old
// versions read from small hand-written files; refusals and damaged files.
#include "data/CurveFit.h"
#include "data/DelimitedReader.h"
#include "data/SeriesTemplate.h"
#include "io/DocumentFile.h"
#include "io/PictureLoader.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <vector>

using namespace corvix;

namespace {

// Reads a hand-written document from the documents folder under the directory named by the
// CORVIX_TEST_DATA environment variable. A file that will not open is reported as a non-fatal
// failure naming it, and the test goes on with whatever readAll returns.
QByteArray fixture(const QString& name) {
    QFile f(qEnvironmentVariable("CORVIX_TEST_DATA") + QStringLiteral("/documents/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// Splits written bytes into lines on CR LF. A file whose last line ends properly leaves one empty
// piece after the final CR LF; that piece is checked and dropped, so lines[0] is the version line.
QStringList fileLines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()); // every line ends with CR LF
    lines.removeLast();
    return lines;
}

TPen pen(int w, TColor c, int s) {
    return TPen{w, c, s};
}

TFont font(const QString& name, int style, double size, TColor c) {
    return TFont{name, style, size, c};
}

// Makes a text box with every stored field away from its default. The seed shifts XOrig and the
// drawn rectangle's left edge. Odd seeds tie the box to plot 0 and even seeds leave it free (-1),
// so boxes from different seeds differ. The drawn rectangle mixes a negative and a six-digit value
// to exercise the integer fields.
TTextBox textBox(const QString& text, int seed) {
    TTextBox t(text, font(QStringLiteral("Times New Roman"), fsItalic | fsUnderline, 14, 0x112233));
    t.XOrig = 12.5 + seed;
    t.YOrig = -3.25;
    t.Drawn = DeviceRect{10 + seed, 20, -30, 400000};
    t.DefaultFont = false;
    t.Transparent = false;
    t.Border = true;
    t.Angle = 270;
    t.Plot = seed % 2 ? 0 : -1;
    t.TitleKind = 0;
    t.Colour = 0x00FFEEDD;
    t.BorderFrame = 1.5;
    return t;
}

// Every stored field away from its default, several of each object.
Document fullDocument(const QString& picturePath) {
    // CreateData gives a document with one page, which is filled here; a second page and two data
    // sets are appended below.
    Document doc = CreateData();
    DocumentSettings& s = doc.settings;
    s.Precision = 2.5;
    s.SnapPlot = false;
    s.SnapText = true;
    s.SnapShape = false;
    s.SnapPicture = false;
    s.Dash = 6.125;
    s.Dot = 1.5;
    s.Space = 3.0;
    s.BorderPen = pen(7, 0x0000FF, psDash);
    s.AxesPen = pen(3, 0x00FF00, psDot);
    s.GridPen = pen(2, 0xFF0000, psDashDot);
    s.HalfGridPen = pen(1, 0x123456, psDashDotDot);
    s.MinorGridPen = pen(9, 0xFFFFFF, psInsideFrame);
    s.DefaultTextFont = font(QStringLiteral("Courier New"), fsBold | fsStrikeOut, 11, 0x0000FF);
    s.PlotDataOnTop = false;

    // The page name holds characters outside ASCII. L is turned on and R off, the opposite of the
    // defaults the version 2 test reads back.
    TPlotPage& p0 = doc.pages()[0];
    p0.Name = QStringLiteral("Überblick");
    p0.Orientation = 1;
    p0.XMin = -5;
    p0.XMax = 210;
    p0.YMax = 297;
    p0.PageExtents = 1;
    p0.L = true;
    p0.T = true;
    p0.R = false;
    p0.B = false;
    // Three bodies of text: one with a line break, an empty one, and one whose blank middle line
    // and closing CR LF must come back as they were.
    p0.Texts.append(textBox(QStringLiteral("a\r\nb"), 0));
    p0.Texts.append(textBox(QStringLiteral(""), 1));
    p0.Texts.append(textBox(QStringLiteral("{\\b bold}\r\n\r\nend\r\n"), 2));
    // Makes one shape of each type from stLine to stEllipse. The pen style is set to the type
    // number and the width grows with it. Odd types get a solid brush, and only the arrow is tied
    // to a plot, so no two shapes are alike.
    for (int type = stLine; type <= stEllipse; ++type) {
        TGShape sh;
        sh.Type = static_cast<std::uint8_t>(type);
        sh.XOrig = 10 * type;
        sh.YOrig = 50.125;
        sh.Width = -20;
        sh.Height = 7.5;
        sh.Plot = type == stArrow ? 0 : -1;
        sh.Brush = TBrush{0x00ABCDEF, type % 2 ? bsSolid : bsClear};
        sh.Pen = pen(4 + type, 0x00405060, type);
        p0.Shapes.append(sh);
    }
    // Both plots are built with the document's default text font; the polar one keeps every other
    // field at its default.
    TPlotBox plot(s.DefaultTextFont);
    plot.Type = plotCartesian;
    plot.Name = QStringLiteral("Main plot");
    plot.DrawProps.AngleA = 30.5;
    plot.DrawProps.AngleB = -15.25;
    plot.DrawProps.Rotation = {0.5, -0.25, 0, 0.75, 1.0, 0, 0, 0, 1};
    plot.DrawProps.XScale = 12.5L;
    plot.DrawProps.YScale = 0.25L;
    plot.DrawProps.XOffset = 25.0L;
    plot.DrawProps.YOffset = 180.5L;
    plot.DrawProps.Tag1 = 3;
    plot.DrawProps.Tag2 = -4;
    plot.DrawProps.Margin = 1.75;
    for (char c : {'S', 'P', 'I', 'W', 'D', 'V', 'H', 'M'})
        plot.DrawProps.setOption(c, true);
    // Plot limits at both ends of the range: a tiny negative, a value with more digits than ten
    // places hold, and 1e300.
    plot.XMin = -1e-7;
    plot.XMax = 123456789.123;
    plot.YMin = 0.5;
    plot.YMax = 1e300;
    plot.XInc = -2.5;
    plot.YInc = 3.0;
    plot.XDiv = 4;
    plot.YDiv = 5;
    plot.XCross = 1.25;
    plot.YCross = -2.0;
    plot.TickSize = 2.5;
    plot.Width = 150.0;
    plot.Height = 90.0;
    plot.XLabels = 1;
    plot.YLabels = 1;
    plot.XTitle = textBox(QStringLiteral("Time (s)"), 3);
    plot.XTitle.TitleKind = 1;
    plot.YTitle = textBox(QStringLiteral("Ω / V"), 4);
    plot.YTitle.TitleKind = 2;
    plot.PlotBorder = false;
    plot.AutoPosX = false;
    plot.PosLegend = false;
    plot.SizeLegend = false;
    plot.AutoXAxis = false;
    plot.AutoYInc = false;
    plot.AutoXCross = false;
    plot.ShowYAxis = false;
    plot.ShowXLabels = false;
    plot.ShowYGrid = false;
    plot.ShowXHalf = false;
    plot.YMinorGrid = false;
    plot.ShowLegend = false;
    plot.ShowGridTics = true;
    plot.Border = false;
    plot.ShowAxisTics = false;
    plot.LegendFont = font(QStringLiteral("Arial"), fsBold, 8, 0x00808080);
    plot.DefaultFont = false;
    plot.Rows = 3;
    plot.LegendPos = 9;
    plot.SizeBy = false;
    plot.ClipX = false;
    plot.ClipY = true;
    plot.LegendX = 5.5;
    plot.LegendY = -6.5;
    plot.LegendWidth = 40.25;
    plot.LegendHeight = 12.125;
    plot.XOff = 1.5;
    plot.YOff = -0.5;
    plot.Visible = false;
    p0.Plots.append(plot);
    TPlotBox polar(s.DefaultTextFont);
    polar.Type = plotPolar;
    polar.Name = QStringLiteral("Polar");
    p0.Plots.append(polar);

    // The image is loaded from the PNG that SetUp wrote into the temporary folder, so reading the
    // document from that folder finds it again.
    TPlotImage img;
    img.FileName = picturePath;
    const auto loaded = loadPicture(picturePath);
    EXPECT_TRUE(loaded.ok());
    img.Picture = loaded.value().picture;
    img.Kind = loaded.value().kind;
    img.XOrig = 20.0;
    img.YOrig = 100.0;
    img.Width = 33.3;
    img.Height = 44.4;
    img.Ratio = 1.5;
    img.Border = true;
    img.AR = false;
    p0.Images.append(img);

    // The second page holds a single text box whose text, "only text", is where the truncation
    // test cuts the file.
    TPlotPage p1(QStringLiteral("Second"));
    p1.Texts.append(textBox(QStringLiteral("only text"), 5));
    doc.pages().append(p1);

    // Every stored field of the data set is set, including two multi-character delimiters and a
    // Windows-style file name, which is kept as plain text.
    TPlotData set;
    set.Name = QStringLiteral("Measurements");
    set.FileName = QStringLiteral("C:\\data\\run1.txt");
    set.Delimiter1 = QStringLiteral(",;");
    set.Delimiter2 = QStringLiteral("\t");
    set.Rows = 2;
    set.From = 3;
    set.To = 40;
    set.ColumnMode = 1;
    set.XColumn = 0;
    set.Visible = false;
    TDataArray x;
    x.Name = QStringLiteral("x");
    x.setCells({QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                QStringLiteral("4")});
    // The series column sets every field of the column's style record away from its default.
    TDataArray y;
    y.Role = roleSeries;
    y.Name = QStringLiteral("y");
    y.Symbol = 5;
    y.FillSymbol = true;
    y.Fit = 4;
    y.Extents = true;
    y.Order = 2;
    y.Size = 2.25;
    y.InLegend = false;
    y.FirstRow = false;
    y.UseDataSetName = true;
    y.Position = 3;
    y.LabelOffset = 4.5;
    y.ArrowSize = 2.5;
    y.VectorScale = 0.125;
    y.RGBVector = true;
    y.LinePen = pen(6, 0x0000FF, psDash);
    y.SymbolPen = pen(3, 0x00FF00, psSolid);
    y.LabelLinePen = pen(2, 0xFF0000, psDot);
    y.SymbolColor = false;
    y.Ind = false;
    y.Transparent = false;
    y.FillColor = 0x00C0FFEE;
    y.DefaultFont = false;
    y.Font = font(QStringLiteral("Arial"), fsItalic, 9, 0x00010203);
    y.FillArea = true;
    y.FillAreaColor = 0x00ABCDEF;
    // The plot references are written and read back as given, (1, 7) included.
    y.Plots = {TPlotRef(0, 0), TPlotRef(1, 7)};
    // Cells are kept as text, so "-0.0" keeps its sign and the header cell "y" stays a word.
    y.setCells({QStringLiteral("y"), QStringLiteral("1.5"), QStringLiteral("2"),
                QStringLiteral("-0.0"), QStringLiteral("7")});
    TDataArray labels;
    labels.Role = roleLabels;
    // A label column holding a word, an empty cell and a non-ASCII character.
    labels.setCells({QStringLiteral("not a number"), QString(), QStringLiteral("é")});
    set.Columns = {x, y, labels};
    ComputeFits(set);
    doc.plotDatas().append(set);
    // A data set with no columns must also survive the round trip.
    TPlotData empty;
    empty.Name = QStringLiteral("Empty");
    doc.plotDatas().append(empty);
    return doc;
}

// Gives each test a fresh temporary folder holding a 4 by 3 red PNG. If either cannot be made, the
// ASSERT stops the test before its body runs.
class DocumentFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString picture;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        picture = dir.filePath(QStringLiteral("pic.png"));
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(picture));
    }
};

// The document is read from the picture's folder, so any warning, such as an image not found,
// counts as a failure. Each page's lists are compared one by one before the pages as a whole, so a
// failure says which kind of object differs. Writing the read document again must give exactly the
// first bytes.
TEST_F(DocumentFileTest, RoundTripRestoresEveryFieldAndWritesTheSameBytes) {
    const Document doc = fullDocument(picture);
    const QByteArray first = WriteDocumentBytes(doc);
    const DocumentRead read = ReadDocumentBytes(first, dir.path());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    for (const Error& w : read.warnings)
        ADD_FAILURE() << w.text.toStdString();
    // The version written is 17, and both the read result and the document record it.
    EXPECT_EQ(read.fileVersion, 17);
    EXPECT_EQ(read.doc.FileVersion, 17);
    EXPECT_TRUE(read.doc.settings == doc.settings);
    ASSERT_EQ(read.doc.pages().size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const TPlotPage& a = doc.pages()[i];
        const TPlotPage& b = read.doc.pages()[i];
        EXPECT_TRUE(a.Texts == b.Texts) << i;
        EXPECT_TRUE(a.Shapes == b.Shapes) << i;
        EXPECT_TRUE(a.Plots == b.Plots) << i;
        EXPECT_TRUE(a.Images == b.Images) << i;
        EXPECT_TRUE(a == b) << i;
    }
    ASSERT_EQ(read.doc.plotDatas().size(), 2);
    EXPECT_TRUE(read.doc.plotDatas()[0] == doc.plotDatas()[0]);
    EXPECT_TRUE(read.doc.plotDatas()[1] == doc.plotDatas()[1]);
    EXPECT_EQ(WriteDocumentBytes(read.doc), first);
}

// These fields are not stored, so they are set away from their defaults. After a round trip each
// comes back at its default: YMin 0, CursorPlot -1, the shape's Ratio 1.0, and the others empty or
// false.
TEST_F(DocumentFileTest, FieldsThatAreNotStoredComeBackAtTheirDefaults) {
    Document doc = fullDocument(picture);
    TPlotPage& p = doc.pages()[0];
    p.YMin = 12;
    p.Rotate = true;
    p.CursorPlot = 1;
    p.SavedView = ViewWindow{1, 2, 3, 4};
    p.Shapes[0].Ratio = 3.0;
    p.Shapes[0].AR = true;
    p.Plots[0].FrameRect = DeviceRect{1, 2, 3, 4};
    const DocumentRead read = ReadDocumentBytes(WriteDocumentBytes(doc), dir.path());
    ASSERT_TRUE(read.ok());
    const TPlotPage& q = read.doc.pages()[0];
    EXPECT_EQ(q.YMin, 0);
    EXPECT_FALSE(q.Rotate);
    EXPECT_EQ(q.CursorPlot, -1);
    EXPECT_TRUE(q.SavedView == ViewWindow{});
    EXPECT_EQ(q.Shapes[0].Ratio, 1.0);
    EXPECT_FALSE(q.Shapes[0].AR);
    EXPECT_TRUE(q.Plots[0].FrameRect == DeviceRect{});
    // The text boxes' drawn rectangles are stored.
    EXPECT_TRUE(q.Texts[0].Drawn == p.Texts[0].Drawn);
}

TEST_F(DocumentFileTest, WritesTheStatedLinesInOrder) {
    Document doc = CreateData();
    TTextBox t(QStringLiteral("a\r\nb"));
    doc.pages()[0].Texts.append(t);
    const QStringList lines = fileLines(WriteDocumentBytes(doc));
    ASSERT_GT(lines.size(), 40);
    EXPECT_EQ(lines[0], "17");
    EXPECT_EQ(lines[1], " 5.00000000000000E+0000"); // Precision, R
    EXPECT_EQ(lines[2], "         4");              // BorderPen width, I10
    EXPECT_EQ(lines[3], "         0");              // colour
    EXPECT_EQ(lines[4], "0");                       // style, I
    EXPECT_EQ(lines[17], "0");                      // reserved
    EXPECT_EQ(lines[18], "Arial");
    EXPECT_EQ(lines[20], "        10");
    EXPECT_EQ(lines[22], "     5.000     2.000     2.000"); // Dash, Dot, Space on one line
    EXPECT_EQ(lines[23], "TRUE");
    EXPECT_EQ(lines[24], "FALSE");
    EXPECT_EQ(lines[28], "1"); // pages
    EXPECT_EQ(lines[29], "Page 1");
    EXPECT_EQ(lines[31], "         0         0         0         0"); // right edge twice
    EXPECT_EQ(lines[37], "1");                                        // text boxes
    // A text box's text is stored as a count of lines followed by each line, so "a\r\nb" gives 2,
    // then a, then b.
    EXPECT_EQ(lines[45], "2");                                        // text lines
    EXPECT_EQ(lines[46], "a");
    EXPECT_EQ(lines[47], "b");
}

// Each number form with awkward values, and what reading the written text gives.
TEST_F(DocumentFileTest, NumberForms) {
    struct Row {
        double v;
        const char* r;
        const char* f10;
        const char* f15;
        double f10Back;
    };
    const Row rows[] = {
        {0.5, " 5.00000000000000E-0001", "     0.500", "      0.5000000", 0.5},
        {-0.0, "-0.00000000000000E+0000", "     0.000", "      0.0000000", 0.0},
        {1e-7, " 1.00000000000000E-0007", "     0.000", "      0.0000001", 0.0},
        {123456789.123, " 1.23456789123000E+0008", "123456789.123", "123456789.1230000",
         123456789.123},
    };
    for (const Row& row : rows) {
        Document doc = CreateData();
        doc.settings.Precision = row.v;
        doc.settings.Dash = row.v;
        TPlotBox plot;
        plot.DrawProps.AngleA = row.v;
        doc.pages()[0].Plots.append(plot);
        const QByteArray bytes = WriteDocumentBytes(doc);
        const QStringList lines = fileLines(bytes);
        EXPECT_EQ(lines[1], row.r) << row.v;
        EXPECT_EQ(lines[22], QString::fromLatin1(row.f10) + "     2.000     2.000") << row.v;
        EXPECT_EQ(lines[40], "0");              // plot type
        EXPECT_EQ(lines[42], row.f15) << row.v; // AngleA
        // An empty folder is passed because this document has no images to find.
        const DocumentRead read = ReadDocumentBytes(bytes, QString());
        ASSERT_TRUE(read.ok()) << row.v;
        EXPECT_EQ(read.doc.settings.Precision, row.v);
        // The R form must bring back the sign of -0.0, which EXPECT_EQ alone cannot see because
        // -0.0 == 0.0.
        EXPECT_EQ(std::signbit(read.doc.settings.Precision), std::signbit(row.v));
        EXPECT_EQ(read.doc.settings.Dash, row.f10Back);
        // AngleA comes back as the seven-decimal text parses, so only what that form holds
        // survives.
        EXPECT_EQ(read.doc.pages()[0].Plots[0].DrawProps.AngleA,
                  QString::fromLatin1(row.f15).toDouble());
    }
}

// Negative values as wide as or wider than their fields: -1234567.000 takes twelve places and
// -2147483647 eleven, so neighbouring fields touch with no blank between them. The minus signs
// still start each value, and every value reads back exactly.
TEST_F(DocumentFileTest, NumbersThatRunIntoEachOtherOnOneLineAreStillApart) {
    Document doc = CreateData();
    doc.settings.Dash = -1234567.0;
    doc.settings.Dot = -2345678.5;
    doc.pages()[0].XMin = -2147483647;
    doc.pages()[0].XMax = -1000000000;
    const QByteArray bytes = WriteDocumentBytes(doc);
    const QStringList lines = fileLines(bytes);
    EXPECT_EQ(lines[22], "-1234567.000-2345678.500     2.000");
    EXPECT_EQ(lines[31], "-2147483647-1000000000-1000000000         0");
    const DocumentRead read = ReadDocumentBytes(bytes, QString());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.doc.settings.Dash, -1234567.0);
    EXPECT_EQ(read.doc.settings.Dot, -2345678.5);
    EXPECT_EQ(read.doc.pages()[0].XMin, -2147483647);
    EXPECT_EQ(read.doc.pages()[0].XMax, -1000000000);
}

// A positive value too wide for its field would run into the field before it ("5.0002333…")
// and the file could not be read back: such a line sets its fields apart.
TEST_F(DocumentFileTest, AValueTooWideForItsFieldIsSetApart) {
    // Dot is far too wide for ten places, and XMax 2147483647 fills all ten places of its field
    // with no leading blank. Dot is printed at its exact double value, 2333333333333333504, the
    // double the literal rounds to. Reading therefore gives back the same number, and writing
    // again gives the same bytes.
    Document doc = CreateData();
    doc.settings.Dot = 2333333333333333333.0;
    doc.pages()[0].XMax = 2147483647;
    const QByteArray bytes = WriteDocumentBytes(doc);
    const QStringList lines = fileLines(bytes);
    EXPECT_EQ(lines[22], "     5.000 2333333333333333504.000     2.000");
    const DocumentRead read = ReadDocumentBytes(bytes, QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    EXPECT_EQ(read.doc.settings.Dot, 2333333333333333333.0);
    EXPECT_EQ(read.doc.pages()[0].XMax, 2147483647);
    EXPECT_EQ(WriteDocumentBytes(read.doc), bytes);
}

// NaN, infinities and a long double too large for a double must all come back as zero, whether
// they sit in the settings, a plot box or a column's style record.
TEST_F(DocumentFileTest, NumbersThatAreNotFiniteAreStoredAsZero) {
    Document doc = CreateData();
    doc.settings.Dash = std::numeric_limits<double>::quiet_NaN();
    TPlotBox plot;
    plot.XMax = std::numeric_limits<double>::infinity();
    plot.DrawProps.XScale = std::numeric_limits<long double>::max();
    doc.pages()[0].Plots.append(plot);
    // The column style record too.
    TPlotData set;
    // addColumn returns the new column, so its cells are set in place; the set gets an X and a Y
    // column.
    set.addColumn({}).setCells({"x", "1"});
    TDataArray& y = set.addColumn({});
    y.setCells({"y", "2"});
    y.Size = std::numeric_limits<double>::quiet_NaN();
    y.VectorScale = -std::numeric_limits<double>::infinity();
    doc.plotDatas().append(set);
    const DocumentRead read = ReadDocumentBytes(WriteDocumentBytes(doc), QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    EXPECT_EQ(read.doc.plotDatas().at(0).Columns.at(1).Size, 0.0);
    EXPECT_EQ(read.doc.plotDatas().at(0).Columns.at(1).VectorScale, 0.0);
    EXPECT_EQ(read.doc.settings.Dash, 0.0);
    EXPECT_EQ(read.doc.pages()[0].Plots[0].XMax, 0.0);
    EXPECT_EQ(read.doc.pages()[0].Plots[0].DrawProps.XScale, 0.0L);
}

// "Größe €" fits Windows-1252, where ö, ß and € are single bytes. Ω does not fit, and then the
// whole file is written as UTF-8. Either way the name reads back unchanged.
TEST_F(DocumentFileTest, EncodingIsWindows1252UnlessACharacterDoesNotFit) {
    Document doc = CreateData();
    doc.pages()[0].Name = QStringLiteral("Größe €");
    QByteArray bytes = WriteDocumentBytes(doc);
    EXPECT_TRUE(bytes.contains("Gr\xF6\xDF"
                               "e \x80"));
    EXPECT_EQ(ReadDocumentBytes(bytes, QString()).doc.pages()[0].Name, doc.pages()[0].Name);

    doc.pages()[0].Name = QStringLiteral("Größe Ω");
    bytes = WriteDocumentBytes(doc);
    EXPECT_TRUE(bytes.contains("Gr\xC3\xB6\xC3\x9F"
                               "e \xCE\xA9"));
    EXPECT_EQ(ReadDocumentBytes(bytes, QString()).doc.pages()[0].Name, doc.pages()[0].Name);

    // Windows-1252 bytes that would read as UTF-8 are written as UTF-8 instead.
    doc.pages()[0].Name = QStringLiteral("Ã©");
    // In Windows-1252, Ã is C3 and © is A9, and C3 A9 is é in UTF-8, so written that way the name
    // would come back changed.
    bytes = WriteDocumentBytes(doc);
    EXPECT_EQ(ReadDocumentBytes(bytes, QString()).doc.pages()[0].Name, doc.pages()[0].Name);
}

// Cells are copied to the file from their stored UTF-8: line breaks become blanks, and the
// file's encoding is chosen by the same rule as for every other text.
TEST_F(DocumentFileTest, CellsFollowTheLineAndEncodingRules) {
    // Each case gives a cell's stored bytes and the line the file must hold. CR and LF each become
    // one blank, so CR LF becomes two. A byte that is not UTF-8 becomes the replacement character,
    // EF BF BD in UTF-8, and the line is then written as UTF-8.
    struct Case {
        QByteArray cell; // as stored (UTF-8, or bytes that are not)
        QByteArray line; // as written
    };
    const Case cases[] = {
        {"1.5", "1.5"},
        {"twelve chars", "twelve chars"},
        {"a\nb", "a b"},
        {"\n", " "},
        {"0123456789\r\n", "0123456789  "},
        {"01234567\r", "01234567 "},
        {"\r1234567890123456", " 1234567890123456"},
        {"caf\xC3\xA9", "caf\xE9"},                 // fits Windows-1252
        {"\xCE\xA9 ohm", "\xCE\xA9 ohm"},           // does not: the file is UTF-8
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"}, // not UTF-8: a replacement character
        {"\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9"},   // its Windows-1252 bytes would read as UTF-8
    };
    for (const Case& c : cases) {
        Document doc = CreateData();
        TPlotData set;
        // setCellUtf8 takes the bytes as given with an explicit length, so a cell can hold bytes
        // that are not valid UTF-8.
        set.addColumn({}).setCellUtf8(0, std::string_view(c.cell.constData(), c.cell.size()));
        doc.plotDatas().append(set);
        const QByteArray bytes = WriteDocumentBytes(doc);
        // The data set is last in the file, so the bytes end with the column's cell count, 1, and
        // then the cell's line.
        EXPECT_TRUE(bytes.endsWith("\r\n1\r\n" + c.line + "\r\n")) << c.cell.toStdString();
        const DocumentRead read = ReadDocumentBytes(bytes, QString());
        ASSERT_TRUE(read.ok()) << c.cell.toStdString();
        // QString::fromUtf8 turns the bad byte into the same replacement character the file holds,
        // so the expected read-back is the decoded cell with CR and LF blanked.
        EXPECT_EQ(read.doc.plotDatas()[0].Columns[0].cellUtf8(0),
                  QString::fromUtf8(c.cell).replace(u'\r', u' ').replace(u'\n', u' ').toStdString())
            << c.cell.toStdString();
    }
}

// Writing "18" over the version "17" makes the file newer than the reader. The read is refused
// with a message and returns the empty document CreateData makes: one page, no data sets. A merge
// of the same bytes must not touch its target, which is checked by writing the target before and
// after.
TEST_F(DocumentFileTest, ANewerVersionIsRefusedAndMergeLeavesTheDocumentAlone) {
    QByteArray bytes = WriteDocumentBytes(fullDocument(picture));
    bytes.replace(0, 2, "18");
    const DocumentRead read = ReadDocumentBytes(bytes, dir.path());
    EXPECT_TRUE(read.refusedNewer);
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->text,
              "This file is for a newer version of CORVIX please contact the Marrick Unit.");
    EXPECT_EQ(read.doc.pages().size(), 1);
    EXPECT_TRUE(read.doc.plotDatas().isEmpty());

    Document into = fullDocument(picture);
    const QByteArray before = WriteDocumentBytes(into);
    EXPECT_TRUE(MergeDocumentBytes(into, bytes, dir.path()).refusedNewer);
    EXPECT_EQ(WriteDocumentBytes(into), before);
}

// Cutting four bytes into "only text" ends the file inside the second page's text box. Everything
// read before the cut is kept: both pages, the first page's plots and image, and the second page's
// name. The data sets come after the pages, so there are none. The error carries a line number.
TEST_F(DocumentFileTest, ATruncatedFileGivesTheErrorAndWhatWasRead) {
    const QByteArray whole = WriteDocumentBytes(fullDocument(picture));
    // Cut inside the second page's text box.
    const qsizetype cut = whole.indexOf("only text");
    ASSERT_GT(cut, 0);
    const DocumentRead read = ReadDocumentBytes(whole.left(cut + 4), dir.path());
    EXPECT_FALSE(read.refusedNewer);
    ASSERT_TRUE(read.error.has_value());
    EXPECT_FALSE(read.error->text.isEmpty());
    EXPECT_GT(read.error->line, 0);
    ASSERT_EQ(read.doc.pages().size(), 2);
    EXPECT_EQ(read.doc.pages()[0].Plots.size(), 2);
    EXPECT_EQ(read.doc.pages()[0].Images.size(), 1);
    EXPECT_EQ(read.doc.pages()[1].Name, "Second");
    EXPECT_TRUE(read.doc.plotDatas().isEmpty());

    // A bad number stops the read the same way, with its line.
    QByteArray bad = whole;
    // Precision 2.5 is written in the R form; a letter inside its digits makes that line
    // unreadable.
    bad.replace(" 2.50000000000000E+0000", " 2.5x000000000000E+0000");
    EXPECT_TRUE(ReadDocumentBytes(bad, dir.path()).error.has_value());

    // A bad number inside a column's style record names its own line of the file.
    QList<QByteArray> lines = fixture(QStringLiteral("v16.vtm")).split('\n');
    const qsizetype y = lines.indexOf("y\r");
    ASSERT_GT(y, 0);
    lines[y + 1] = "x\r"; // Symbol
    const DocumentRead styled = ReadDocumentBytes(lines.join('\n'), QString());
    ASSERT_TRUE(styled.error.has_value());
    EXPECT_EQ(styled.error->line, y + 2);
    EXPECT_TRUE(styled.error->text.contains(QString::number(y + 2)));
    EXPECT_EQ(styled.doc.plotDatas().size(), 1);

    // An empty file, a version of 0 and text where the version belongs each give an error, and the
    // returned document still has its one page.
    for (const QByteArray& broken : {QByteArray(), QByteArray("0\r\n"), QByteArray("abc")}) {
        const DocumentRead r = ReadDocumentBytes(broken, QString());
        EXPECT_TRUE(r.error.has_value());
        EXPECT_EQ(r.doc.pages().size(), 1); // the document always has a page
    }
}

// The stored path is a Windows path; only its file name, pic.png, matches the picture SetUp wrote.
TEST_F(DocumentFileTest, ImagesAreFoundBesideTheDocumentOrDrawnAsThePlaceholder) {
    Document doc = CreateData();
    TPlotImage img;
    img.FileName = QStringLiteral("C:\\Users\\someone\\pictures\\pic.png");
    doc.pages()[0].Images.append(img);
    const QByteArray bytes = WriteDocumentBytes(doc);

    // A stored Windows path whose file lies beside the document: no message, new path.
    DocumentRead read = ReadDocumentBytes(bytes, dir.path());
    // Read from the folder holding pic.png, the image is found by its file name beside the
    // document and loaded as a 4 by 3 PNG. Its new full path is what the next write stores.
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.warnings.isEmpty());
    const TPlotImage& found = read.doc.pages()[0].Images[0];
    EXPECT_EQ(found.FileName, picture);
    EXPECT_EQ(found.Kind, PictureKind::Png);
    EXPECT_EQ(found.Picture.size(), QSize(4, 3));
    EXPECT_TRUE(WriteDocumentBytes(read.doc).contains(picture.toUtf8()));

    // Nowhere to be found: the message, the placeholder, the candidate path, reading goes on.
    QTemporaryDir other;
    // From an empty folder the image cannot be found. One warning with help topic 603 names the
    // stored path, its folder and the document folder. The picture becomes a 16 by 16 placeholder,
    // and the file name becomes the path it would have beside the document. The read itself still
    // succeeds.
    read = ReadDocumentBytes(bytes, other.path());
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.warnings.size(), 1);
    EXPECT_EQ(read.warnings[0].helpTopic, 603);
    EXPECT_EQ(read.warnings[0].text,
              "Cannot find image file: C:\\Users\\someone\\pictures\\pic.png.\rReplace in "
              "\"C:\\Users\\someone\\pictures\" or \"" +
                  other.path() + "\" and re-load .VTM file.");
    const TPlotImage& missing = read.doc.pages()[0].Images[0];
    EXPECT_EQ(missing.FileName, other.filePath(QStringLiteral("pic.png")));
    EXPECT_EQ(missing.Kind, PictureKind::Placeholder);
    EXPECT_EQ(missing.Picture.size(), QSize(16, 16));
}

// The file has two pages and a series tied to (page 0, plot 1) and (page 1, plot 0). Merged into a
// document of three pages, its pages become 3 and 4, and each page number in the references grows
// by 3 while plot numbers stay. The file's settings replace the target's, Precision 1.0 here, but
// the target keeps its file name.
TEST_F(DocumentFileTest, MergeAppendsPagesAndSetsAndShiftsReferences) {
    Document file = CreateData();
    file.pages().append(TPlotPage(QStringLiteral("Two")));
    file.settings.Precision = 1.0;
    TPlotData set;
    set.Columns = {TDataArray(), TDataArray()};
    set.Columns[1].Role = roleSeries;
    set.Columns[1].Plots = {TPlotRef(0, 1), TPlotRef(1, 0)};
    file.plotDatas().append(set);
    const QByteArray bytes = WriteDocumentBytes(file);

    Document into = CreateData();
    into.pages().append(TPlotPage(QStringLiteral("B")));
    into.pages().append(TPlotPage(QStringLiteral("C")));
    into.plotDatas().append(TPlotData());
    into.FileName = QStringLiteral("/keep/me.vtm");
    const DocumentRead read = MergeDocumentBytes(into, bytes, QString());
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(into.pages().size(), 5);
    EXPECT_EQ(into.pages()[3].Name, "Page 1");
    EXPECT_EQ(into.pages()[4].Name, "Two");
    ASSERT_EQ(into.plotDatas().size(), 2);
    EXPECT_TRUE(
        (into.plotDatas()[1].Columns[1].Plots == QList<TPlotRef>{TPlotRef(3, 1), TPlotRef(4, 0)}));
    EXPECT_EQ(into.settings.Precision, 1.0);
    EXPECT_EQ(into.FileName, "/keep/me.vtm");

    // A file that stops inside its header leaves the document's settings alone.
    Document kept = CreateData();
    kept.settings.Precision = 7.0;
    // The first 60 bytes end inside the header lines, so the merge fails before any settings are
    // taken. The target keeps Precision 7.0 and its single page.
    const DocumentRead cut = MergeDocumentBytes(kept, bytes.left(60), QString());
    EXPECT_TRUE(cut.error.has_value());
    EXPECT_EQ(kept.settings.Precision, 7.0);
    EXPECT_EQ(kept.pages().size(), 1);
}

// ReadDocument records the path it read as the document's file name. Merging the same file into a
// one-page document adds its two pages without setting a file name. A missing file and a folder
// are both errors: the read gives the one-page empty document, and the merge leaves its target at
// one page.
TEST_F(DocumentFileTest, ReadsAndMergesFromFiles) {
    const QString path = dir.filePath(QStringLiteral("doc.vtm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray bytes = WriteDocumentBytes(fullDocument(picture));
    f.write(bytes);
    f.close();
    const DocumentRead read = ReadDocument(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.doc.FileName, path);
    EXPECT_EQ(WriteDocumentBytes(read.doc), bytes);

    Document into = CreateData();
    EXPECT_TRUE(MergeDocument(into, path).ok());
    EXPECT_EQ(into.pages().size(), 3);
    EXPECT_TRUE(into.FileName.isEmpty());

    for (const QString& bad : {dir.filePath(QStringLiteral("missing.vtm")), dir.path()}) {
        const DocumentRead r = ReadDocument(bad);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_FALSE(r.error->text.isEmpty());
        EXPECT_EQ(r.doc.pages().size(), 1);
        Document untouched = CreateData();
        EXPECT_TRUE(MergeDocument(untouched, bad).error.has_value());
        EXPECT_EQ(untouched.pages().size(), 1);
    }
}

// Large files in both encodings and with every kind of line end: long columns are built on
// other threads, one of them longer than a chunk of cells.
TEST_F(DocumentFileTest, LargeFilesInEveryEncodingAndLineEnd) {
    for (const QString& odd : {QStringLiteral("é€"), QStringLiteral("é€Ω")}) {
        Document doc = CreateData();
        TPlotData set;
        set.Columns = {TDataArray(), TDataArray()};
        set.Columns[1].Role = roleSeries;
        QStringList x, y;
        for (int i = 0; i < 70000; ++i) {
            x.append(QString::number(i));
            y.append(i % 7 ? QString::number(i * 0.5) : odd + QString::number(i));
        }
        set.Columns[0].setCells(x);
        set.Columns[1].setCells(y);
        set.Columns[1].Name = odd;
        ComputeFits(set);
        doc.plotDatas().append(set);
        const QByteArray bytes = WriteDocumentBytes(doc);
        ASSERT_GT(bytes.size(), 3 * 65536);
        EXPECT_EQ(bytes.contains("\xCE\xA9"), odd.contains(QChar(0x3A9)));
        for (const char* end : {"\r\n", "\n", "\r"}) {
            QByteArray variant = bytes;
            variant.replace("\r\n", end);
            const QString path = dir.filePath(QStringLiteral("big.vtm"));
            QFile f(path);
            // Truncate clears the previous variant, so no bytes of a longer one are left at the
            // end.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(variant);
            f.close();
            const DocumentRead read = ReadDocument(path);
            ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
            ASSERT_EQ(read.doc.plotDatas().size(), 1);
            EXPECT_EQ(read.doc.plotDatas()[0].Columns[1].cells(), y);
            EXPECT_EQ(read.doc.plotDatas()[0].Columns[1].Name, odd);
            EXPECT_EQ(WriteDocumentBytes(read.doc), bytes);
        }
    }
}

// A file cut inside a long column keeps the cells before the cut (the last one as far as it
// goes) and says which line it stopped after.
TEST_F(DocumentFileTest, AFileCutInsideALongColumnKeepsTheCellsBefore) {
    Document doc = CreateData();
    TPlotData set;
    set.Columns = {TDataArray()};
    QStringList x;
    for (int i = 0; i < 100000; ++i)
        x.append(QString::number(i));
    set.Columns[0].setCells(x);
    doc.plotDatas().append(set);
    const QByteArray bytes = WriteDocumentBytes(doc);
    const QByteArray cut = bytes.left(bytes.indexOf("\r\n76543\r\n") + 5);
    const DocumentRead read = ReadDocumentBytes(cut, QString());
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->text, "Read beyond end of file (document).");
    EXPECT_EQ(read.error->line, cut.count("\r\n") + 1);
    ASSERT_EQ(read.doc.plotDatas().size(), 1);
    const TDataArray& c = read.doc.plotDatas()[0].Columns.at(0);
    ASSERT_EQ(c.cellCount(), 76544);
    EXPECT_EQ(c.cellUtf8(76542), "76542");
    EXPECT_EQ(c.cellUtf8(76543), "765");
    EXPECT_EQ(c.value(76543), 765.0);
}

// A named pipe nobody writes to would block a reader until the program is killed, and a
// device may never end: every reader refuses what is not a regular file, before opening it,
// and says what the path is.
TEST_F(DocumentFileTest, EveryReaderRefusesWhatIsNotARegularFile) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.vtm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    using Reader = std::function<std::optional<QString>(const QString&)>;
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"document",
         [](const QString& path) -> std::optional<QString> {
             const DocumentRead read = ReadDocument(path);
             return read.error ? std::optional(read.error->text) : std::nullopt;
         }},
        {"merge",
         [](const QString& path) -> std::optional<QString> {
             Document into = CreateData();
             const DocumentRead read = MergeDocument(into, path);
             return read.error ? std::optional(read.error->text) : std::nullopt;
         }},
        {"data file",
         [](const QString& path) -> std::optional<QString> {
             QList<TPlotData> sets;
             const auto r = ImportFile(path, ImportSettings{}, sets, {});
             return r.ok() ? std::nullopt : std::optional(r.error().text);
         }},
        {"template",
         [](const QString& path) -> std::optional<QString> {
             TPlotData set;
             const auto r = LoadTemplate(set, path);
             return r.ok() ? std::nullopt : std::optional(r.error().text);
         }},
        {"picture",
         [](const QString& path) -> std::optional<QString> {
             const auto r = loadPicture(path);
             return r.ok() ? std::nullopt : std::optional(r.error().text);
         }},
    };
    const std::vector<std::pair<QString, QString>> paths = {
        {fifo, QStringLiteral("a named pipe")},
        {QStringLiteral("/dev/zero"), QStringLiteral("a device")},
    };
    for (const auto& [what, read] : readers) {
        for (const auto& [path, kind] : paths) {
            const std::optional<QString> error = read(path);
            ASSERT_TRUE(error.has_value()) << what << " read " << path.toStdString();
            EXPECT_EQ(*error, QStringLiteral("\"%1\" is %2, not a regular file: only regular "
                                             "files are read.")
                                  .arg(path, kind))
                << what;
        }
    }
}

// A document file larger than the reader takes is refused before a byte of it is read (the
// fixture is sparse: it takes no room on the disk), and a merge leaves the document alone.
TEST_F(DocumentFileTest, ADocumentLargerThanTheLimitIsRefusedUnread) {
    // resize extends the file to one byte over kMostDocumentBytes without writing data. Reading
    // must refuse it by size with the message below and return the one-page empty document. A
    // merge must leave a document holding its own text box unchanged byte for byte.
    const QString path = dir.filePath(QStringLiteral("huge.vtm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kMostDocumentBytes + 1));
    f.close();
    const QString expected = QStringLiteral("\"%1\" is 1025 MB: a document of more than 1024 MB "
                                            "is not read.")
                                 .arg(path);
    const DocumentRead read = ReadDocument(path);
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->text, expected);
    EXPECT_EQ(read.doc.pages().size(), 1);

    Document into = CreateData();
    into.pages()[0].Texts.append(TTextBox(QStringLiteral("mine")));
    const QByteArray before = WriteDocumentBytes(into);
    const DocumentRead merged = MergeDocument(into, path);
    ASSERT_TRUE(merged.error.has_value());
    EXPECT_EQ(merged.error->text, expected);
    EXPECT_EQ(WriteDocumentBytes(into), before);
}

// Hand-written files of older versions read to the defaults of the fields they lack.
TEST_F(DocumentFileTest, Version16HasNoVectorFields) {
    // The v16 file has no vector fields, so ArrowSize and VectorScale read as 1.0 and RGBVector as
    // false.
    const DocumentRead read = ReadDocumentBytes(fixture(QStringLiteral("v16.vtm")), QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    EXPECT_EQ(read.fileVersion, 16);
    EXPECT_FALSE(read.doc.settings.PlotDataOnTop);
    ASSERT_EQ(read.doc.pages().size(), 1);
    EXPECT_EQ(read.doc.pages()[0].Name, "Sheet");
    ASSERT_EQ(read.doc.plotDatas().size(), 1);
    const TPlotData& set = read.doc.plotDatas()[0];
    ASSERT_EQ(set.Columns.size(), 2);
    const TDataArray& y = set.Columns[1];
    EXPECT_EQ(y.ArrowSize, 1.0);
    EXPECT_EQ(y.VectorScale, 1.0);
    EXPECT_FALSE(y.RGBVector);
    EXPECT_EQ(y.Order, 4);
    EXPECT_TRUE((y.Plots == QList<TPlotRef>{TPlotRef(0, 0)}));
    EXPECT_EQ(y.cells(), (QStringList{"y", "1", "4"}));
    EXPECT_EQ(set.Columns[0].Role, roleNone); // the X column

    // The header's reserved number goes back into the file as it came.
    EXPECT_EQ(read.doc.settings.Reserved, 7);
    // The reserved number is index 17 of the written lines, between the 0 at index 16 and the font
    // name Arial; a new document writes 0 there.
    const QStringList lines = fileLines(WriteDocumentBytes(read.doc));
    EXPECT_EQ(lines.mid(16, 3), (QStringList{"0", "7", "Arial"}));
}

TEST_F(DocumentFileTest, Version11SetsTheSplineOrder) {
    const DocumentRead read = ReadDocumentBytes(fixture(QStringLiteral("v11.vtm")), QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    const TDataArray& y = read.doc.plotDatas()[0].Columns[1];
    // Fields added in later versions take their defaults here, and ClipY copies ClipX.
    EXPECT_EQ(y.Fit, 2);
    EXPECT_EQ(y.Order, 9);
    EXPECT_FALSE(y.Extents);
    EXPECT_FALSE(y.FillArea);                                 // v > 13
    EXPECT_EQ(y.FillAreaColor, 0xFFFFFFu);                    // default
    EXPECT_EQ(read.doc.pages()[0].Texts[0].BorderFrame, 0.0); // v > 14
    EXPECT_TRUE(read.doc.pages()[0].Plots[0].ClipY);          // takes ClipX (v < 13)
    EXPECT_TRUE(read.doc.settings.PlotDataOnTop);             // v > 15
}

TEST_F(DocumentFileTest, Version6HasOnePageNamedByItsPlace) {
    const QByteArray bytes = fixture(QStringLiteral("v6.vtm"));
    // A version 6 file holds one page, named by its place in the document. It is Page 1 when read
    // alone and Page 3 when merged after two pages, and there its series' reference moves to page
    // 2.
    const DocumentRead read = ReadDocumentBytes(bytes, QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    ASSERT_EQ(read.doc.pages().size(), 1);
    EXPECT_EQ(read.doc.pages()[0].Name, "Page 1");
    EXPECT_TRUE(read.doc.pages()[0].Plots[0].Visible); // v > 6
    const TDataArray& y = read.doc.plotDatas()[0].Columns[1];
    EXPECT_TRUE((y.Plots == QList<TPlotRef>{TPlotRef(0, 0)}));
    EXPECT_FALSE(y.UseDataSetName); // v > 7

    Document into = CreateData();
    into.pages().append(TPlotPage(QStringLiteral("B")));
    ASSERT_TRUE(MergeDocumentBytes(into, bytes, QString()).ok());
    ASSERT_EQ(into.pages().size(), 3);
    EXPECT_EQ(into.pages()[2].Name, "Page 3");
    EXPECT_TRUE((into.plotDatas()[0].Columns[1].Plots == QList<TPlotRef>{TPlotRef(2, 0)}));
}

TEST_F(DocumentFileTest, Version2KeepsItsDataInsideThePlots) {
    // A version 2 file keeps its data with the plots, yet reading yields two separate named data
    // sets, the second's series tied to plot 1 of page 0. Fields from later versions take their
    // defaults, and each Y grid flag takes its X flag's value.
    const DocumentRead read = ReadDocumentBytes(fixture(QStringLiteral("v2.vtm")), QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    const TPlotPage& page = read.doc.pages()[0];
    EXPECT_EQ(page.Name, "Page 1");
    EXPECT_EQ(page.Orientation, 0);
    EXPECT_FALSE(page.L); // v > 4: defaults
    EXPECT_TRUE(page.R);
    ASSERT_EQ(page.Plots.size(), 2);
    EXPECT_FALSE(page.Plots[0].ShowYGrid); // each Y grid flag follows its X flag
    EXPECT_TRUE(page.Plots[0].ShowYHalf);
    ASSERT_EQ(read.doc.plotDatas().size(), 2);
    EXPECT_EQ(read.doc.plotDatas()[0].Name, "first");
    EXPECT_EQ(read.doc.plotDatas()[1].Name, "second");
    EXPECT_TRUE((read.doc.plotDatas()[1].Columns[1].Plots == QList<TPlotRef>{TPlotRef(0, 1)}));
    EXPECT_EQ(read.doc.settings.HalfGridPen.Width, 2); // read: v > 1
}

TEST_F(DocumentFileTest, Version1HalvesPenWidths) {
    // Version 1 pen widths are halved with the half rounded up: 5 stored gives 3, and 1 gives 1.
    // The half-grid pen, absent before version 2, takes its default, and the file has no data
    // sets.
    const DocumentRead read = ReadDocumentBytes(fixture(QStringLiteral("v1.vtm")), QString());
    ASSERT_TRUE(read.ok()) << read.error->text.toStdString();
    EXPECT_EQ(read.doc.settings.BorderPen.Width, 3);                          // 5 stored
    EXPECT_EQ(read.doc.settings.AxesPen.Width, 1);                            // 1 stored
    EXPECT_TRUE((read.doc.settings.HalfGridPen == TPen{2, clTeal, psSolid})); // v > 1
    const TPlotPage& page = read.doc.pages()[0];
    EXPECT_EQ(page.XMax, 0); // extents: v > 1
    ASSERT_EQ(page.Plots.size(), 1);
    EXPECT_TRUE(page.Plots[0].ShowAxisTics); // v > 1: default
    EXPECT_TRUE(read.doc.plotDatas().isEmpty());
}

} // namespace
