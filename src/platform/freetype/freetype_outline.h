#pragma once

#include <ft2build.h>
#include FT_OUTLINE_H

#include "text3d/glyph_outline.h"

namespace tavro {

// A FreeType outline in font units as contours of lines and curves; `scale` turns font units
// into em units. Empty when FreeType cannot walk it.
GlyphOutline OutlineFromFreeType(const FT_Outline& outline, double scale);

}  // namespace tavro
