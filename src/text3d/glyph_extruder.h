#pragma once

#include "text3d/cap_triangulator.h"
#include "text3d/glyph_mesh.h"
#include "text3d/mesh_quality.h"

namespace tavro {

// Turns a triangulated outline into a closed solid: the caps at both faces and a wall along
// every boundary edge, with normals smooth along curves and split at corners.
GlyphMesh ExtrudeCaps(const CapTriangulation& caps, const MeshQuality& quality);

}  // namespace tavro
