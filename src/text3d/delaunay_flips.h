#pragma once

#include "text3d/cap_triangulator.h"

namespace tavro {

// Flips the inner edges of a cap's triangles until each is locally Delaunay: the same area and
// boundary in as many triangles, but compact ones in place of the long slivers that a sweep
// tessellator fans across a glyph. A software rasteriser pays for a triangle by the blocks of
// the screen its box crosses, so slivers cost several times what compact triangles do. Boundary
// edges stay.
void MakeLocallyDelaunay(CapTriangulation& caps);

}  // namespace tavro
