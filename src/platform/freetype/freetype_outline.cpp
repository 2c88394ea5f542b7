/*
 * Rebuilds a FreeType outline as contours by letting FreeType walk it and call back for each move,
 * line and curve. The callbacks share one Walk through the user pointer: a move opens a contour,
 * and the others append to the last one opened.
 */
#include "platform/freetype/freetype_outline.h"

#include <algorithm>

namespace tavro {
namespace {

struct Walk {
    double scale;
    GlyphOutline result;

    Point2 ToEm(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
    void Segment(OutlineSegment segment) {
        // A segment that arrives before any move has no contour to join and is dropped.
        if (!result.contours.empty()) result.contours.back().segments.push_back(segment);
    }
};

Walk& Of(void* user) { return *static_cast<Walk*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    w.result.contours.push_back({w.ToEm(to), {}});
    // Zero tells FreeType to go on; another value would end the walk as an error.
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    w.Segment({OutlineSegment::Kind::Line, {}, {}, w.ToEm(to)});
    return 0;
}

// FreeType works out the on-curve points that TrueType leaves implied between two controls.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    w.Segment({OutlineSegment::Kind::Quadratic, w.ToEm(control), {}, w.ToEm(to)});
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Walk& w = Of(user);
    w.Segment({OutlineSegment::Kind::Cubic, w.ToEm(c1), w.ToEm(c2), w.ToEm(to)});
    return 0;
}

}  // namespace

GlyphOutline OutlineFromFreeType(const FT_Outline& outline, double scale) {
    Walk walk{scale, {}};
    // Set before the early return, so that an outline without points keeps its fill rule too.
    walk.result.evenOddFill = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    if (outline.n_points == 0) return walk.result;
    walk.result.contours.reserve(static_cast<std::size_t>(std::max<short>(outline.n_contours, 0)));
    // Zeroed, so that shift and delta leave the coordinates in font units.
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    FT_Outline copy = outline;   // Decompose takes a non-const pointer but only reads
    // A walk that fails midway gives no contours rather than half a glyph.
    if (FT_Outline_Decompose(&copy, &funcs, &walk) != 0) return {{}, walk.result.evenOddFill, 0};
    return std::move(walk.result);
}

}  // namespace tavro
