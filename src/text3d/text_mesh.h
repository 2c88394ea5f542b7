#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavro {

// Triangles of a whole text, ready for one vertex buffer and one index buffer.
struct TextMesh {
    std::vector<float> vertices;          // interleaved: x, y, z, nx, ny, nz per vertex
    std::vector<std::uint32_t> indices;   // counter-clockwise triangles seen from outside
    // Every glyph's front cap first, then every wall, then every back cap: the indices of one
    // side's caps, which a view of the front cap can leave out at the back and the other way round.
    std::size_t capIndexCount = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;  // bounds
};

}  // namespace tavro
