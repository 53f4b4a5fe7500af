/*
 * Converts the view window's centre from pixels to page millimetres, each axis by its own
 * resolution, then places it for the object's kind.
 */
#include "app/EditObject.h"

#include "base/Units.h"

namespace corvix {

QPointF viewCentreMm(const Session& session, SnapKind kind) {
    const DocumentSettings& s = session.doc().settings;
    const PrinterGeometry g = session.pageGeometry();
    const ViewWindow& v = session.view();
    return QPointF(placeMm((v.Left + v.Right) / 2 / pxPerMm(g.dpiX), s, kind),
                   placeMm((v.Top + v.Bottom) / 2 / pxPerMm(g.dpiY), s, kind));
}

} // namespace corvix
