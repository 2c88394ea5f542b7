#pragma once

#include <memory>
#include <string>

#include "text3d/font_request.h"
#include "text3d/glyph_source.h"

namespace tavro {

// Glyphs of a GDI font: outlines from GetGlyphOutlineW (GGO_NATIVE, unhinted, at the font's em
// square so that they come in font units), advances and kerning pairs. The family asked for
// when GDI has it, else the first of its look-alikes, else whatever GDI maps the request to.
// Null when GDI gives no TrueType outlines at all.
std::shared_ptr<GlyphSource> OpenGdiGlyphs(const FontRequest& request, std::wstring* faceName = nullptr);

}  // namespace tavro
