#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text3d/glyph_outline.h"

namespace tavro {

// Names one glyph of a source; what the numbers mean is the source's own business (a face and
// a glyph index, or a character).
struct GlyphId {
    std::uint32_t face = 0;
    std::uint32_t glyph = 0;
    bool operator==(const GlyphId&) const = default;
};

// One glyph of a shaped line, in em units: where it sits from the pen (a mark on its base is
// moved there), how far the pen moves after it, and the kerning added to that move.
struct ShapedGlyph {
    GlyphId id;
    double offsetX = 0;
    double offsetY = 0;
    std::optional<double> advance;   // the outline's own advance when not given
    double kerningAfter = 0;
};

// The font a text is built from: outlines, advances, kerning and the line height, all in em
// units. The mesh builder knows fonts only through this, so that any font machinery (FreeType
// with fontconfig, Windows GDI) can feed it.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // Distance between the baselines of two lines (em).
    virtual double lineHeight() const = 0;
    // The glyph that draws `character`, from a fallback font when the main one lacks it, or
    // the main font's missing-glyph box when no font has it.
    virtual GlyphId glyphFor(char32_t character) = 0;
    // The glyph's outline and advance; an empty outline for a blank (a space) or a glyph that
    // cannot be read.
    virtual GlyphOutline outline(GlyphId glyph) = 0;
    // The pen's extra move between the two glyphs side by side (negative pulls them together).
    virtual double kerning(GlyphId left, GlyphId right) = 0;
    // The glyphs of one line (no breaks in it) from left to right as they are drawn. This
    // draws each character's glyph in the order written, kerned pair by pair; a source that can
    // shape (join letters, build conjuncts, place marks, order right-to-left runs) does so here.
    virtual std::vector<ShapedGlyph> shapeLine(const std::u32string& line);
};

}  // namespace tavro
