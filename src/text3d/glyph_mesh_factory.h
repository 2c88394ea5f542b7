#pragma once

#include "text3d/cap_triangulator.h"
#include "text3d/glyph_mesh.h"
#include "text3d/glyph_outline.h"
#include "text3d/mesh_quality.h"

namespace tavro {

// Builds glyph solids from outlines: flatten, triangulate, extrude.
class GlyphMeshFactory {
public:
    explicit GlyphMeshFactory(const MeshQuality& quality) : quality_(quality) {}

    // `outline` in em units.
    GlyphMesh FromOutline(const GlyphOutline& outline);
    double depth() const { return quality_.depth; }

private:
    MeshQuality quality_;
    CapTriangulator triangulator_;
};

}  // namespace tavro
