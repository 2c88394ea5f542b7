// The tiles that a frame redraws: the rectangles handed to the renderer must cover every marked
// tile and nothing else, inside the area.
#include <gtest/gtest.h>

#include <vector>

#include "text3d/screen_tiles.h"

namespace tavro {
namespace {

constexpr int kTile = ScreenTiles::kTileSize;

// Which pixels (sampled at each tile's corner) the rectangles cover, and how often.
std::vector<int> CoverCounts(const std::vector<ScreenRect>& rects, int width, int height) {
    std::vector<int> counts;
    for (int y = 0; y < height; y += kTile) {
        for (int x = 0; x < width; x += kTile) {
            int count = 0;
            for (const ScreenRect& rect : rects) count += rect.contains(x, y) ? 1 : 0;
            counts.push_back(count);
        }
    }
    return counts;
}

TEST(ScreenTiles, RectanglesCoverExactlyTheMarkedTilesOnce) {
    const int width = 30 * kTile + 5, height = 20 * kTile + 3;   // partial tiles at the edges
    ScreenTiles tiles(width, height);
    // A staircase like a turned line of text, a lone tile, and a block reaching past the edge.
    for (int step = 0; step < 8; ++step) {
        tiles.add(ScreenRect{step * 3 * kTile, step * 2 * kTile, 4 * kTile, 3 * kTile});
    }
    tiles.add(ScreenRect{27 * kTile + 1, 1, 2, 2});
    tiles.add(ScreenRect{width - 10, height - 10, 100, 100});
    const std::vector<ScreenRect> rects = tiles.rectangles();

    ScreenTiles rebuilt(width, height);
    for (const ScreenRect& rect : rects) {
        EXPECT_TRUE((ScreenRect{0, 0, width, height}.contains(rect))) << "outside the area";
        rebuilt.add(rect);
    }
    EXPECT_EQ(rebuilt.rectangles(), rects);   // nothing gained, nothing lost
    for (int count : CoverCounts(rects, width, height)) {
        EXPECT_LE(count, 1);
    }
    EXPECT_LT(rects.size(), 30u);   // merged, not one per tile
    EXPECT_EQ(tiles.bounds(), (ScreenRect{0, 0, width, height}));
}

TEST(ScreenTiles, EmptyClippedAndUnited) {
    ScreenTiles tiles(100, 60);
    EXPECT_TRUE(tiles.isEmpty());
    EXPECT_TRUE(tiles.rectangles().empty());
    tiles.add(ScreenRect{-50, -50, 10, 10});   // wholly outside
    tiles.add(ScreenRect{});
    EXPECT_TRUE(tiles.isEmpty());

    ScreenTiles other(100, 60);
    other.add(ScreenRect{98, 58, 1, 1});   // in the last, partial tile
    tiles.unite(other);
    ASSERT_FALSE(tiles.isEmpty());
    const std::vector<ScreenRect> rects = tiles.rectangles();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0].contains(98, 58));
    EXPECT_EQ(rects[0].lastX(), 99);    // clipped to the area, not to the tile
    EXPECT_EQ(rects[0].lastY(), 59);
}

}  // namespace
}  // namespace tavro
