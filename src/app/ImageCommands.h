#pragma once
// The insert-image command and the helpers of the image properties dialog that need no
// widget.
#include "app/EditObject.h"
#include "app/Session.h"
#include "model/TPlotImage.h"
#include "ports/Ports.h"
#include <optional>

namespace corvix {

// Loads the picture at `path` into `image` (picture, kind and FileName). A file that cannot
// be shown gives the placeholder picture and FileName := path, so the document still refers
// to it; the message is returned for the caller to show. Nothing when it loaded.
std::optional<QString> loadImagePicture(TPlotImage& image, const QString& path);

// The image the insert command opens its dialog on, for a picture already loaded into
// `image`: placed with its lower-left corner at the centre of the view window in whole
// millimetres (with SnapPicture: the nearest multiple of Precision), Ratio from the picture,
// 50 mm wide and as high as the ratio says.
TPlotImage placeInsertImage(const Session& session, TPlotImage image);

// The page's pictures for insertPageObject and editPageObject.
extern const PageObjectList<TPlotImage> kImageObjects;

// Appends a copy of `image` to the current page's Images as one undoable step and selects
// it (every other page-object selection cleared). Returns its index.
int insertImage(Session& session, const TPlotImage& image);

// Insert > Image...: the open dialog with the picture filter; nothing happens unless a file
// is chosen. The picture is loaded (a file that cannot be shown gives its message and the
// placeholder, so that its path can still be placed and saved), placed, and the dialog
// shown; OK inserts it. Returns whether an image was added.
bool Image1Click(Session& session, FileDialogPort& files, Prompter& prompter,
                 const EditHook<TPlotImage>& dialog);

} // namespace corvix
