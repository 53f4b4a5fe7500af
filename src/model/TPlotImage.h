#pragma once
// A picture loaded from a file, drawn stretched into its rectangle on a page, optionally
// framed, its aspect optionally locked while resizing. The picture itself is never written
// to the document: the document keeps the file's path and reloads it when read. A plain
// copyable value: the picture is an implicitly shared QImage, so copies (undo snapshots,
// the clipboard) share its pixels until one of them is written.
#include "base/TDrawProps.h"
#include <QImage>
#include <QString>
#include <cstdint>

namespace corvix {

// What the picture was read as. The kind follows the file's extension.
enum class PictureKind : std::uint8_t {
    None,        // nothing loaded yet
    Jpeg,        // decoded by libjpeg
    Bitmap,      // .bmp
    Icon,        // .ico
    Png,         // .png
    Gif,         // .gif
    Svg,         // .svg, rendered to pixels when loaded
    Other,       // another format Qt's readers recognise by content
    Placeholder, // the file could not be shown: the framed cross stands in for it
};

struct TPlotImage {
    QImage Picture;
    PictureKind Kind = PictureKind::None;
    // Where the picture was last drawn (on the screen: view pixels).
    DeviceRect Drawn;
    // Left edge and lower edge on the page, mm (page y grows downwards).
    double XOrig = 0.0;
    double YOrig = 0.0;
    double Width = 50.0; // mm
    double Height = 50.0;
    // Height / width of the picture in pixels, set when the image is inserted; kept by
    // resizing while AR is set.
    double Ratio = 0.0;
    bool Border = false; // framed with the document's BorderPen
    bool AR = true;
    QString FileName; // full path of the picture file

    // Corners 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left (0: the origin).
    double CornerX(int corner) const;
    double CornerY(int corner) const;

    // Moves the image (corner 0) or one corner (1..4) to the page point (x, y), mm. Width
    // and height never fall below 1 mm; with AR the picture's Ratio is kept, the right edge
    // staying put when a left corner moves and the top edge when a lower corner moves.
    void MoveCorner(int corner, double x, double y);

    // The picture's own height / width in pixels: 0 for a picture less than a pixel wide.
    static double pictureRatio(const QImage& picture);

    friend bool operator==(const TPlotImage&, const TPlotImage&) = default;
};

} // namespace corvix
