#include "text3d/outline_simplifier.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tavro {
namespace {

double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Marks the points of the closed contour to keep between the kept points `from` and `to`
// (indices going forward round the contour), splitting at the farthest point while it lies
// farther than the tolerance from the chord.
void KeepBetween(const std::vector<Point2>& contour, std::size_t from, std::size_t to, double tolerance,
                 std::vector<bool>& keep) {
    const std::size_t n = contour.size();
    std::vector<std::pair<std::size_t, std::size_t>> spans{{from, to}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        double farthest = tolerance;
        std::size_t split = n;
        for (std::size_t k = (a + 1) % n; k != b; k = (k + 1) % n) {
            const double distance = DistanceToSegment(contour[k], contour[a], contour[b]);
            if (distance > farthest) {
                farthest = distance;
                split = k;
            }
        }
        if (split == n) continue;
        keep[split] = true;
        spans.push_back({a, split});
        spans.push_back({split, b});
    }
}

void SimplifyContour(std::vector<Point2>& contour, double tolerance) {
    const std::size_t n = contour.size();
    if (n <= 3) return;
    // Two points that every simplification keeps: the first and the one farthest from it.
    std::size_t opposite = 1;
    double widest = 0;
    for (std::size_t k = 1; k < n; ++k) {
        const double distance = std::hypot(contour[k].x - contour[0].x, contour[k].y - contour[0].y);
        if (distance > widest) {
            widest = distance;
            opposite = k;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[opposite] = true;
    KeepBetween(contour, 0, opposite, tolerance, keep);
    KeepBetween(contour, opposite, 0, tolerance, keep);
    std::vector<Point2> kept;
    for (std::size_t k = 0; k < n; ++k) {
        if (keep[k]) kept.push_back(contour[k]);
    }
    if (kept.size() >= 3) contour = std::move(kept);
}

}  // namespace

void SimplifyOutline(FlatOutline& outline, double tolerance) {
    if (tolerance <= 0) return;
    for (auto& contour : outline.contours) SimplifyContour(contour, tolerance);
}

}  // namespace tavro
