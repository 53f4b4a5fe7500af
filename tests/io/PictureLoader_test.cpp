// Picture files: JPEG through libjpeg (colour, grey and CMYK), bitmaps, icons, PNG, GIF and
// SVG through Qt's readers, and every way a file can fail: each gives a clear message and
// never a crash. Fixtures are made here: JPEGs by libjpeg itself, the others by QImage.
#include "io/PictureLoader.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <vector>

using namespace corvix;

namespace {

// A JPEG of `img` in the given colour space (JCS_RGB, JCS_GRAYSCALE or JCS_CMYK).
QByteArray encodeJpeg(const QImage& img, J_COLOR_SPACE space, int quality = 95) {
    // Every libjpeg call below works on this one compress struct; errors go to the standard
    // libjpeg error manager set up on the next lines, and nothing here checks a return value.
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(img.width());
    c.image_height = static_cast<JDIMENSION>(img.height());
    // Samples per pixel follow the colour space: 1 for grey, 4 for CMYK and 3 otherwise. These
    // must be set with the width, height and in_color_space before jpeg_set_defaults, which reads
    // in_color_space to choose the stored colour space.
    c.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    // One scanline buffer, reused for every row; its length is width times components, for example
    // 40 × 3 = 120 samples for the colour fixture.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(img.width()) * c.input_components);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            JSAMPLE* s = row.data() + static_cast<std::size_t>(x) * c.input_components;
            if (space == JCS_GRAYSCALE) {
                s[0] = static_cast<JSAMPLE>(qGray(p));
            } else if (space == JCS_CMYK) {
                // libjpeg writes an Adobe marker with CMYK, which says the values are
                // stored inverted, as Photoshop does: no ink is 255.
                s[0] = static_cast<JSAMPLE>(qRed(p));
                // Traced for a red pixel (255, 0, 0): C = 255 means no cyan, M = 0 and Y = 0 mean
                // full magenta and yellow, and K = 255 means no black, which together read back as
                // red.
                s[1] = static_cast<JSAMPLE>(qGreen(p));
                s[2] = static_cast<JSAMPLE>(qBlue(p));
                s[3] = 255;
            } else {
                s[0] = static_cast<JSAMPLE>(qRed(p));
                s[1] = static_cast<JSAMPLE>(qGreen(p));
                s[2] = static_cast<JSAMPLE>(qBlue(p));
            }
        }
        JSAMPROW r[1] = {row.data()};
        // libjpeg copies the row out during the call, so the same buffer can be refilled for the
        // next y.
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // jpeg_mem_dest allocated the output with malloc and filled out and size during compression.
    // The bytes are copied into the QByteArray before the buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

// 40 × 30: left half red, right half blue.
QImage twoColours(int w = 40, int h = 30) {
    // Columns x < w / 2 are red, so at the default 40 × 30 columns 0–19 are red and 20–39 are
    // blue; the tests sample x = 5 and x = 34, well away from the edge that JPEG blurs.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

// The save goes into a QBuffer over `bytes`, so no file is touched.
QByteArray encodeWithQt(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void. A failed save marks the test failed and still returns whatever bytes were written,
    // possibly none.
    EXPECT_TRUE(img.save(&b, format)) << format;
    return bytes;
}

// A 3 × 2 GIF (Qt reads GIF but does not write it): a global palette of red and blue, the
// picture's pixels all red except the last.
QByteArray tinyGif() {
    const unsigned char bytes[] = {
        'G',  'I', 'F',  '8',  '9',  'a',  3, 0, 2, 0, 0x80, 0, 0, // screen, 2-colour table
        0xFF, 0,   0,    0,    0,    0xFF,                         // red, blue
        0x2C, 0,   0,    0,    0,    3,    0, 2, 0, 0,             // image descriptor
        2,    3,   0x84, 0x0E, 0x05, 0,                            // LZW data
        0x3B};
    // sizeof counts every byte of the array, including the closing 0x3B, with no terminator added.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Compares red, green and blue separately, each within `tol`, and ignores alpha; for example 255
// against 220 differs by 35 and passes, while 255 against 200 fails.
bool near(QRgb a, QRgb b, int tol = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol;
}

struct PictureLoaderTest : ::testing::Test {
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        // Creates any parent folders first, so a name like "sub/pic.bmp" works.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // EXPECT for the same reason as in encodeWithQt. Opening WriteOnly truncates, so writing
        // an existing name replaces its contents.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(PictureLoaderTest, JpegInColourGreyAndCmyk) {
    struct Case {
        const char* what;
        J_COLOR_SPACE space;
        QRgb left, right;
    } cases[] = {
        {"colour", JCS_RGB, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"grey", JCS_GRAYSCALE, qRgb(qGray(255, 0, 0), qGray(255, 0, 0), qGray(255, 0, 0)),
         qRgb(qGray(0, 0, 255), qGray(0, 0, 255), qGray(0, 0, 255))},
        {"cmyk", JCS_CMYK, qRgb(255, 0, 0), qRgb(0, 0, 255)},
    };
    // All three cases write p.jpg, each one overwriting the previous fixture before it is loaded.
    for (const Case& c : cases) {
        const QString path = write(QStringLiteral("p.jpg"), encodeJpeg(twoColours(), c.space));
        const Outcome<LoadedPicture> r = loadPicture(path);
        ASSERT_TRUE(r.ok()) << c.what << " " << r.error().text.toStdString();
        EXPECT_EQ(r.value().kind, PictureKind::Jpeg) << c.what;
        EXPECT_EQ(r.value().path, path) << c.what;
        EXPECT_EQ(r.value().picture.size(), QSize(40, 30)) << c.what;
        EXPECT_TRUE(near(r.value().picture.pixel(5, 15), c.left)) << c.what;
        EXPECT_TRUE(near(r.value().picture.pixel(34, 15), c.right)) << c.what;
    }
    // The other spelling of the extension, in capitals.
    const QString upper =
        write(QStringLiteral("q.JPEG"), encodeJpeg(twoColours(400, 300), JCS_RGB));
    const Outcome<LoadedPicture> r = loadPicture(upper);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().picture.size(), QSize(400, 300));
    // The expected 0.75 is the picture's height over its width, 300 / 400.
    EXPECT_DOUBLE_EQ(TPlotImage::pictureRatio(r.value().picture), 0.75);
}

TEST_F(PictureLoaderTest, BitmapsIconsPngGifAndSvg) {
    // Both fixtures have a red top-left corner, so pixel (1, 1) is red for every case below; the
    // GIF's one blue pixel is its last, (2, 1).
    const QImage src = twoColours();
    QImage big = twoColours(32, 32);
    struct Case {
        QString name;
        QByteArray bytes;
        PictureKind kind;
        QSize size;
    } cases[] = {
        {QStringLiteral("a.bmp"), encodeWithQt(src, "BMP"), PictureKind::Bitmap, QSize(40, 30)},
        {QStringLiteral("a.ico"), encodeWithQt(big, "ICO"), PictureKind::Icon, QSize(32, 32)},
        {QStringLiteral("a.png"), encodeWithQt(src, "PNG"), PictureKind::Png, QSize(40, 30)},
        {QStringLiteral("a.gif"), tinyGif(), PictureKind::Gif, QSize(3, 2)},
        {QStringLiteral("a.svg"),
         QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                           "<rect x='0' y='0' width='100' height='100' fill='red'/>"
                           "<text x='110' y='50'>Corvix</text></svg>"),
         PictureKind::Svg, QSize(1024, 512)},
    };
    // In the SVG case the 200 × 100 drawing is expected at 1024 × 512, the same 2:1 ratio, with
    // the red square still at the top left.
    for (const Case& c : cases) {
        const Outcome<LoadedPicture> r = loadPicture(write(c.name, c.bytes));
        ASSERT_TRUE(r.ok()) << c.name.toStdString() << " " << r.error().text.toStdString();
        EXPECT_EQ(r.value().kind, c.kind) << c.name.toStdString();
        EXPECT_EQ(r.value().picture.size(), c.size) << c.name.toStdString();
        EXPECT_TRUE(near(r.value().picture.pixel(1, 1), qRgb(255, 0, 0))) << c.name.toStdString();
    }
}

TEST_F(PictureLoaderTest, AnIconFileGivesItsLargestPicture) {
    // An ICO directory of a 16 and a 48 pixel picture, written by hand around two PNGs.
    const QByteArray small = encodeWithQt(twoColours(16, 16), "PNG");
    const QByteArray large = encodeWithQt(twoColours(48, 48), "PNG");
    QByteArray ico;
    // Appends little-endian: v = 0x0126 becomes the bytes 0x26 then 0x01.
    auto u16 = [&](int v) {
        ico.append(static_cast<char>(v & 0xFF));
        ico.append(static_cast<char>((v >> 8) & 0xFF));
    };
    // Writes the low 16 bits and then the high 16 bits, which gives a 32-bit little-endian value.
    auto u32 = [&](qint64 v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>((v >> 16) & 0xFFFF));
    };
    // The header is a zero, then 1 for an icon, then the count of pictures, 2.
    u16(0);
    u16(1);
    u16(2);
    // The first picture starts after the 6-byte header and two 16-byte directory entries: 6 + 32 =
    // 38. The second picture starts 38 + small.size() bytes in.
    const qint64 first = 6 + 2 * 16;
    for (const auto& [side, data, offset] :
         {std::tuple{16, small, first}, std::tuple{48, large, first + small.size()}}) {
        // Each entry gives width and height as single bytes (16 or 48), then two zero bytes, 1
        // plane, 32 bits per pixel, the data size and the offset.
        ico.append(static_cast<char>(side));
        ico.append(static_cast<char>(side));
        ico.append('\0');
        ico.append('\0');
        u16(1);
        u16(32);
        u32(data.size());
        u32(offset);
    }
    ico += small;
    ico += large;
    const Outcome<LoadedPicture> r = loadPicture(write(QStringLiteral("two.ico"), ico));
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    // The 48-pixel entry comes second in the directory, so the expected result does not simply
    // follow the first entry.
    EXPECT_EQ(r.value().picture.size(), QSize(48, 48));
}

TEST_F(PictureLoaderTest, EveryFailureHasAClearMessage) {
    const QByteArray jpeg = encodeJpeg(twoColours(), JCS_RGB);
    struct Case {
        QString name;
        QByteArray bytes;
        bool create;
        const char* expected; // a part of the message
    } cases[] = {
        {QStringLiteral("missing.jpg"), {}, false, "was not found"},
        {QStringLiteral("truncated.jpg"), jpeg.left(jpeg.size() / 2), true, "could not be read"},
        {QStringLiteral("headonly.jpg"), jpeg.left(20), true, "could not be read"},
        {QStringLiteral("png-named.jpg"), encodeWithQt(twoColours(), "PNG"), true,
         "Not a JPEG file"},
        {QStringLiteral("jpeg-named.bmp"), jpeg, true, "not a BMP file"},
        {QStringLiteral("garbage.png"), QByteArray(300, 'x'), true, "not a PNG file"},
        {QStringLiteral("truncated.png"), encodeWithQt(twoColours(), "PNG").left(60), true,
         "could not be read"},
        {QStringLiteral("truncated.bmp"), encodeWithQt(twoColours(), "BMP").left(200), true,
         "could not be read"},
        {QStringLiteral("truncated.gif"), tinyGif().left(20), true, "could not be read"},
        {QStringLiteral("truncated.ico"), encodeWithQt(twoColours(32, 32), "ICO").left(300), true,
         "could not be read"},
        {QStringLiteral("empty.gif"), {}, true, "the file is empty"},
        {QStringLiteral("broken.svg"), QByteArrayLiteral("<svg><rect"), true, "not a valid SVG"},
        {QStringLiteral("drawing.emf"), QByteArray(100, '\1'), true, "not supported yet"},
        {QStringLiteral("drawing.WMF"), QByteArray(100, '\1'), true, "not supported yet"},
        {QStringLiteral("notes.txt"), QByteArrayLiteral("plain words"), true,
         "not a picture Corvix can read"},
    };
    for (const Case& c : cases) {
        // A case with create false only names the file in the temporary folder and never writes
        // it, which gives the "was not found" case.
        const QString path = c.create ? write(c.name, c.bytes) : dir.filePath(c.name);
        const Outcome<LoadedPicture> r = loadPicture(path);
        ASSERT_FALSE(r.ok()) << c.name.toStdString();
        EXPECT_TRUE(r.error().text.contains(QString::fromLatin1(c.expected)))
            << c.name.toStdString() << ": " << r.error().text.toStdString();
        // Besides naming the problem, every message must include the file's own name.
        EXPECT_TRUE(r.error().text.contains(c.name)) << r.error().text.toStdString();
    }
}

TEST_F(PictureLoaderTest, PicturesTooLargeAreRefused) {
    const QByteArray jpeg = encodeJpeg(twoColours(), JCS_RGB);
    // Decodes from memory, with no file on disk. The last argument, 100, is a limit that the 40 ×
    // 30 fixture is expected to exceed for both the JPEG and the bitmap decoder.
    const Outcome<LoadedPicture> j = decodePicture(jpeg, PictureKind::Jpeg, "a.jpg", 100);
    ASSERT_FALSE(j.ok());
    EXPECT_TRUE(j.error().text.contains(QStringLiteral("too large")));
    const Outcome<LoadedPicture> b =
        decodePicture(encodeWithQt(twoColours(), "BMP"), PictureKind::Bitmap, "a.bmp", 100);
    ASSERT_FALSE(b.ok());
    EXPECT_TRUE(b.error().text.contains(QStringLiteral("too large")));
}

TEST_F(PictureLoaderTest, StoredPathsWithBackslashesAreFound) {
    const QString real = write(QStringLiteral("sub/pic.bmp"), encodeWithQt(twoColours(), "BMP"));
    QString stored = real;
    // Turns the real path into a Windows-style one; the loader is expected to find the file anyway
    // and report the path with forward slashes.
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const Outcome<LoadedPicture> r = loadPicture(stored);
    ASSERT_TRUE(r.ok()) << r.error().text.toStdString();
    EXPECT_EQ(r.value().path, real);

    // The name part is taken after the last separator, whether that is a backslash or a slash.
    EXPECT_EQ(pictureFileNamePart(QStringLiteral("C:\\Pictures\\x\\pic.bmp")),
              QStringLiteral("pic.bmp"));
    EXPECT_EQ(pictureFileNamePart(QStringLiteral("/a/b.jpg")), QStringLiteral("b.jpg"));
    // A Windows path that does not exist here: the file of that name beside the document.
    const QString docDir = dir.filePath(QStringLiteral("sub"));
    EXPECT_EQ(resolvePicturePath(QStringLiteral("C:\\Pictures\\pic.bmp"), docDir),
              std::optional<QString>(real));
    EXPECT_EQ(resolvePicturePath(QStringLiteral("C:\\Pictures\\other.bmp"), docDir), std::nullopt);
    EXPECT_EQ(findPictureFile(QString()), std::nullopt);
    EXPECT_EQ(findPictureFile(dir.path()), std::nullopt); // a folder is not a picture
}

TEST(PictureLoader, PlaceholderFilterAndKinds) {
    const QImage p = placeholderPicture();
    EXPECT_EQ(p.size(), QSize(16, 16));
    // (0, 0) lies on the frame and (8, 1) is just inside it, so the two pixels must differ.
    EXPECT_NE(p.pixel(0, 0), p.pixel(8, 1)); // framed
    // (3, 3) lies on a diagonal, so it is expected to carry the cross and differ from the plain
    // interior at (8, 1).
    EXPECT_NE(p.pixel(3, 3), p.pixel(8, 1)); // crossed
    const LoadedPicture stand = placeholderFor(QStringLiteral("/x/y.emf"));
    EXPECT_EQ(stand.kind, PictureKind::Placeholder);
    EXPECT_EQ(stand.path, QStringLiteral("/x/y.emf"));

    EXPECT_EQ(
        pictureFileFilter(),
        QStringLiteral("All pictures (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png *.gif *.svg);;"
                       "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
                       "Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;"
                       "PNG Image File (*.png);;GIF Image File (*.gif);;SVG Drawing (*.svg);;"
                       "All files (*)"));
    // The folder "a.b" contains a dot, yet the kind comes from the file name's extension, matched
    // without regard to case.
    EXPECT_EQ(pictureKindOf(QStringLiteral("C:\\a.b\\photo.JPG")), PictureKind::Jpeg);
    EXPECT_EQ(pictureKindOf(QStringLiteral("x.jpeg")), PictureKind::Jpeg);
    EXPECT_EQ(pictureKindOf(QStringLiteral("x.ico")), PictureKind::Icon);
    EXPECT_EQ(pictureKindOf(QStringLiteral("noextension")), PictureKind::None);
    EXPECT_TRUE(isMetafilePath(QStringLiteral("x.EMF")));
    // A bare "emf" has no dot and no extension, so it is not a metafile.
    EXPECT_FALSE(isMetafilePath(QStringLiteral("emf")));
}
