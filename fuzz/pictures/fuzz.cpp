// Decodes arbitrary bytes as a picture file. The first byte chooses the kind the extension
// would have given (JPEG through libjpeg; bitmap, icon, PNG, GIF and SVG through Qt's
// readers), the rest is the file. Checks what the page relies on: a decoded picture is
// never empty and never larger than the limit, it keeps the kind asked for, and every
// failure carries a message. The printer's opaque copy is made of each picture too.
#include "../FuzzApp.h"
#include "io/PictureLoader.h"
#include "plot/ImageDrawing.h"
#include <QImageReader>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// SVG text needs the font database, which needs a GUI application; one for the whole run.
// Qt's readers warn about every damaged file; the fuzzer's own output is what matters.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void ensureApp() {
    qInstallMessageHandler(quiet);
    if (ensureFuzzApp("fuzz_pictures")) {
        // Small limits keep each run fast and within the fuzzer's memory.
        QImageReader::setAllocationLimit(64);
    }
}

constexpr qint64 kFuzzMaxPixels = 4LL * 1024 * 1024;

const corvix::PictureKind kKinds[] = {
    corvix::PictureKind::Jpeg, corvix::PictureKind::Bitmap, corvix::PictureKind::Icon,
    corvix::PictureKind::Png,  corvix::PictureKind::Gif,    corvix::PictureKind::Svg,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ensureApp();
    if (size < 1)
        return 0;
    const corvix::PictureKind kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const corvix::Outcome<corvix::LoadedPicture> r =
        corvix::decodePicture(bytes, kind, QStringLiteral("fuzz"), kFuzzMaxPixels);
    if (!r) {
        check(!r.error().text.isEmpty());
        return 0;
    }
    const QImage& p = r.value().picture;
    check(!p.isNull());
    check(static_cast<qint64>(p.width()) * p.height() <= kFuzzMaxPixels);
    check(r.value().kind == kind);
    const QImage printed = corvix::printerPicture(p);
    check(printed.size() == p.size() && !printed.hasAlphaChannel());
    return 0;
}
