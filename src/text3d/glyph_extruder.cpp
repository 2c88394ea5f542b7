#include "text3d/glyph_extruder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tavro {
namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct Normal2 { double x = 0, y = 0; };

Normal2 Normalized(double x, double y) {
    const double length = std::hypot(x, y);
    if (length == 0) return {0, 0};
    return {x / length, y / length};
}

class MeshWriter {
public:
    MeshWriter(GlyphMesh& mesh, float front, float back) : mesh_(mesh), front_(front), back_(back) {}

    std::uint32_t Vertex(const Point2& p, float z, float nx, float ny, float nz) {
        const auto index = static_cast<std::uint32_t>(mesh_.vertices.size() / 6);
        mesh_.vertices.insert(mesh_.vertices.end(),
                              {float(p.x), float(p.y), z, nx, ny, nz});
        return index;
    }
    // A wall vertex pair: [front, back] with the same outward normal.
    std::uint32_t WallPair(const Point2& p, Normal2 n) {
        const std::uint32_t first = Vertex(p, front_, float(n.x), float(n.y), 0);
        Vertex(p, back_, float(n.x), float(n.y), 0);
        return first;
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    float front() const { return front_; }
    float back() const { return back_; }

private:
    GlyphMesh& mesh_;
    float front_, back_;
};

// One cap's triangles: the front's counter-clockwise seen from +z, the back's seen from -z.
// Only the points that triangles use go in; a contour hidden inside another adds nothing.
void AddCap(const CapTriangulation& caps, bool front, MeshWriter& out) {
    std::vector<std::uint32_t> vertexOf(caps.points.size(), kNone);
    const float z = front ? out.front() : out.back(), nz = front ? 1.0f : -1.0f;
    auto vertex = [&](std::uint32_t p) {
        if (vertexOf[p] == kNone) vertexOf[p] = out.Vertex(caps.points[p], z, 0, 0, nz);
        return vertexOf[p];
    };
    for (const auto& t : caps.triangles) {
        if (front) {
            out.Triangle(vertex(t[0]), vertex(t[1]), vertex(t[2]));
        } else {
            out.Triangle(vertex(t[0]), vertex(t[2]), vertex(t[1]));
        }
    }
}

void AddWalls(const CapTriangulation& caps, double cornerCosine, MeshWriter& out) {
    const std::size_t pointCount = caps.points.size();
    std::vector<Normal2> edgeNormal(caps.boundary.size());
    std::vector<std::uint32_t> incoming(pointCount, kNone), outgoing(pointCount, kNone);
    for (std::size_t e = 0; e < caps.boundary.size(); ++e) {
        const auto [a, b] = caps.boundary[e];
        const Point2 pa = caps.points[a], pb = caps.points[b];
        // Filled area on the left of a -> b, so the outside is on the right.
        edgeNormal[e] = Normalized(pb.y - pa.y, pa.x - pb.x);
        outgoing[a] = static_cast<std::uint32_t>(e);
        incoming[b] = static_cast<std::uint32_t>(e);
    }
    // Where the outline turns gently, the edges on both sides share one vertex pair.
    std::vector<std::uint32_t> sharedPair(pointCount, kNone);
    for (std::size_t p = 0; p < pointCount; ++p) {
        if (incoming[p] == kNone || outgoing[p] == kNone) continue;
        const Normal2 in = edgeNormal[incoming[p]], on = edgeNormal[outgoing[p]];
        if (in.x * on.x + in.y * on.y < cornerCosine) continue;
        sharedPair[p] = out.WallPair(caps.points[p], Normalized(in.x + on.x, in.y + on.y));
    }
    for (std::size_t e = 0; e < caps.boundary.size(); ++e) {
        const auto [a, b] = caps.boundary[e];
        const std::uint32_t pa = sharedPair[a] != kNone ? sharedPair[a] : out.WallPair(caps.points[a], edgeNormal[e]);
        const std::uint32_t pb = sharedPair[b] != kNone ? sharedPair[b] : out.WallPair(caps.points[b], edgeNormal[e]);
        // pa, pb are front vertices; +1 is the back one below each.
        out.Triangle(pa, pa + 1, pb + 1);
        out.Triangle(pa, pb + 1, pb);
    }
}

void ComputeBounds(GlyphMesh& mesh) {
    if (mesh.vertices.empty()) return;
    mesh.minX = mesh.maxX = mesh.vertices[0];
    mesh.minY = mesh.maxY = mesh.vertices[1];
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 6) {
        mesh.minX = std::min(mesh.minX, mesh.vertices[i]);
        mesh.maxX = std::max(mesh.maxX, mesh.vertices[i]);
        mesh.minY = std::min(mesh.minY, mesh.vertices[i + 1]);
        mesh.maxY = std::max(mesh.maxY, mesh.vertices[i + 1]);
    }
}

}  // namespace

GlyphMesh ExtrudeCaps(const CapTriangulation& caps, const MeshQuality& quality) {
    GlyphMesh mesh;
    if (caps.triangles.empty()) return mesh;
    const std::size_t n = caps.points.size();
    mesh.vertices.reserve(6 * (4 * n + 8));
    mesh.indices.reserve(3 * (2 * caps.triangles.size() + 2 * caps.boundary.size()));
    const auto half = static_cast<float>(quality.depth / 2);
    MeshWriter writer(mesh, half, -half);
    // Front cap, walls, back cap: a text seen from one side draws a run that leaves out the
    // cap that faces away.
    AddCap(caps, true, writer);
    AddWalls(caps, std::cos(quality.cornerAngleDegrees * std::numbers::pi / 180.0), writer);
    AddCap(caps, false, writer);
    mesh.capIndexCount = 3 * caps.triangles.size();
    ComputeBounds(mesh);
    return mesh;
}

}  // namespace tavro
