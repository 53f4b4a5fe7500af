/*
 * Creates, inserts and normalises page shapes, handing kShapeObjects to the shared page-object
 * helpers so that inserting, dialog editing and the mending of plot ties take one path.
 */
#include "app/ShapeCommands.h"

#include "plot/ShapeDrawing.h"
#include <algorithm>
#include <cmath>

namespace corvix {

const PageObjectList<TGShape> kShapeObjects{
    &TPlotPage::Shapes, PageObjectKind::Shape,
    [](Document& d, int page) { repairShapeAttachments(d.pages()[page]); }};

TGShape newInsertShape(const Session& session) {
    TGShape shape;
    placeTiedToPlot(session, shape, SnapKind::Shape);
    return shape;
}

void insertShape(Session& session, const TGShape& shape) {
    appendPageObject(session, kShapeObjects, shape);
}

bool Shape1Click(Session& session, const EditHook<TGShape>& dialog) {
    return insertPageObject(session, kShapeObjects, newInsertShape(session), dialog);
}

void normaliseShapeSize(TGShape& shape) {
    if (shape.isLineLike())
        return;
    // Example: Width -20 at XOrig 50 gives XOrig 30 and Width 20, while Width 0.5 gives XOrig 50.5
    // and Width 1.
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
