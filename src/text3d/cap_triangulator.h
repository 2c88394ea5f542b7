#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "text3d/flat_outline.h"

struct GLUtesselator;

namespace tavro {

// The filled area of an outline as triangles, counter-clockwise seen from +z, plus the edges
// of its true boundary (overlaps and the fill rule resolved), each directed with the filled
// area on its left. Triangles and edges index `points`.
struct CapTriangulation {
    std::vector<Point2> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::array<std::uint32_t, 2>> boundary;
};

// Wraps one GLU tessellator, kept for many glyphs.
class CapTriangulator {
public:
    CapTriangulator();
    ~CapTriangulator();
    CapTriangulator(const CapTriangulator&) = delete;
    CapTriangulator& operator=(const CapTriangulator&) = delete;

    // Empty result when the outline has no area or the tessellator fails.
    CapTriangulation Triangulate(const FlatOutline& outline);

private:
    GLUtesselator* tess_;
};

}  // namespace tavro
