/*
 * Checks that flipping edges in a triangulated cap improves the triangles without changing the
 * shape they cover. Each outline is triangulated, a copy is flipped in place, and the two are
 * compared by triangle count, area, directed edges and boundary. A last pass over pairs of
 * neighbouring triangles tests the circle rule itself. The helpers rely on triangles running
 * counter-clockwise, since both the sign of an area and the circle test depend on it.
 */
#include "text3d/delaunay_flips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace tavro {
namespace {

using Contour = std::vector<Point2>;
using Edge = std::pair<std::uint32_t, std::uint32_t>;

// Signed: positive for counter-clockwise corners, zero when they lie on one line, negative for a
// triangle turned over.
double Area(const CapTriangulation& caps, const std::array<std::uint32_t, 3>& t) {
    const Point2 a = caps.points[t[0]], b = caps.points[t[1]], c = caps.points[t[2]];
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

// Neighbours with the same winding run their shared edge in opposite directions, so a directed
// edge used twice means an overlap, and the set drops the repeat.
std::set<Edge> DirectedEdges(const CapTriangulation& caps) {
    std::set<Edge> edges;
    for (const auto& t : caps.triangles) {
        for (int k = 0; k < 3; ++k) edges.insert({t[k], t[(k + 1) % 3]});
    }
    return edges;
}

// Whether d lies clearly inside the circle through the counter-clockwise a, b, c.
bool InsideCircle(Point2 a, Point2 b, Point2 c, Point2 d) {
    // Corners are taken relative to d and lifted by their squared distance from it. For (0,0),
    // (1,0), (0,1), d = (0.5,0.5) gives 0.5, inside, while d = (1,1) lies on the circle and gives
    // 0, so either diagonal of a square passes.
    const auto row = [&](Point2 p) { return std::array<double, 3>{p.x - d.x, p.y - d.y, 0}; };
    auto ra = row(a), rb = row(b), rc = row(c);
    for (auto* r : {&ra, &rb, &rc}) (*r)[2] = (*r)[0] * (*r)[0] + (*r)[1] * (*r)[1];
    const double det = ra[0] * (rb[1] * rc[2] - rb[2] * rc[1]) - ra[1] * (rb[0] * rc[2] - rb[2] * rc[0]) +
                       ra[2] * (rb[0] * rc[1] - rb[1] * rc[0]);
    return det > 1e-9;
}

Contour Ellipse(int points, double rx, double ry, bool counterClockwise = true) {
    Contour contour;
    for (int k = 0; k < points; ++k) {
        // Stops one step short of the full turn, so the first point is not repeated.
        const double angle = (counterClockwise ? 2 : -2) * std::numbers::pi * k / points;
        contour.push_back({0.5 + rx * std::cos(angle), 0.5 + ry * std::sin(angle)});
    }
    return contour;
}

TEST(DelaunayFlips, SameAreaAndBoundaryInCompactTriangles) {
    struct Case {
        const char* name;
        std::vector<Contour> contours;
    };
    const Contour comb = {{0, 0}, {1, 0}, {1, 0.5}, {0.8, 0.5}, {0.8, 0.1}, {0.6, 0.1}, {0.6, 0.5},
                          {0.4, 0.5}, {0.4, 0.1}, {0.2, 0.1}, {0.2, 0.5}, {0, 0.5}};
    const std::vector<Case> cases = {
        {"a flat ellipse, which a sweep fans into slivers", {Ellipse(32, 0.45, 0.08)}},
        {"a comb, whose notches no flip may cross", {comb}},
        {"a ring: an ellipse with a reversed ellipse inside", {Ellipse(24, 0.45, 0.3), Ellipse(24, 0.3, 0.15, false)}},
    };
    CapTriangulator triangulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapTriangulation swept = triangulator.Triangulate(FlatOutline{c.contours, false});
        ASSERT_FALSE(swept.triangles.empty());
        CapTriangulation caps = swept;
        MakeLocallyDelaunay(caps);

        ASSERT_EQ(caps.triangles.size(), swept.triangles.size());
        double sweptArea = 0, area = 0;
        for (const auto& t : swept.triangles) sweptArea += Area(swept, t);
        for (const auto& t : caps.triangles) {
            EXPECT_GT(Area(caps, t), 0) << "a triangle turned over or flattened";
            area += Area(caps, t);
        }
        // With each triangle positive, an equal sum means no part was lost or covered twice to
        // make up for a gap.
        EXPECT_NEAR(area, sweptArea, 1e-12);
        const std::set<Edge> edges = DirectedEdges(caps);
        EXPECT_EQ(edges.size(), 3 * caps.triangles.size()) << "triangles overlap";
        for (const auto& [a, b] : caps.boundary) EXPECT_TRUE(edges.count({a, b})) << "boundary edge " << a << "-" << b << " lost";
        // Every inner edge now has its far corner outside the circle of the triangle beside it.
        for (const auto& t : caps.triangles) {
            // The neighbour holds edge a-b as b-a, and d is its far corner. A boundary edge finds
            // no such partner and is skipped.
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t a = t[k], b = t[(k + 1) % 3], c3 = t[(k + 2) % 3];
                for (const auto& u : caps.triangles) {
                    for (int j = 0; j < 3; ++j) {
                        if (u[j] != b || u[(j + 1) % 3] != a) continue;
                        const std::uint32_t d = u[(j + 2) % 3];
                        EXPECT_FALSE(InsideCircle(caps.points[a], caps.points[b], caps.points[c3], caps.points[d]));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tavro
