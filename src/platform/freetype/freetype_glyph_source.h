#pragma once

#include <memory>

#include "platform/freetype/font_locator.h"
#include "text3d/glyph_source.h"

namespace tavro {

// Glyphs of a font file through FreeType, unhinted and unscaled; characters the face lacks come
// from a face that fontconfig finds for them, and each line is shaped by HarfBuzz in the order
// of the bidirectional algorithm. Null when the file is no scalable font.
std::shared_ptr<GlyphSource> OpenFreeTypeGlyphs(const FontFile& font);

}  // namespace tavro
