#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text3d/gl_functions.h"
#include "text3d/screen_rect.h"
#include "text3d/text_control_state.h"

namespace tavro {

// A short line of small text in the bottom left corner over the show, such as the frame rate:
// a block font of 5 by 7 cells (digits, '.', ':', ' ', and F, P, S) on a black box, each cell
// `cellPx` pixels wide. Rectangles count rows up from the bottom, as OpenGL does. Characters the
// font lacks are left blank.
struct CornerLabel {
    ScreenRect box;                  // the black box behind the text
    std::vector<ScreenRect> strokes; // the lit runs of cells, inside the box
};

// The cell size that suits a surface this many pixels high.
int CornerLabelCellPx(int surfaceHeightPx);
CornerLabel LayOutCornerLabel(std::string_view text, int cellPx);

// Draws the label into the bound framebuffer with scissored clears, white on black, and leaves
// the scissor test off.
void DrawCornerLabel(const GlFunctions& gl, const CornerLabel& label);

// What a control window does after each frame: the state's corner text, if any, drawn on a
// surface this many pixels high. Gives the box it covers (empty for none), for the window to
// send to the screen with the frame.
ScreenRect DrawCornerText(const GlFunctions& gl, const TextControlState& state, int surfaceHeightPx);

}  // namespace tavro
