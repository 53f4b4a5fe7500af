#pragma once
// Snapping to the page grid: which object kinds snap, and where a new object is placed.
#include "model/Document.h"

namespace corvix {

// The object kinds with a snap switch of their own (texts and legends share one).
enum class SnapKind { Plot, Text, Shape, Picture };

// Whether objects of `kind` snap: its switch is on and the grid density is a positive number.
bool snaps(const DocumentSettings& s, SnapKind kind);

// A page position (mm) of a new object: the nearest multiple of Precision when `kind` snaps,
// whole millimetres otherwise (ties to even either way).
double placeMm(double mm, const DocumentSettings& s, SnapKind kind);

} // namespace corvix
