#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavro {

// The solid of one glyph in its own em units, origin at the glyph's pen position: front cap at
// z = +depth/2 facing +z, back cap at -depth/2, walls between. Same layout as TextMesh.
struct GlyphMesh {
    std::vector<float> vertices;          // x, y, z, nx, ny, nz per vertex
    std::vector<std::uint32_t> indices;   // counter-clockwise seen from outside
    // The indices of one cap: the front cap's come first, the back cap's last, the walls'
    // between them.
    std::size_t capIndexCount = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool empty() const { return indices.empty(); }
};

}  // namespace tavro
