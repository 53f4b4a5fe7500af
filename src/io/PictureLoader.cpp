/*
 * Loads picture files for the program and turns every failure into an error outcome that carries a
 * message for the user. loadPicture finds the file, refuses it when it is too big, reads it into
 * memory, and passes the bytes to decodePicture, which picks a decoder from the extension. JPEG
 * goes through libjpeg: fatal errors longjmp back to a setjmp in decodeJpegInto, so every object
 * that needs destroying lives in a JpegJob owned by the caller. Other raster kinds go through
 * QImageReader, and SVG is drawn once onto a QImage. The path helpers at the end find a stored
 * path, also trying it with backslashes read as separators or by its file name in the document's
 * directory.
 */
#include "io/PictureLoader.h"

#include "base/RegularFile.h"
#include "data/Texts.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace corvix {

namespace {

// Picture files larger than this are refused before they are read into memory.
constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;
// A progressive JPEG may hold any number of scans; real ones have a dozen or so.
constexpr int kMaxJpegScans = 1000;
// A JPEG that keeps warning about damage is given up on rather than decoded to noise.
constexpr long kMaxJpegWarnings = 1000;
// SVG pictures are rendered with their longer side at least this many pixels (so that they
// print sharply) and at most kMaxSvgSide.
constexpr int kMinSvgSide = 1024;
constexpr int kMaxSvgSide = 4096;

// --- messages --------------------------------------------------------------------------

QString quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString notFoundMessage(const QString& path) {
    return QStringLiteral("The picture file %1 was not found.").arg(quoted(path));
}

QString cannotOpenMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The picture file %1 could not be opened: %2.").arg(quoted(path), reason);
}

QString unreadableMessage(const QString& name, const QString& reason) {
    // A full stop is added unless the reason already ends in one. "it is not a PNG file" becomes
    // "...could not be read: it is not a PNG file.", and an empty reason leaves the message ending
    // in ": ".
    QString r = reason.trimmed();
    if (!r.isEmpty() && !r.endsWith(QLatin1Char('.')))
        r += QLatin1Char('.');
    return QStringLiteral("The picture file %1 could not be read: %2").arg(quoted(name), r);
}

QString tooLargeMessage(const QString& name) {
    return QStringLiteral("The picture file %1 is too large to be shown.").arg(quoted(name));
}

QString metafileMessage(const QString& name) {
    return QStringLiteral("Metafile pictures (.emf, .wmf) are not supported yet: %1 cannot be "
                          "shown.")
        .arg(quoted(name));
}

QString unknownKindMessage(const QString& name) {
    return QStringLiteral("The file %1 is not a picture Corvix can read.").arg(quoted(name));
}

// --- JPEG --------------------------------------------------------------------------------

struct JpegErrorManager {
    jpeg_error_mgr pub; // first: libjpeg sees a jpeg_error_mgr*
    // The target of both jpegErrorExit and jpegFail; it is set by the setjmp in decodeJpegInto.
    std::jmp_buf jump;
    // Filled before the jump and copied into the job, because this struct is gone once
    // decodeJpegInto returns.
    char message[JMSG_LENGTH_MAX];
};

// Every fatal libjpeg error comes back here instead of ending the process.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    // This cast is valid only because cinfo->err points at the pub member, which is first in
    // JpegErrorManager.
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void jpegFail(j_common_ptr cinfo, const char* text) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // Writing through "%s" truncates the text to the buffer and always ends it with a terminator.
    std::snprintf(err->message, sizeof err->message, "%s", text);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed. A file that ends early is refused: libjpeg would otherwise pad
// it with grey and the damage would go unnoticed.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    // libjpeg passes -1 for warnings and 0 or more for trace and informational messages, so only
    // warnings are counted here.
    if (level >= 0)
        return;
    ++cinfo->err->num_warnings;
    // A premature end of the file is routed through error_exit, so the user sees libjpeg's own
    // text for it.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        jpegErrorExit(cinfo);
    if (cinfo->err->num_warnings > kMaxJpegWarnings)
        jpegFail(cinfo, "the file is damaged");
}

void jpegProgress(j_common_ptr cinfo) {
    // The progress struct is also used by compressors, and only a decompressor has
    // input_scan_number.
    if (!cinfo->is_decompressor)
        return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans)
        jpegFail(cinfo, "the file holds too many scans");
}

// Lives in the caller's frame, so the image, the row buffer and the message survive a longjmp.
// Destructors run there normally.
struct JpegJob {
    const QByteArray* bytes = nullptr;
    qint64 maxPixels = 0;
    QImage image;
    std::vector<JSAMPLE> row; // CMYK rows before conversion
    bool tooLarge = false;
    char message[JMSG_LENGTH_MAX] = {};
};

// Only trivially destructible locals live in this frame: a longjmp from libjpeg back to
// the setjmp below skips no destructor. Everything else is in `job`.
bool decodeJpegInto(JpegJob* job) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    jpeg_progress_mgr progress;
    // jpeg_std_error fills in the default handlers first; the two assignments below replace the
    // fatal-error and message handlers.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegErrorExit;
    err.pub.emit_message = jpegEmitMessage;
    err.message[0] = '\0';
    // setjmp returns 0 on the way in. It returns nonzero when a handler jumps back, and then the
    // message is copied out and the decompressor is released.
    if (setjmp(err.jump)) {
        std::snprintf(job->message, sizeof job->message, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    // libjpeg reads straight from the caller's QByteArray, which must stay alive until decoding
    // ends.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(job->bytes->constData()),
                 static_cast<unsigned long>(job->bytes->size()));
    jpeg_read_header(&cinfo, TRUE);

    // The product is taken in 64 bits. A 20000 × 20000 header gives 400,000,000 pixels, more than
    // the default limit of 67,108,864, so the file is refused before any pixels are allocated.
    const qint64 pixels =
        static_cast<qint64>(cinfo.image_width) * static_cast<qint64>(cinfo.image_height);
    if (pixels > job->maxPixels) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Full size, full colour, the accurate integer transform.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // YCCK is decoded to CMYK and converted to RGB by hand below. Every other colour space is
    // converted to RGB by libjpeg, which gives 3 bytes per pixel to match Format_RGB888.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.quantize_colors = FALSE;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);

    const int w = static_cast<int>(cinfo.output_width);
    const int h = static_cast<int>(cinfo.output_height);
    job->image = QImage(w, h, QImage::Format_RGB888);
    // A null QImage means the allocation failed; jpegFail jumps back, and decodeJpeg reports the
    // failure as unreadable.
    if (job->image.isNull())
        jpegFail(reinterpret_cast<j_common_ptr>(&cinfo), "not enough memory for the picture");
    // Holds one CMYK row, 4 samples per pixel, before it is converted into the image row.
    if (cmyk)
        job->row.resize(static_cast<std::size_t>(w) * 4);
    // Adobe writes CMYK inverted.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        uchar* out = job->image.scanLine(y);
        if (!cmyk) {
            // Plain RGB output goes straight into the image row, which holds w × 3 bytes.
            JSAMPROW rows[1] = {out};
            jpeg_read_scanlines(&cinfo, rows, 1);
            continue;
        }
        JSAMPROW rows[1] = {job->row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < w; ++x) {
            const JSAMPLE* p = job->row.data() + static_cast<std::size_t>(x) * 4;
            // Each ink becomes a fraction of light, and the channel is c × k / 255. Without the
            // marker, C=0 and K=0 give c=k=255, so the pixel is white (255). With the marker,
            // K=128 and C=255 give 255 × 128 / 255 = 128.
            const int k = inverted ? p[3] : 255 - p[3];
            for (int i = 0; i < 3; ++i) {
                const int c = inverted ? p[i] : 255 - p[i];
                out[x * 3 + i] = static_cast<uchar>(c * k / 255);
            }
        }
    }
    // An error raised while finishing still lands in the setjmp branch, and the filled image is
    // then discarded in favour of the error.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

Outcome<LoadedPicture> decodeJpeg(const QByteArray& bytes, const QString& name, qint64 maxPixels) {
    JpegJob job;
    job.bytes = &bytes;
    job.maxPixels = maxPixels;
    // tooLarge is checked first because no libjpeg message is written in that case.
    if (!decodeJpegInto(&job)) {
        if (job.tooLarge)
            return makeError(tooLargeMessage(name));
        return makeError(unreadableMessage(name, QString::fromLocal8Bit(job.message)));
    }
    return LoadedPicture{std::move(job.image), PictureKind::Jpeg, QString()};
}

// --- Qt's readers ------------------------------------------------------------------------

QByteArray qtFormatOf(PictureKind kind) {
    // The empty result for every other kind makes decodeWithQt let the reader detect the format
    // from the content.
    switch (kind) {
    case PictureKind::Bitmap:
        return "bmp";
    case PictureKind::Icon:
        return "ico";
    case PictureKind::Png:
        return "png";
    case PictureKind::Gif:
        return "gif";
    default:
        return {};
    }
}

// Reads the bytes little-endian: 36 00 00 00 at `at` gives 54. The caller must make sure all four
// bytes exist.
quint32 le32(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uchar>(b.at(at + i));
    return v;
}

quint16 le16(const QByteArray& b, qsizetype at) {
    return static_cast<quint16>(static_cast<uchar>(b.at(at)) |
                                (static_cast<uchar>(b.at(at + 1)) << 8));
}

// Qt's bitmap reader fills the rows a cut-off file lacks and reports success: the bytes the
// headers promise are checked first, so that a truncated bitmap is reported as damaged.
bool bitmapIsCutOff(const QByteArray& b) {
    // Twenty-six bytes cover the 14-byte file header plus the 12-byte core header. The longer
    // header is read only when at least 38 bytes exist.
    if (b.size() < 26 || b.at(0) != 'B' || b.at(1) != 'M')
        return false;
    const qint64 pixelsAt = le32(b, 10);
    const quint32 infoSize = le32(b, 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    // A 12-byte header has 16-bit width and height at 18 and 20, and the bit count at 24. Longer
    // headers have signed 32-bit width and height, with a negative height meaning the rows run
    // top-down.
    if (infoSize == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (infoSize >= 40 && b.size() >= 38) {
        width = static_cast<qint32>(le32(b, 18));
        height = static_cast<qint32>(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
        imageSize = le32(b, 34);
    } else {
        return false;
    }
    qint64 needed = 0;
    if (compression == 0 || compression == 3) { // uncompressed, bit fields
        if (width <= 0 || bits <= 0 || bits > 32)
            return false;
        // Rows are padded to 4 bytes. Width 10 at 24 bits gives (240 + 31) / 32 × 4 = 32 bytes, so
        // 10 rows need 320 bytes, and with pixels at 54 the file must hold 374 bytes.
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        needed = rowBytes * std::abs(height);
    } else {
        // When the header's size field is 0, only the pixel offset itself must lie inside the
        // file.
        needed = imageSize; // run-length data: its size is in the header
    }
    return static_cast<qint64>(b.size()) < pixelsAt + needed;
}

Outcome<LoadedPicture> decodeWithQt(const QByteArray& bytes, PictureKind kind, const QString& name,
                                    qint64 maxPixels) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = qtFormatOf(kind);
    QImageReader reader(&buffer, format);
    // The kind follows the extension: a file whose content is of another kind is refused,
    // unless the extension told nothing.
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setDecideFormatFromContent(format.isEmpty());
    if (!reader.canRead())
        return makeError(
            format.isEmpty()
                ? unknownKindMessage(name)
                : unreadableMessage(name, QStringLiteral("it is not a %1 file")
                                              .arg(QString::fromLatin1(format).toUpper())));
    // An icon file holds several sizes: take the largest.
    if (kind == PictureKind::Icon && reader.imageCount() > 1) {
        int best = 0;
        qint64 bestArea = -1;
        // At most 64 entries are looked at. A strict comparison keeps the first of several equal
        // sizes, and a failed jump stops the search with the best entry found so far.
        const int count = std::min(reader.imageCount(), 64);
        for (int i = 0; i < count; ++i) {
            if (!reader.jumpToImage(i))
                break;
            const QSize s = reader.size();
            const qint64 area = static_cast<qint64>(s.width()) * s.height();
            if (area > bestArea) {
                bestArea = area;
                best = i;
            }
        }
        reader.jumpToImage(best);
    }
    if (kind == PictureKind::Bitmap && bitmapIsCutOff(bytes))
        return makeError(unreadableMessage(name, QStringLiteral("the file is cut off")));
    // The header size is checked before decoding. A reader that reports no valid size skips this
    // check and relies on the check after read.
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > maxPixels)
        return makeError(tooLargeMessage(name));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return makeError(unreadableMessage(name, reader.errorString()));
    if (static_cast<qint64>(image.width()) * image.height() > maxPixels)
        return makeError(tooLargeMessage(name));
    // A picture found by content sniffing is reported as Other rather than as the kind its bytes
    // turned out to be.
    PictureKind k = kind;
    if (format.isEmpty())
        k = PictureKind::Other;
    return LoadedPicture{std::move(image), k, QString()};
}

Outcome<LoadedPicture> decodeSvg(const QByteArray& bytes, const QString& name, qint64 maxPixels) {
    // Text in a drawing needs the font database, which needs the window system.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return makeError(unreadableMessage(name, QStringLiteral("SVG pictures need a display")));
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return makeError(unreadableMessage(name, QStringLiteral("it is not a valid SVG drawing")));
    // Uses the drawing's own width and height, else its viewBox.
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    // Written in negated form so that a NaN size is refused as well.
    if (!(size.width() > 0 && size.height() > 0))
        return makeError(unreadableMessage(name, QStringLiteral("the drawing has no size")));
    // A 200 × 100 drawing gets scale 5.12 and is drawn at 1024 × 512. An 8000 × 2000 drawing gets
    // scale 0.512 and is drawn at 4096 × 1024.
    const double longer = std::max(size.width(), size.height());
    double scale = 1.0;
    if (longer < kMinSvgSide)
        scale = kMinSvgSide / longer;
    else if (longer > kMaxSvgSide)
        scale = kMaxSvgSide / longer;
    // The lower bound keeps a thin side from rounding to zero: 10000 × 1 scales its short side to
    // 0.41, which is drawn as 1.
    const int w = std::clamp(static_cast<int>(std::lround(size.width() * scale)), 1, kMaxSvgSide);
    const int h = std::clamp(static_cast<int>(std::lround(size.height() * scale)), 1, kMaxSvgSide);
    if (static_cast<qint64>(w) * h > maxPixels)
        return makeError(tooLargeMessage(name));
    // Premultiplied ARGB with a transparent fill keeps everything outside the drawing see-through.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return makeError(tooLargeMessage(name));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, w, h));
    // The painter is ended before the image is moved out, so no painter is left drawing on it.
    painter.end();
    return LoadedPicture{std::move(image), PictureKind::Svg, QString()};
}

QString suffixOf(const QString& path) {
    // The suffix is taken from the name part, so "C:\pics\a.JPG" yields "jpg" on any platform.
    return QFileInfo(pictureFileNamePart(path)).suffix().toLower();
}

} // namespace

PictureKind pictureKindOf(const QString& path) {
    const QString s = suffixOf(path);
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return PictureKind::Jpeg;
    if (s == QLatin1String("bmp"))
        return PictureKind::Bitmap;
    if (s == QLatin1String("ico"))
        return PictureKind::Icon;
    if (s == QLatin1String("png"))
        return PictureKind::Png;
    if (s == QLatin1String("gif"))
        return PictureKind::Gif;
    if (s == QLatin1String("svg"))
        return PictureKind::Svg;
    return PictureKind::None;
}

bool isMetafilePath(const QString& path) {
    const QString s = suffixOf(path);
    return s == QLatin1String("emf") || s == QLatin1String("wmf");
}

Outcome<LoadedPicture> decodePicture(const QByteArray& bytes, PictureKind kind, const QString& name,
                                     qint64 maxPixels) {
    switch (kind) {
    case PictureKind::Jpeg:
        return decodeJpeg(bytes, name, maxPixels);
    case PictureKind::Svg:
        return decodeSvg(bytes, name, maxPixels);
    case PictureKind::Bitmap:
    case PictureKind::Icon:
    case PictureKind::Png:
    case PictureKind::Gif:
        return decodeWithQt(bytes, kind, name, maxPixels);
    default:
        // None, Other, Placeholder and any other kind get content detection through an empty Qt
        // format.
        return decodeWithQt(bytes, PictureKind::None, name, maxPixels);
    }
}

Outcome<LoadedPicture> loadPicture(const QString& path) {
    // A pipe or a device is never taken for a picture (a folder is simply not found).
    if (const auto kind = notRegularFileKind(path); kind && !QFileInfo(path).isDir())
        return makeError(texts::notRegularFile(path, *kind));
    const std::optional<QString> found = findPictureFile(path);
    if (!found)
        return makeError(notFoundMessage(path));
    // Messages about the content use the bare file name, while messages about opening use the full
    // path.
    const QString name = QFileInfo(*found).fileName();
    // Metafiles are refused by extension before the file is opened.
    if (isMetafilePath(*found))
        return makeError(metafileMessage(name));
    QFile file(*found);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(cannotOpenMessage(*found, file.errorString()));
    // A size that is known lets a huge file be refused without reading it.
    if (file.size() > kMaxPictureFileBytes)
        return makeError(tooLargeMessage(name));
    // At most one byte past the limit: a file that does not tell its size (under /proc) or
    // grows while it is read is still held to it.
    const QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return makeError(cannotOpenMessage(*found, file.errorString()));
    if (bytes.size() > kMaxPictureFileBytes)
        return makeError(tooLargeMessage(name));
    if (bytes.isEmpty())
        return makeError(unreadableMessage(name, QStringLiteral("the file is empty")));
    try {
        // decodePicture gets the default pixel limit here, and the kind always follows the found
        // path's extension.
        Outcome<LoadedPicture> out = decodePicture(bytes, pictureKindOf(*found), name);
        if (out)
            out.value().path = *found;
        return out;
    } catch (const std::bad_alloc&) {
        // Within the pixel limit and still more than this machine can hold.
        return makeError(tooLargeMessage(name));
    }
}

QImage placeholderPicture() {
    // A grey frame with a red cross: plainly a stand-in, at any size it is stretched to.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    const QRgb frame = qRgb(128, 128, 128);
    const QRgb cross = qRgb(200, 0, 0);
    for (int i = 0; i < 16; ++i) {
        img.setPixel(i, 0, frame);
        img.setPixel(i, 15, frame);
        img.setPixel(0, i, frame);
        img.setPixel(15, i, frame);
    }
    // Both diagonals run from 3 to 12, leaving a two-pixel white margin inside the grey frame.
    for (int i = 3; i <= 12; ++i) {
        img.setPixel(i, i, cross);
        img.setPixel(15 - i, i, cross);
    }
    return img;
}

LoadedPicture placeholderFor(const QString& path) {
    return LoadedPicture{placeholderPicture(), PictureKind::Placeholder, path};
}

QString pictureDialogTitle() {
    return QStringLiteral("Open Picture");
}

QString pictureFileFilter() {
    // ";;" separates the entries. Metafiles are offered here, although loadPicture refuses them
    // with metafileMessage.
    return QStringLiteral(
        "All pictures (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png *.gif *.svg);;"
        "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;"
        "Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;PNG Image File (*.png);;"
        "GIF Image File (*.gif);;SVG Drawing (*.svg);;All files (*)");
}

QString pictureFileNamePart(const QString& stored) {
    // The cut falls after the last separator of either kind. "a\b/c.png" gives "c.png", a path
    // ending in a separator gives an empty name, and -1 (no separator) keeps the whole string.
    const qsizetype cut =
        std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? stored : stored.mid(cut + 1);
}

std::optional<QString> findPictureFile(const QString& stored) {
    if (stored.isEmpty())
        return std::nullopt;
    const QFileInfo direct(stored);
    if (direct.exists() && direct.isFile())
        return stored;
    // The backslash form is tried only when the path as stored names no regular file.
    if (stored.contains(QLatin1Char('\\'))) {
        QString slashed = stored;
        slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo f(slashed);
        if (f.exists() && f.isFile())
            return slashed;
    }
    return std::nullopt;
}

std::optional<QString> resolvePicturePath(const QString& stored, const QString& documentDir) {
    if (std::optional<QString> f = findPictureFile(stored))
        return f;
    // A stored "C:\Docs\logo.png" with documentDir "/home/x" is then looked for as
    // "/home/x/logo.png".
    const QString name = pictureFileNamePart(stored);
    if (name.isEmpty() || documentDir.isEmpty())
        return std::nullopt;
    const QString candidate = QDir(documentDir).filePath(name);
    const QFileInfo f(candidate);
    if (f.exists() && f.isFile())
        return candidate;
    return std::nullopt;
}

} // namespace corvix
