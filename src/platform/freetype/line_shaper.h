#pragma once

#include <hb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text3d/glyph_source.h"

namespace tavro {

// What the shaper asks of the faces of a glyph source.
class ShapingFaces {
public:
    virtual ~ShapingFaces() = default;
    // The face that draws `character`: the main one, else a fallback that has it; a mark or a
    // joiner stays in `previous` (the face of the character before it) when that face has it.
    // The main face (0) when none has it, whose missing-glyph box then stands for it.
    virtual std::uint32_t faceFor(char32_t character, std::uint32_t previous, bool hasPrevious) = 0;
    // The face for HarfBuzz, in font units; null when HarfBuzz cannot read it (no OpenType
    // tables), and the face's own character map is used instead, unshaped.
    virtual hb_font_t* shapingFont(std::uint32_t face) = 0;
    virtual std::uint32_t glyphIndex(std::uint32_t face, char32_t character) = 0;
    virtual double unitsPerEm(std::uint32_t face) = 0;
};

// Shapes one line: the bidirectional algorithm splits it into runs of one direction, each cut
// again where the script or the face changes; HarfBuzz shapes each run with the text around it
// as context (so letters join across a change of face), and the runs are laid out in visual
// order. The pen's move after each glyph is split into the glyph's own advance and the
// kerning, in the order a pair-by-pair layout adds them.
class LineShaper {
public:
    LineShaper();
    ~LineShaper();
    LineShaper(const LineShaper&) = delete;
    LineShaper& operator=(const LineShaper&) = delete;

    std::vector<ShapedGlyph> shape(const std::u32string& line, ShapingFaces& faces);

private:
    struct Run;
    std::vector<Run> runsOf(const std::u32string& line, ShapingFaces& faces) const;
    void shapeRun(const std::u32string& line, const Run& run, ShapingFaces& faces, std::vector<ShapedGlyph>& out);

    hb_buffer_t* buffer_;
};

}  // namespace tavro
