/*
 * The tests feed outlines with known areas through the factory and check the resulting solids by
 * closedness, front cap area and volume. Each outline is built in font units, handed over as a
 * FreeType view onto the builder's own arrays, and turned into vertices and indices that the
 * shared mesh checks measure in em. Straight shapes pin the fill rules and the exact mesh size,
 * while a circle of curves is compared with its analytic area, so that flattening is held between
 * too coarse and too fine.
 */
#include "platform/text3d/glyph_mesh_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "mesh_checks.h"

namespace tavro {
namespace {

using namespace mesh_checks;

constexpr int kUnitsPerEm = 1000;

// An outline written by hand, in font units, so that overlaps and fill rules are known exactly.
class HandOutline {
public:
    // Contours share one point array, and each entry in ends_ is the index of a contour's last
    // point, not a count: two squares give 3 and 7. Without tags, each point lies on the curve.
    HandOutline& Contour(std::vector<FT_Vector> points, std::vector<char> tags = {}) {
        if (tags.empty()) tags.assign(points.size(), FT_CURVE_TAG_ON);
        points_.insert(points_.end(), points.begin(), points.end());
        tags_.insert(tags_.end(), tags.begin(), tags.end());
        ends_.push_back(static_cast<short>(points_.size() - 1));
        return *this;
    }
    HandOutline& EvenOdd() {
        flags_ |= FT_OUTLINE_EVEN_ODD_FILL;
        return *this;
    }
    // The result borrows the vectors' storage. It holds only while this object lives and no
    // further contour is added, since growth may move the arrays.
    FT_Outline outline() {
        FT_Outline o{};
        o.n_contours = static_cast<short>(ends_.size());
        o.n_points = static_cast<short>(points_.size());
        o.points = points_.data();
        o.tags = tags_.data();
        o.contours = ends_.data();
        o.flags = flags_;
        return o;
    }

private:
    std::vector<FT_Vector> points_;
    std::vector<char> tags_;
    std::vector<short> ends_;
    int flags_ = 0;
};

// With y pointing up, the default order runs right and then up, which is counter-clockwise. The
// other order starts at the same corner but goes up first, giving winding -1 instead of +1.
std::vector<FT_Vector> Square(long x, long y, long size, bool counterClockwise = true) {
    if (counterClockwise) return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
}

TEST(GlyphMeshOutlineTest, OverlapsAndHolesFollowTheFillRule) {
    // The areas are in square em: the union is 0.36 + 0.36 - 0.09 = 0.63, and leaving out the
    // overlap gives 0.72 - 2 x 0.09 = 0.54. The flag pinched is set where filled parts meet in
    // single points.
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
    // The strokes cross at (300, 300), leaving two triangles of 0.09 each. They wind in opposite
    // directions, so a plain signed sum would be 0, yet non-zero fills both.
    cases.push_back({"a bow tie crossing itself",
                     HandOutline().Contour({{0, 0}, {600, 600}, {600, 0}, {0, 600}}), 0.18, true});
    cases.push_back({"clockwise outer contour, as TrueType draws",
                     HandOutline().Contour(Square(0, 0, 600, false)), 0.36});
    GlyphMeshFactory factory{MeshQuality{}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GlyphMesh mesh = factory.FromOutline(c.outline.outline(), kUnitsPerEm);
        EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices, c.pinched), "");
        EXPECT_GT(SignedVolume6(mesh.vertices, mesh.indices), 0);
        EXPECT_NEAR(FrontCapArea(mesh.vertices, mesh.indices), c.area, 1e-6);
        // The solid is 0.2 em deep, so the volume of the union case is 0.63 x 0.2 = 0.126.
        EXPECT_NEAR(SignedVolume6(mesh.vertices, mesh.indices) / 6, c.area * 0.2, 1e-6);
    }
}

TEST(GlyphMeshOutlineTest, StraightOutlinesGetNoExtraPoints) {
    GlyphMeshFactory factory{MeshQuality{}};
    HandOutline square;
    square.Contour(Square(0, 0, 600));
    const GlyphMesh mesh = factory.FromOutline(square.outline(), kUnitsPerEm);
    // Two triangles per cap, two per side; four corners with split normals.
    EXPECT_EQ(mesh.indices.size(), 3u * (2 + 2 + 4 * 2));
    // Each vertex takes six floats. The sides need 16 vertices of their own: four corners, two
    // normals at each, at both depths.
    EXPECT_EQ(mesh.vertices.size(), 6u * (4 + 4 + 4 * 2 * 2));
}

// A circle of eight quadratic arcs, as TrueType fonts draw round letters.
HandOutline QuadraticCircle(double radius) {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    // The tangents at two neighbouring on-curve points meet at this distance from the centre. For
    // radius 500 it is about 541.2, which puts the first control point at (500, 207).
    const double control = radius / std::cos(std::numbers::pi / 8);
    for (int k = 0; k < 8; ++k) {
        const double on = k * std::numbers::pi / 4, off = on + std::numbers::pi / 8;
        points.push_back({std::lround(radius * std::cos(on)), std::lround(radius * std::sin(on))});
        points.push_back({std::lround(control * std::cos(off)), std::lround(control * std::sin(off))});
        tags.push_back(FT_CURVE_TAG_ON);
        tags.push_back(FT_CURVE_TAG_CONIC);
    }
    return std::move(HandOutline().Contour(points, tags));
}

// The exact area inside a closed chain of quadratic Béziers (Green's theorem).
double QuadraticChainArea(FT_Outline outline) {
    // Expects one contour that starts on the curve and alternates with control points.
    // Counter-clockwise chains come out positive.
    auto cross = [](FT_Vector a, FT_Vector b) { return double(a.x) * b.y - double(a.y) * b.x; };
    double twiceSix = 0;
    for (int k = 0; k < outline.n_points; k += 2) {
        const FT_Vector p0 = outline.points[k], p1 = outline.points[k + 1],
                        p2 = outline.points[(k + 2) % outline.n_points];
        // With the control point midway on a straight line the sum is three times cross(p0, p2),
        // and a sixth of it is the usual half cross product.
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
        HandOutline circle = QuadraticCircle(500);
        // The reference is the rounded outline's own area, not that of a true circle, because
        // rounding to whole units alone can shift points by more than the finest tolerance.
        const double exact = QuadraticChainArea(circle.outline());
        const GlyphMesh mesh = factory.FromOutline(circle.outline(), kUnitsPerEm);
        EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices), "");
        // Chords inside a convex curve lose at most 2/3 x perimeter x tolerance of area; a
        // flattening much finer than asked would lose far less.
        const double lost = exact - FrontCapArea(mesh.vertices, mesh.indices);
        const double bound = 2.0 / 3.0 * (std::numbers::pi * 1.0) * tolerance;
        EXPECT_GT(lost, 0);
        EXPECT_LT(lost, bound);
        // Halving the chords quarters the loss, so from the bound one needless halving still
        // passes and two, at a sixteenth, fail.
        EXPECT_GT(lost, bound / 8) << "chords much finer than the tolerance asks";
    }
}

}  // namespace
}  // namespace tavro
