#include "app/ShapeCommands.h"

#include "base/Units.h"
#include "model/Snap.h"
#include "plot/ShapeDrawing.h"
#include <algorithm>
#include <cmath>

namespace corvix {

TGShape newInsertShape(const Session& session) {
    const Document& doc = session.doc();
    TGShape shape;
    const PrinterGeometry g = session.pageGeometry();
    const ViewWindow& v = session.view();
    shape.XOrig = placeMm((v.Left + v.Right) / 2 / pxPerMm(g.dpiX), doc.settings, SnapKind::Shape);
    shape.YOrig = placeMm((v.Top + v.Bottom) / 2 / pxPerMm(g.dpiY), doc.settings, SnapKind::Shape);
    const TPlotPage& page = session.page();
    if (!page.Plots.isEmpty()) {
        const int sel = session.selection().SelPlot;
        shape.Plot = sel >= 0 && sel < page.Plots.size() ? sel : 0;
        const QPointF o = page.Plots.at(shape.Plot).origin();
        shape.XOrig -= o.x();
        shape.YOrig -= o.y();
    }
    return shape;
}

void insertShape(Session& session, const TGShape& shape) {
    const int page = session.currentPage();
    int index = -1;
    session.edit(ChangeContent, [&](Document& d) {
        TPlotPage& p = d.pages()[page];
        p.Shapes.append(shape);
        index = static_cast<int>(p.Shapes.size()) - 1;
        repairShapeAttachments(p);
    });
    Selection s = session.selection();
    s.textKind = SelTextKind::None;
    s.SelText = -1;
    s.SelShape = index;
    s.SelImage = s.SelPlot = s.SelLegend = -1;
    session.setSelection(s);
}

bool insertShapeCommand(Session& session, const ShapeDialogHook& dialog) {
    const std::optional<TGShape> shape = dialog(newInsertShape(session));
    if (!shape)
        return false;
    insertShape(session, *shape);
    return true;
}

void normaliseShapeSize(TGShape& shape) {
    if (shape.isLineLike())
        return;
    if (shape.Width < 1) {
        shape.XOrig = shape.XOrig + shape.Width;
        shape.Width = std::max(std::fabs(shape.Width), 1.0);
    }
    if (shape.Height < 1) {
        shape.YOrig = shape.YOrig - shape.Height;
        shape.Height = std::max(std::fabs(shape.Height), 1.0);
    }
    shape.Ratio = shape.Height / shape.Width;
}

} // namespace corvix
