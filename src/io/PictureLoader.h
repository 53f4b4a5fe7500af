#pragma once
// Reading picture files for the images of a page. The kind follows the file's extension:
// JPEG through libjpeg, bitmaps, icons, PNG, GIF and SVG through Qt's image readers (SVG is
// rendered to pixels once, when loaded). Metafiles are not read yet. Every failure is an
// Error with a message for the user, never a crash; the caller then shows the message and
// uses placeholderPicture(), so nothing of the document is lost.
#include "base/Outcome.h"
#include "model/TPlotImage.h"
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace corvix {

struct LoadedPicture {
    QImage picture;
    PictureKind kind = PictureKind::None;
    QString path; // the file actually read (a stored "\" path may be found as "/")
};

// Pictures larger than this many pixels are refused rather than decoded.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// Loads the picture at `path`.
Outcome<LoadedPicture> loadPicture(const QString& path);

// Decodes picture bytes of the given kind; `name` is the file name used in messages.
Outcome<LoadedPicture> decodePicture(const QByteArray& bytes, PictureKind kind, const QString& name,
                                     qint64 maxPixels = kMaxPicturePixels);

// The kind a file's extension stands for: None for metafiles and unknown extensions.
PictureKind pictureKindOf(const QString& path);
bool isMetafilePath(const QString& path);

// The 16 × 16 picture shown for a file that could not be read: a framed cross.
QImage placeholderPicture();
// An image that stands for a file that could not be read: the placeholder, kind Placeholder.
LoadedPicture placeholderFor(const QString& path);

// The open dialog's filter, in Qt's form.
QString pictureFileFilter();
QString pictureDialogTitle();

// An existing file for a stored picture path: the path itself, else the same path with "\"
// read as a separator. Nothing when neither exists.
std::optional<QString> findPictureFile(const QString& stored);
// The file-name part of a stored path, split on "\" as well as "/".
QString pictureFileNamePart(const QString& stored);
// Where a document's picture is looked for: the stored path (as findPictureFile), else the
// file of the same name in the document's directory `documentDir`. Nothing when neither
// exists.
std::optional<QString> resolvePicturePath(const QString& stored, const QString& documentDir);

} // namespace corvix
