#include "text3d/glyph_mesh_factory.h"

#include "text3d/glyph_extruder.h"
#include "text3d/outline_flattener.h"

namespace tavro {

GlyphMesh GlyphMeshFactory::FromOutline(const GlyphOutline& outline) {
    if (outline.contours.empty()) return {};
    const FlatOutline flat = FlattenOutline(outline, quality_.curveTolerance);
    return ExtrudeCaps(triangulator_.Triangulate(flat), quality_);
}

}  // namespace tavro
