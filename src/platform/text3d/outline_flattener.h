#pragma once

#include <ft2build.h>
#include FT_OUTLINE_H

#include "platform/text3d/flat_outline.h"

namespace tavro {

// Flattens a FreeType outline given in font units: `scale` turns them into em units, and each
// quadratic or cubic curve gets just enough chords to stay within `tolerance` (em) of the curve;
// straight segments stay single chords.
FlatOutline FlattenOutline(const FT_Outline& outline, double scale, double tolerance);

}  // namespace tavro
