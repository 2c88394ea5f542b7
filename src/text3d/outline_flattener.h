#pragma once

#include "text3d/flat_outline.h"
#include "text3d/glyph_outline.h"

namespace tavro {

// Flattens a glyph outline in em units: each quadratic or cubic curve gets just enough chords
// to stay within `tolerance` (em) of the curve; straight segments stay single chords.
FlatOutline FlattenOutline(const GlyphOutline& outline, double tolerance);

}  // namespace tavro
