/*
 * Turns one font outline into a solid, under the one quality setting the factory holds.
 */
#include "platform/text3d/glyph_mesh_factory.h"

#include "platform/text3d/glyph_extruder.h"
#include "platform/text3d/outline_flattener.h"

namespace tavro {

GlyphMesh GlyphMeshFactory::FromOutline(const FT_Outline& outline, int unitsPerEm) {
    // A glyph without points, such as a space, yields an empty mesh.
    if (unitsPerEm <= 0 || outline.n_points == 0) return {};
    const FlatOutline flat = FlattenOutline(outline, 1.0 / unitsPerEm, quality_.curveTolerance);
    return ExtrudeCaps(triangulator_.Triangulate(flat), quality_);
}

}  // namespace tavro
