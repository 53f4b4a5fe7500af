#include "app/ImageCommands.h"

#include "base/Units.h"
#include "io/PictureLoader.h"
#include "model/Snap.h"
#include <cmath>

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
    const LoadedPicture stand = placeholderFor(path);
    image.Picture = stand.picture;
    image.Kind = stand.kind;
    image.FileName = path;
    return loaded.error().text;
}

TPlotImage placeInsertImage(const Session& session, TPlotImage image) {
    const DocumentSettings& s = session.doc().settings;
    const PrinterGeometry g = session.pageGeometry();
    const ViewWindow& v = session.view();
    image.XOrig = placeMm((v.Left + v.Right) / 2 / pxPerMm(g.dpiX), s, SnapKind::Picture);
    image.YOrig = placeMm((v.Top + v.Bottom) / 2 / pxPerMm(g.dpiY), s, SnapKind::Picture);
    image.Ratio = TPlotImage::pictureRatio(image.Picture);
    image.Width = kInsertWidthMm;
    image.Height = kInsertWidthMm * image.Ratio;
    return image;
}

int insertImage(Session& session, const TPlotImage& image) {
    const int page = session.currentPage();
    int index = -1;
    session.edit(ChangeContent, [&](Document& d) {
        QList<TPlotImage>& images = d.pages()[page].Images;
        images.append(image);
        index = static_cast<int>(images.size()) - 1;
    });
    Selection s = session.selection();
    s.textKind = SelTextKind::None;
    s.SelText = -1;
    s.SelImage = index;
    s.SelShape = s.SelPlot = s.SelLegend = -1;
    session.setSelection(s);
    return index;
}

bool insertImageCommand(Session& session, FileDialogPort& files, Prompter& prompter,
                        const ImageDialogHook& dialog) {
    const std::optional<QString> path = files.openFile(pictureDialogTitle(), pictureFileFilter());
    if (!path || path->isEmpty())
        return false;
    TPlotImage image;
    if (const std::optional<QString> message = loadImagePicture(image, *path))
        prompter.error(*message);
    const std::optional<TPlotImage> edited = dialog(placeInsertImage(session, std::move(image)));
    if (!edited)
        return false;
    insertImage(session, *edited);
    return true;
}

} // namespace corvix
