#pragma once

#include "text3d/flat_outline.h"

namespace tavro {

// Drops the points of each contour that the contour can do without and stay within
// `tolerance` (em) of every point it had (Douglas and Peucker's method on the closed contour).
// A font places its points for any size; a glyph a few dozen pixels high needs far fewer
// than its straight runs, gentle curves and small bevels bring. A contour that would keep fewer
// than three points is left whole.
void SimplifyOutline(FlatOutline& outline, double tolerance);

}  // namespace tavro
