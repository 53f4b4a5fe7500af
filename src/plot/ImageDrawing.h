#pragma once
// The pictures of a page on every output: each image stretched into its rectangle, framed
// with the document's BorderPen (in the pen's dash style) when bordered, and on the screen
// the corner handles of the selected image.
#include "model/Document.h"
#include "model/TPlotImage.h"
#include "plot/Canvas.h"
#include "plot/OutputContext.h"
#include <QList>
#include <QRect>

namespace corvix {

// Half side of a selection handle square, pixels.
constexpr int kImageHandleSize = 4;

// Where one image goes on the output, right and bottom edges as drawn: on the screen the
// rounded mapping of each edge, on a printer the rounded origin with the rounded size added.
DeviceRect imageDeviceRect(const TPlotImage& image, const OutputContext& ctx);

// Draws one image; `selected` adds the corner handles (the caller passes false on printers).
// Returns the drawn rectangle.
DeviceRect DrawPlotImage(Canvas& canvas, const TPlotImage& image, const DocumentSettings& settings,
                         const OutputContext& ctx, bool selected);

// The image layer of page `p` in list order; `selImage` is the selected image (-1: none),
// shown only on the screen. The rectangles, index for index with the page's Images,
// normalised so that a picture given a negative size still has a usable rectangle.
QList<QRect> DrawPageImages(Canvas& canvas, const TPlotPage& p, const DocumentSettings& settings,
                            const OutputContext& ctx, int selImage);

// The picture as a printer receives it: 24 bits per pixel, transparent parts on white paper.
QImage printerPicture(const QImage& picture);

} // namespace corvix
