/*
 * Converts a FreeType outline into closed polygons in em units, replacing each curve by chords
 * that stay within a tolerance. FT_Outline_Decompose walks the outline and calls the four
 * callbacks, which share one Flattener through the user pointer. MoveTo closes the previous
 * contour and opens the next; the other callbacks extend the open one from the pen. The last
 * contour has no MoveTo after it, so FlattenOutline calls Finish itself.
 */
#include "platform/text3d/outline_flattener.h"

#include <algorithm>
#include <cmath>

namespace tavro {
namespace {

// A flattened curve never gets more chords than this, whatever the outline's numbers say.
constexpr int kMaxChordsPerCurve = 512;

struct Flattener {
    double scale;
    double tolerance;
    FlatOutline result;
    // Points at the last element of result.contours while a contour is open, and is null
    // otherwise. MoveTo sets it again after each emplace_back, which may move the elements.
    std::vector<Point2>* contour = nullptr;
    // Where the next segment starts; it advances even when Add drops a repeated point.
    Point2 pen;

    Point2 ToEm(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }

    void Add(Point2 p) {
        if (!contour) return;
        if (!contour->empty() && contour->back().x == p.x && contour->back().y == p.y) return;
        contour->push_back(p);
    }

    // The chord of a curve stretch of parameter length h deviates by at most
    // max|B''| * h^2 / 8; the count is the smallest n with that bound under the tolerance.
    int ChordCount(double maxSecondDerivative) const {
        // A second derivative of 0.09 at tolerance 0.0001 gives sqrt(112.5), about 10.6, so 11
        // chords.
        const double n = std::ceil(std::sqrt(maxSecondDerivative / (8.0 * tolerance)));
        return std::clamp(static_cast<int>(n), 1, kMaxChordsPerCurve);
    }

    void Quadratic(Point2 p1, Point2 p2) {
        const Point2 p0 = pen;
        const double dx = p0.x - 2 * p1.x + p2.x, dy = p0.y - 2 * p1.y + p2.y;
        // A quadratic's second derivative is constant, twice this difference.
        const int n = ChordCount(2.0 * std::hypot(dx, dy));
        for (int i = 1; i < n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            Add({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                 u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
        }
        // The end point is added as given, not computed, so rounding cannot keep it from matching
        // the contour's start in Finish.
        Add(p2);
        pen = p2;
    }

    void Cubic(Point2 p1, Point2 p2, Point2 p3) {
        const Point2 p0 = pen;
        const double d1 = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
        const double d2 = std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
        // A cubic's second derivative runs linearly from 6 * d1 to 6 * d2 in size at its ends, so
        // its maximum lies at one of them.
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
        // FreeType closes each contour with a segment back to its start; that point is the first.
        if (contour->size() > 1 && contour->front().x == contour->back().x &&
            contour->front().y == contour->back().y)
            contour->pop_back();
        // Fewer than three points enclose no area; the open contour is the last one, so pop_back
        // removes the right one.
        if (contour->size() < 3) result.contours.pop_back();
        contour = nullptr;
    }
};

Flattener& Of(void* user) { return *static_cast<Flattener*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
    Flattener& f = Of(user);
    f.Finish();
    f.result.contours.emplace_back();
    f.contour = &f.result.contours.back();
    f.pen = f.ToEm(to);
    f.Add(f.pen);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    Flattener& f = Of(user);
    f.pen = f.ToEm(to);
    f.Add(f.pen);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Flattener& f = Of(user);
    f.Quadratic(f.ToEm(control), f.ToEm(to));
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Flattener& f = Of(user);
    f.Cubic(f.ToEm(c1), f.ToEm(c2), f.ToEm(to));
    return 0;
}

}  // namespace

FlatOutline FlattenOutline(const FT_Outline& outline, double scale, double tolerance) {
    // The floor keeps ChordCount from dividing by zero.
    Flattener f{scale, std::max(tolerance, 1e-9), {}, nullptr, {}};
    f.result.evenOddFill = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    f.result.contours.reserve(static_cast<std::size_t>(std::max<short>(outline.n_contours, 0)) + 1);
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    FT_Outline copy = outline;  // Decompose takes a non-const pointer but only reads
    // A failed walk discards the contours gathered so far and keeps just the fill rule.
    if (FT_Outline_Decompose(&copy, &funcs, &f) != 0) return {{}, f.result.evenOddFill};
    f.Finish();
    return std::move(f.result);
}

}  // namespace tavro
