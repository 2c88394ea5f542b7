/*
 * Lays out a line one glyph per character, writing each pair's kerning back into the left glyph
 * once the right one is known; the last keeps 0.
 */
#include "text3d/glyph_source.h"

namespace tavro {

std::vector<ShapedGlyph> GlyphSource::shapeLine(const std::u32string& line) {
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(line.size());
    for (char32_t c : line) {
        const GlyphId id = glyphFor(c);
        if (!glyphs.empty()) glyphs.back().kerningAfter = kerning(glyphs.back().id, id);
        glyphs.push_back({id, 0, 0, std::nullopt, 0});
    }
    return glyphs;
}

}  // namespace tavro
