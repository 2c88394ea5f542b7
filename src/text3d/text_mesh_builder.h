#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text3d/glyph_mesh_factory.h"
#include "text3d/glyph_source.h"
#include "text3d/mesh_quality.h"
#include "text3d/text_mesh.h"

namespace tavro {

// Turns texts into solids from the glyphs of one source, keeping each glyph's solid for the
// texts that follow.
class TextMeshBuilder {
public:
    // A null source builds nothing.
    explicit TextMeshBuilder(std::shared_ptr<GlyphSource> source, const MeshQuality& quality = MeshQuality{});

    bool ok() const { return source_ != nullptr; }
    // '\r' starts a new line (UTF-8 text, one to three lines; more lines are allowed too).
    // Each line is centred horizontally; the block is centred on the origin in x and y; the
    // front cap faces +z. Units: the font's em is 1.0; depth about 0.2 of the em; a line
    // advance of the font's line height. The mesh is built on the CPU only.
    TextMesh build(std::string_view utf8Text);

private:
    struct GlyphEntry {
        GlyphMesh mesh;
        double advance = 0;
    };
    struct GlyphKey {
        std::size_t operator()(const GlyphId& id) const { return (std::size_t{id.face} << 32) ^ id.glyph; }
    };
    struct PlacedGlyph {
        const GlyphMesh* mesh;
        double x, y;
    };
    struct Bounds;

    const GlyphEntry& glyph(GlyphId id);
    std::vector<PlacedGlyph> layOutLine(const std::u32string& line, double y, Bounds& bounds);

    std::shared_ptr<GlyphSource> source_;
    GlyphMeshFactory factory_;
    std::unordered_map<GlyphId, GlyphEntry, GlyphKey> glyphs_;
};

}  // namespace tavro
