#pragma once

#include <vector>

#include "text3d/flat_outline.h"

namespace tavro {

// One piece of a glyph's contour from the pen's point to `end`: straight, or a quadratic or
// cubic Bézier curve with one or two control points.
struct OutlineSegment {
    enum class Kind { Line, Quadratic, Cubic };
    Kind kind = Kind::Line;
    Point2 control1, control2;
    Point2 end;
};

// A closed contour: it starts at `start` and its last segment comes back there (or the
// flattener joins the last point to the first).
struct OutlineContour {
    Point2 start;
    std::vector<OutlineSegment> segments;
};

// The outline of one glyph in em units, origin at its pen position, y up, as a font gives it.
struct GlyphOutline {
    std::vector<OutlineContour> contours;
    bool evenOddFill = false;   // otherwise non-zero winding
    double advance = 0;         // how far the pen moves after the glyph (em)
};

}  // namespace tavro
