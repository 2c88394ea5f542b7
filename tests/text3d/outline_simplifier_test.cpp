#include "text3d/outline_simplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tavro {
namespace {

double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double DistanceToContour(Point2 p, const std::vector<Point2>& contour) {
    double nearest = INFINITY;
    for (std::size_t k = 0; k < contour.size(); ++k) {
        nearest = std::min(nearest, DistanceToSegment(p, contour[k], contour[(k + 1) % contour.size()]));
    }
    return nearest;
}

std::vector<Point2> Ellipse(int points, double rx, double ry) {
    std::vector<Point2> contour;
    for (int k = 0; k < points; ++k) {
        const double angle = 2 * std::numbers::pi * k / points;
        contour.push_back({rx * std::cos(angle), ry * std::sin(angle)});
    }
    return contour;
}

TEST(OutlineSimplifier, KeepsEveryPointWithinTheToleranceWithFewerPoints) {
    struct Case {
        const char* name;
        std::vector<Point2> contour;
        double tolerance;
        std::size_t atMost;
    };
    const std::vector<Case> cases = {
        // Flattened far finer than they need: a circle needs about pi / sqrt(2 tolerance / radius)
        // = 45 chords, and Douglas and Peucker's splits take somewhat more.
        {"finely flattened circle", Ellipse(720, 0.4, 0.4), 1e-3, 80},
        {"flat ellipse", Ellipse(720, 0.4, 0.05), 1e-3, 80},
        // A square whose sides carry points on the straight line: only its corners stay.
        {"square with points along its sides",
         {{0, 0}, {0.25, 0}, {0.5, 0}, {0.5, 0.2}, {0.5, 0.5}, {0.3, 0.5}, {0, 0.5}, {0, 0.1}},
         1e-6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatOutline outline{{c.contour}, false};
        SimplifyOutline(outline, c.tolerance);
        const std::vector<Point2>& kept = outline.contours[0];
        EXPECT_GE(kept.size(), 3u);
        EXPECT_LE(kept.size(), c.atMost);
        for (const Point2& p : c.contour) ASSERT_LE(DistanceToContour(p, kept), c.tolerance * (1 + 1e-9));
        // Only points of the contour stay, in their order round it.
        auto next = c.contour.begin();
        for (const Point2& p : kept) {
            next = std::find_if(next, c.contour.end(), [&](Point2 q) { return q.x == p.x && q.y == p.y; });
            ASSERT_NE(next, c.contour.end());
        }
    }
}

TEST(OutlineSimplifier, LeavesWholeWhatItWouldFlattenAway) {
    // A sliver thinner than the tolerance would keep only its two ends; a triangle has no point
    // to spare; and no tolerance keeps every point.
    const std::vector<Point2> sliver = {{0, 0}, {0.5, 0}, {1, 1e-4}, {0.5, 2e-4}};
    const std::vector<Point2> triangle = {{0, 0}, {1, 0}, {0, 1}};
    const std::vector<Point2> circle = Ellipse(64, 0.4, 0.4);
    for (const auto& [contour, tolerance] :
         {std::pair{sliver, 1e-3}, std::pair{triangle, 10.0}, std::pair{circle, 0.0}}) {
        FlatOutline outline{{contour}, false};
        SimplifyOutline(outline, tolerance);
        EXPECT_EQ(outline.contours[0].size(), contour.size());
    }
}

}  // namespace
}  // namespace tavro
