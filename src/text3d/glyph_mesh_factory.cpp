/*
 * Runs a glyph's outline through flattening, simplifying, triangulating and extruding, each step
 * taking the result of the one before.
 */
#include "text3d/glyph_mesh_factory.h"

#include "text3d/delaunay_flips.h"
#include "text3d/glyph_extruder.h"
#include "text3d/outline_flattener.h"
#include "text3d/outline_simplifier.h"

namespace tavro {

GlyphMesh GlyphMeshFactory::FromOutline(const GlyphOutline& outline) {
    if (outline.contours.empty()) return {};
    FlatOutline flat = FlattenOutline(outline, quality_.curveTolerance);
    // Points must go before the triangulation, because caps and walls are both built from its
    // points.
    SimplifyOutline(flat, quality_.outlineTolerance);
    CapTriangulation caps = triangulator_.Triangulate(flat);
    if (quality_.compactCaps) MakeLocallyDelaunay(caps);
    return ExtrudeCaps(caps, quality_);
}

}  // namespace tavro
