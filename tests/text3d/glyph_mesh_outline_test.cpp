#include "text3d/glyph_mesh_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "mesh_checks.h"

namespace tavro {
namespace {

using namespace mesh_checks;

constexpr int kUnitsPerEm = 1000;

struct Point {
    long x, y;
};

// An outline written by hand, in font units, so that overlaps and fill rules are known exactly.
class HandOutline {
public:
    // A closed polygon of straight sides.
    HandOutline& Contour(const std::vector<Point>& corners) {
        OutlineContour contour{Em(corners[0]), {}};
        for (std::size_t i = 1; i <= corners.size(); ++i) {
            contour.segments.push_back({OutlineSegment::Kind::Line, {}, {}, Em(corners[i % corners.size()])});
        }
        outline_.contours.push_back(contour);
        return *this;
    }
    // A closed chain of quadratic curves through on-curve points with one control after each.
    HandOutline& QuadraticContour(const std::vector<Point>& onAndControl) {
        OutlineContour contour{Em(onAndControl[0]), {}};
        for (std::size_t i = 0; i < onAndControl.size(); i += 2) {
            contour.segments.push_back({OutlineSegment::Kind::Quadratic, Em(onAndControl[i + 1]), {},
                                        Em(onAndControl[(i + 2) % onAndControl.size()])});
        }
        outline_.contours.push_back(contour);
        return *this;
    }
    HandOutline& EvenOdd() {
        outline_.evenOddFill = true;
        return *this;
    }
    const GlyphOutline& outline() const { return outline_; }

private:
    static Point2 Em(Point p) { return {double(p.x) / kUnitsPerEm, double(p.y) / kUnitsPerEm}; }
    GlyphOutline outline_;
};

std::vector<Point> Square(long x, long y, long size, bool counterClockwise = true) {
    if (counterClockwise) return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
}

TEST(GlyphMeshOutlineTest, OverlapsAndHolesFollowTheFillRule) {
    struct Case { const char* name; HandOutline outline; double area; bool pinched = false; };
    std::vector<Case> cases;
    // Two 0.6-em squares overlapping in a 0.3-em square; where only the parts outside the
    // overlap are filled, they touch at two corners.
    cases.push_back({"same direction, non-zero: the union",
                     HandOutline().Contour(Square(0, 0, 600)).Contour(Square(300, 300, 600)), 0.63});
    cases.push_back({"same direction, even-odd: the overlap is empty",
                     HandOutline().Contour(Square(0, 0, 600)).Contour(Square(300, 300, 600)).EvenOdd(), 0.54, true});
    cases.push_back({"opposite directions, non-zero: the overlap cancels",
                     HandOutline().Contour(Square(0, 0, 600)).Contour(Square(300, 300, 600, false)), 0.54, true});
    cases.push_back({"a square with a reversed square inside: a hole",
                     HandOutline().Contour(Square(0, 0, 600)).Contour(Square(200, 200, 200, false)), 0.32});
    cases.push_back({"a square inside a same-direction square: no hole under non-zero",
                     HandOutline().Contour(Square(0, 0, 600)).Contour(Square(200, 200, 200)), 0.36});
    cases.push_back({"a bow tie crossing itself",
                     HandOutline().Contour({{0, 0}, {600, 600}, {600, 0}, {0, 600}}), 0.18, true});
    cases.push_back({"clockwise outer contour, as TrueType draws",
                     HandOutline().Contour(Square(0, 0, 600, false)), 0.36});
    // As the messages are built, and as a small text's glyphs are: outlines thinned (nothing
    // here to drop) and caps of compact triangles.
    MeshQuality small;
    small.outlineTolerance = 1e-3;
    small.compactCaps = true;
    for (const MeshQuality& quality : {MeshQuality{}, small}) {
        GlyphMeshFactory factory{quality};
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (quality.compactCaps ? ", small" : ""));
            const GlyphMesh mesh = factory.FromOutline(c.outline.outline());
            EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices, c.pinched), "");
            EXPECT_GT(SignedVolume6(mesh.vertices, mesh.indices), 0);
            EXPECT_NEAR(FrontCapArea(mesh.vertices, mesh.indices), c.area, 1e-6);
            EXPECT_NEAR(SignedVolume6(mesh.vertices, mesh.indices) / 6, c.area * 0.2, 1e-6);
        }
    }
}

TEST(GlyphMeshOutlineTest, StraightOutlinesGetNoExtraPoints) {
    GlyphMeshFactory factory{MeshQuality{}};
    HandOutline square;
    square.Contour(Square(0, 0, 600));
    const GlyphMesh mesh = factory.FromOutline(square.outline());
    // Two triangles per cap, two per side; four corners with split normals.
    EXPECT_EQ(mesh.indices.size(), 3u * (2 + 2 + 4 * 2));
    EXPECT_EQ(mesh.vertices.size(), 6u * (4 + 4 + 4 * 2 * 2));
}

// A circle of eight quadratic arcs, as TrueType fonts draw round letters: on-curve points
// and controls by turns.
std::vector<Point> QuadraticCircle(double radius) {
    std::vector<Point> points;
    const double control = radius / std::cos(std::numbers::pi / 8);
    for (int k = 0; k < 8; ++k) {
        const double on = k * std::numbers::pi / 4, off = on + std::numbers::pi / 8;
        points.push_back({std::lround(radius * std::cos(on)), std::lround(radius * std::sin(on))});
        points.push_back({std::lround(control * std::cos(off)), std::lround(control * std::sin(off))});
    }
    return points;
}

// The exact area inside a closed chain of quadratic Béziers (Green's theorem).
double QuadraticChainArea(const std::vector<Point>& points) {
    auto cross = [](Point a, Point b) { return double(a.x) * b.y - double(a.y) * b.x; };
    double twiceSix = 0;
    for (std::size_t k = 0; k < points.size(); k += 2) {
        const Point p0 = points[k], p1 = points[k + 1], p2 = points[(k + 2) % points.size()];
        twiceSix += 2 * cross(p0, p1) + 2 * cross(p1, p2) + cross(p0, p2);
    }
    return twiceSix / 6 / (double(kUnitsPerEm) * kUnitsPerEm);
}

TEST(GlyphMeshOutlineTest, CurvesStayWithinTheToleranceWithoutWastingChords) {
    for (double tolerance : {1e-3, 1e-4, 2e-5}) {
        SCOPED_TRACE(tolerance);
        MeshQuality quality;
        quality.curveTolerance = tolerance;
        GlyphMeshFactory factory{quality};
        const std::vector<Point> points = QuadraticCircle(500);
        const double exact = QuadraticChainArea(points);
        const GlyphMesh mesh = factory.FromOutline(HandOutline().QuadraticContour(points).outline());
        EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices), "");
        // Chords inside a convex curve lose at most 2/3 x perimeter x tolerance of area; a
        // flattening much finer than asked would lose far less.
        const double lost = exact - FrontCapArea(mesh.vertices, mesh.indices);
        const double bound = 2.0 / 3.0 * (std::numbers::pi * 1.0) * tolerance;
        EXPECT_GT(lost, 0);
        EXPECT_LT(lost, bound);
        EXPECT_GT(lost, bound / 8) << "chords much finer than the tolerance asks";
    }
}

}  // namespace
}  // namespace tavro
