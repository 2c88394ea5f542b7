/*
 * Turns a short text into rectangles on a grid of square cells and paints them with scissored
 * clears, so drawing needs no shader, buffer or texture. DrawCornerText runs the whole path: it
 * picks a cell size from the surface height, lays the text out, draws it and hands back the box.
 * The layout step is integer arithmetic without OpenGL calls, and its rectangles can go to
 * glScissor as they are.
 */
#include "text3d/corner_label.h"

#include <algorithm>
#include <array>

namespace tavro {
namespace {

constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr int kAdvance = kColumns + 1;  // cells from one character to the next
constexpr int kPadding = 1;             // cells of box around the text
constexpr int kMargin = 2;              // cells from the surface's edges

struct Glyph {
    char character;
    std::array<std::uint8_t, kRows> rows;  // top row first; bit 4 is the left column
};

constexpr std::array<Glyph, 15> kFont{{
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
}};

const Glyph* Find(char character) {
    for (const Glyph& glyph : kFont)
        if (glyph.character == character) return &glyph;
    return nullptr;
}

}  // namespace

// Adding half the divisor rounds to the nearest: 1080 gives 1200 / 240 = 5. A height of 100 gives
// 0, raised to 1 because the layout is empty for smaller cells.
int CornerLabelCellPx(int surfaceHeightPx) { return std::max(1, (surfaceHeightPx + 120) / 240); }

CornerLabel LayOutCornerLabel(std::string_view text, int cellPx) {
    CornerLabel label;
    if (text.empty() || cellPx < 1) return label;
    // The last character needs no gap after it, hence the - 1: two characters take 2 * 6 - 1 + 2 =
    // 13 cells with the padding.
    const int columns = static_cast<int>(text.size()) * kAdvance - 1 + 2 * kPadding;
    label.box = {kMargin * cellPx, kMargin * cellPx, columns * cellPx, (kRows + 2 * kPadding) * cellPx};
    const int left = label.box.x + kPadding * cellPx;
    const int bottom = label.box.y + kPadding * cellPx;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = Find(text[i]);
        // A skipped character still uses up its advance, since positions come from i. A space
        // works this way, having no entry in kFont.
        if (!glyph) continue;
        const int glyphLeft = left + static_cast<int>(i) * kAdvance * cellPx;
        for (int row = 0; row < kRows; ++row) {
            const int y = bottom + (kRows - 1 - row) * cellPx;
            // Each run of lit cells in a row is one rectangle.
            for (int column = 0; column < kColumns;) {
                const auto lit = [&](int c) { return (glyph->rows[row] >> (kColumns - 1 - c)) & 1; };
                if (!lit(column)) {
                    ++column;
                    continue;
                }
                // The loop tests the bound before lit, which would shift by -1 at column 5. Row
                // 0x13 (binary 10011) gives a run of one cell at column 0 and one of two cells at
                // column 3.
                int end = column;
                while (end < kColumns && lit(end)) ++end;
                label.strokes.push_back({glyphLeft + column * cellPx, y, (end - column) * cellPx, cellPx});
                column = end;
            }
        }
    }
    return label;
}

void DrawCornerLabel(const GlFunctions& gl, const CornerLabel& label) {
    if (label.box.isEmpty() || !gl.Scissor || !gl.Clear || !gl.ClearColor || !gl.Enable) return;
    gl.Enable(GL_SCISSOR_TEST);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Scissor(label.box.x, label.box.y, label.box.width, label.box.height);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // The strokes come after the box because they overwrite its pixels. The clear colour is still
    // white on return, so code that clears next must set its own.
    gl.ClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const ScreenRect& stroke : label.strokes) {
        gl.Scissor(stroke.x, stroke.y, stroke.width, stroke.height);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl.Disable(GL_SCISSOR_TEST);
}

ScreenRect DrawCornerText(const GlFunctions& gl, const TextControlState& state, int surfaceHeightPx) {
    if (state.cornerText().empty()) return {};
    const CornerLabel label = LayOutCornerLabel(state.cornerText(), CornerLabelCellPx(surfaceHeightPx));
    DrawCornerLabel(gl, label);
    return label.box;
}

}  // namespace tavro
