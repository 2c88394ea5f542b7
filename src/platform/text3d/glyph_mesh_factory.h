#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/text3d/cap_triangulator.h"
#include "platform/text3d/glyph_mesh.h"
#include "platform/text3d/mesh_quality.h"

namespace tavro {

// Builds glyph solids from FreeType outlines: flatten, triangulate, extrude.
class GlyphMeshFactory {
public:
    explicit GlyphMeshFactory(const MeshQuality& quality) : quality_(quality) {}

    // `outline` in font units; `unitsPerEm` scales it to em units.
    GlyphMesh FromOutline(const FT_Outline& outline, int unitsPerEm);
    double depth() const { return quality_.depth; }

private:
    MeshQuality quality_;
    CapTriangulator triangulator_;
};

}  // namespace tavro
