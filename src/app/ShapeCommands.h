#pragma once
// The insert-shape command and the rules of the shape properties dialog that need no widget.
#include "app/EditObject.h"
#include "app/Session.h"
#include "model/TGShape.h"

namespace corvix {

// The shape the insert-shape command opens its dialog on: every default, its origin at the
// centre of the view window in whole millimetres (with SnapShape: the nearest multiple of
// Precision); when the page has plots it is attached to the selected plot (plot 0 when none
// is) with its origin made relative to that plot's.
TGShape newInsertShape(const Session& session);

// The page's shapes for insertPageObject and editPageObject: stale plot ties mended after a
// change.
extern const PageObjectList<TGShape> kShapeObjects;

// Appends a copy of `shape` to the current page's Shapes as one undoable step and selects it
// (the text, image, plot and legend selections cleared).
void insertShape(Session& session, const TGShape& shape);

// Insert > Shape...: the dialog on newInsertShape(), then insertShape() on OK. Returns whether
// a shape was added.
bool Shape1Click(Session& session, const EditHook<TGShape>& dialog);

// What OK in the shape dialog does to the size of a rectangle or ellipse: a width below 1 mm
// becomes its absolute value, at least 1, with XOrig moved by the old width (a negative
// width is entered from the right edge); a height below 1 mm likewise, with YOrig moved back
// by the old height, so that a shape entered with a negative height stays where it was; then
// Ratio := Height / Width. Lines and arrows keep their signed sizes and Ratio.
void normaliseShapeSize(TGShape& shape);

} // namespace corvix
