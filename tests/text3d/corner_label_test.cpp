#include "text3d/corner_label.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(CornerLabel, SitsInTheBottomLeftCornerWithEveryStrokeInsideItsBox) {
    const int cell = CornerLabelCellPx(720);
    EXPECT_EQ(cell, 3);
    const CornerLabel label = LayOutCornerLabel("FPS: 59.9", cell);
    // Two cells from the left and the bottom edges; nine characters of six cells less the last
    // gap, and a cell of box all round.
    EXPECT_EQ(label.box, (ScreenRect{6, 6, (9 * 6 - 1 + 2) * cell, (7 + 2) * cell}));
    ASSERT_FALSE(label.strokes.empty());
    for (const ScreenRect& stroke : label.strokes) {
        EXPECT_TRUE(label.box.contains(stroke)) << stroke.x << "," << stroke.y;
        EXPECT_EQ(stroke.height, cell);
        EXPECT_EQ(stroke.width % cell, 0);
    }
}

TEST(CornerLabel, EachRowsRunsOfLitCellsAreOneStrokeAndUnknownCharactersStayBlank) {
    // An 8: rows of one, two, two, one, two, two and one runs.
    EXPECT_EQ(LayOutCornerLabel("8", 1).strokes.size(), 11u);
    // Its top row is the run of three middle cells, at the top of the glyph.
    const ScreenRect top = LayOutCornerLabel("8", 1).strokes.front();
    EXPECT_EQ(top, (ScreenRect{2 + 1 + 1, 2 + 1 + 6, 3, 1}));
    const CornerLabel unknown = LayOutCornerLabel("x?", 2);
    EXPECT_TRUE(unknown.strokes.empty());
    EXPECT_FALSE(unknown.box.isEmpty()) << "the box still shows";
    EXPECT_TRUE(LayOutCornerLabel("", 2).box.isEmpty());
    EXPECT_EQ(CornerLabelCellPx(100), 1) << "never less than a pixel";
}

}  // namespace
}  // namespace tavro
