/*
 * Loads a chosen picture into a page image, places it at the view centre at a fixed 50 mm width,
 * and appends it to the current page through the shared page-object list helpers. Image1Click runs
 * these steps in order: the file dialog, loadImagePicture, placeInsertImage, then insertPageObject
 * with the edit dialog. A picture that fails to load still goes through with the placeholder and
 * its path, after its message is shown.
 */
#include "app/ImageCommands.h"

#include "io/PictureLoader.h"

namespace corvix {

namespace {

constexpr double kInsertWidthMm = 50.0;

} // namespace

std::optional<QString> loadImagePicture(TPlotImage& image, const QString& path) {
    Outcome<LoadedPicture> loaded = loadPicture(path);
    if (loaded) {
        image.Picture = loaded.value().picture;
        image.Kind = loaded.value().kind;
        image.FileName = loaded.value().path;
        return std::nullopt;
    }
    // On failure placeholderFor supplies the picture from the path, and FileName keeps the path as
    // given.
    const LoadedPicture stand = placeholderFor(path);
    image.Picture = stand.picture;
    image.Kind = stand.kind;
    image.FileName = path;
    return loaded.error().text;
}

TPlotImage placeInsertImage(const Session& session, TPlotImage image) {
    const QPointF centre = viewCentreMm(session, SnapKind::Picture);
    image.XOrig = centre.x();
    image.YOrig = centre.y();
    image.Ratio = TPlotImage::pictureRatio(image.Picture);
    image.Width = kInsertWidthMm;
    // Height follows the width through Ratio: a ratio of 0.75 gives a 50 × 37.5 mm image.
    image.Height = kInsertWidthMm * image.Ratio;
    return image;
}

const PageObjectList<TPlotImage> kImageObjects{&TPlotPage::Images, PageObjectKind::Image};

int insertImage(Session& session, const TPlotImage& image) {
    return appendPageObject(session, kImageObjects, image);
}

bool Image1Click(Session& session, FileDialogPort& files, Prompter& prompter,
                 const EditHook<TPlotImage>& dialog) {
    const std::optional<QString> path = files.openFile(pictureDialogTitle(), pictureFileFilter());
    if (!path || path->isEmpty())
        return false;
    TPlotImage image;
    if (const std::optional<QString> message = loadImagePicture(image, *path))
        prompter.error(*message);
    return insertPageObject(session, kImageObjects, placeInsertImage(session, std::move(image)),
                            dialog);
}

} // namespace corvix
