#pragma once

#include <vector>

namespace tavro {

struct Point2 { double x = 0, y = 0; };

// A glyph outline with its curves replaced by chords: closed contours (the last point joins the
// first), in em units, with the fill rule the font asks for.
struct FlatOutline {
    std::vector<std::vector<Point2>> contours;
    bool evenOddFill = false;   // otherwise non-zero winding
};

}  // namespace tavro
