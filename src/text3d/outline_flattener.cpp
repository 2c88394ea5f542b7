/*
 * Replaces each curve by chords between points evenly spaced in its parameter, as many as the
 * tolerance asks for. Flatten() opens a contour in the shared Flattener, and each segment starts
 * at the pen and leaves it at its own end. Each Flatten() closes only the contour before it, so
 * the last one needs the extra Finish() in FlattenOutline().
 */
#include "text3d/outline_flattener.h"

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

// A flattened curve never gets more chords than this, whatever the outline's numbers say.
constexpr int kMaxChordsPerCurve = 512;

struct Flattener {
    double tolerance;
    FlatOutline result;
    std::vector<Point2>* contour = nullptr;
    Point2 pen;

    void Add(Point2 p) {
        if (!contour) return;
        // An exact repeat would make an edge of no length, which has no direction to take a wall
        // normal from.
        if (!contour->empty() && contour->back().x == p.x && contour->back().y == p.y) return;
        contour->push_back(p);
    }

    // The chord of a curve stretch of parameter length h deviates by at most
    // max|B''| * h^2 / 8; the count is the smallest n with that bound under the tolerance.
    int ChordCount(double maxSecondDerivative) const {
        // With a second derivative of 0.07 and a tolerance of 0.0001, the root of 87.5 is about
        // 9.35, so 10 chords. A straight, evenly paced curve gives 0, which the clamp raises to 1.
        const double n = std::ceil(std::sqrt(maxSecondDerivative / (8.0 * tolerance)));
        return std::clamp(static_cast<int>(n), 1, kMaxChordsPerCurve);
    }

    void Quadratic(Point2 p1, Point2 p2) {
        const Point2 p0 = pen;
        const double dx = p0.x - 2 * p1.x + p2.x, dy = p0.y - 2 * p1.y + p2.y;
        // A quadratic's second derivative is constant, twice this difference, so one value covers
        // the whole curve.
        const int n = ChordCount(2.0 * std::hypot(dx, dy));
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            Add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                 u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
        }
        // The end is added as given, not computed at t = 1, so rounding cannot spoil the exact
        // comparisons in Add() and Finish().
        Add(p2);
        pen = p2;
    }

    void Cubic(Point2 p1, Point2 p2, Point2 p3) {
        const Point2 p0 = pen;
        const double d1 = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
        const double d2 = std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
        // A cubic's second derivative runs linearly from 6 * d1 to 6 * d2 in size at its ends, so
        // the larger end bounds it.
        const int n = ChordCount(6.0 * std::max(d1, d2));
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            Add({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        Add(p3);
        pen = p3;
    }

    void Finish() {
        if (!contour) return;
        // A contour that ends with a segment back to its start repeats the first point last.
        if (contour->size() > 1 && contour->front().x == contour->back().x &&
            contour->front().y == contour->back().y)
            contour->pop_back();
        // Fewer than three points enclose no area. The open contour is the last in the result, so
        // pop_back() removes the right one.
        if (contour->size() < 3) result.contours.pop_back();
        contour = nullptr;
    }
};

void Flatten(Flattener& f, const OutlineContour& contour) {
    f.Finish();
    f.result.contours.emplace_back();
    // Taken after the vector has grown, since growth may move the contours and leave an older
    // pointer dangling.
    f.contour = &f.result.contours.back();
    f.pen = contour.start;
    f.Add(f.pen);
    for (const OutlineSegment& segment : contour.segments) {
        switch (segment.kind) {
        case OutlineSegment::Kind::Line:
            f.pen = segment.end;
            f.Add(f.pen);
            break;
        case OutlineSegment::Kind::Quadratic:
            f.Quadratic(segment.control1, segment.end);
            break;
        case OutlineSegment::Kind::Cubic:
            f.Cubic(segment.control1, segment.control2, segment.end);
            break;
        }
    }
}

}  // namespace

FlatOutline FlattenOutline(const GlyphOutline& outline, double tolerance) {
    // The floor keeps ChordCount() from dividing by zero when the tolerance is 0 or negative.
    Flattener f{std::max(tolerance, 1e-9), {}, nullptr, {}};
    f.result.evenOddFill = outline.evenOddFill;
    f.result.contours.reserve(outline.contours.size() + 1);
    for (const OutlineContour& contour : outline.contours) Flatten(f, contour);
    f.Finish();
    return std::move(f.result);
}

}  // namespace tavro
