#pragma once

// Geometry checks shared by the text-mesh tests.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text3d/glyph_mesh.h"
#include "text3d/text_mesh.h"

namespace tavro::mesh_checks {

struct Vec3 { double x, y, z; };

inline Vec3 Position(const std::vector<float>& v, std::uint32_t i) { return {v[6 * i], v[6 * i + 1], v[6 * i + 2]}; }
inline Vec3 NormalAt(const std::vector<float>& v, std::uint32_t i) { return {v[6 * i + 3], v[6 * i + 4], v[6 * i + 5]}; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// What is wrong with a mesh as a closed solid; empty when nothing is. Vertices are welded by
// position, because walls and caps keep their own copies for their own normals. A shape whose
// filled parts touch at a point (a bow tie) meets itself along that point's wall edge; with
// `pinchesAllowed` such an edge may be used by several pairs of triangles.
inline std::string ClosedSolidFault(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices,
                                    bool pinchesAllowed = false) {
    if (indices.empty() || indices.size() % 3 != 0) return "no triangles, or a partial one";
    std::map<std::array<float, 3>, std::uint32_t> weld;
    std::vector<std::uint32_t> id(vertices.size() / 6);
    for (std::uint32_t i = 0; i < id.size(); ++i)
        id[i] = weld.emplace(std::array<float, 3>{vertices[6 * i], vertices[6 * i + 1], vertices[6 * i + 2]},
                             static_cast<std::uint32_t>(weld.size())).first->second;
    // Each directed edge exactly once, and its reverse exactly once: closed and consistently wound.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (std::size_t t = 0; t < indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = id[indices[t + k]], b = id[indices[t + (k + 1) % 3]];
            if (a == b) return "a triangle with two corners at one point";
            ++directed[{a, b}];
        }
    for (const auto& [edge, count] : directed) {
        if (count != 1 && !pinchesAllowed) return "an edge used twice in one direction";
        const auto reverse = directed.find({edge.second, edge.first});
        if (reverse == directed.end() || reverse->second != count) return "an open edge";
    }
    return {};
}

// Six times the enclosed volume: positive when the triangles wind counter-clockwise seen from outside.
inline double SignedVolume6(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    double sum = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3)
        sum += Dot(Position(vertices, indices[t]),
                   Cross(Position(vertices, indices[t + 1]), Position(vertices, indices[t + 2])));
    return sum;
}

// Area of the triangles facing +z at the front face (z == maxZ).
inline double FrontCapArea(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices) {
    double area = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vec3 a = Position(vertices, indices[t]), b = Position(vertices, indices[t + 1]),
                   c = Position(vertices, indices[t + 2]);
        const Vec3 n = Cross(Sub(b, a), Sub(c, a));
        if (n.z > 0 && a.z > 0 && b.z > 0 && c.z > 0 && std::abs(n.x) + std::abs(n.y) == 0) area += n.z / 2;
    }
    return area;
}

}  // namespace tavro::mesh_checks
