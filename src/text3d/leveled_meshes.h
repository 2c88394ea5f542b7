#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "text3d/glyph_source.h"
#include "text3d/text_mesh.h"

namespace tavro {

// Turns a text into its mesh at a level of detail (0 finest, see detail_levels); called on the
// drawing thread once per text and level that a frame needs.
using MeshSource = std::function<TextMesh(std::string_view, int level)>;

// The meshes of a control's texts and the one scale that they share.
struct MeshSetup {
    MeshSource source;
    float unitsPerEm = 1.0f;
};

// One mesh builder per level of detail over `glyphs`, each made when a frame first needs its
// level; without levels of detail every level asks for the finest. The scale puts the widest of
// the saver's messages across the reference share of the width, so that a short word is not
// blown up to the size of a long one. A null source gives empty meshes.
MeshSetup MakeMeshSetup(std::shared_ptr<GlyphSource> glyphs, bool levelsOfDetail);

}  // namespace tavro
