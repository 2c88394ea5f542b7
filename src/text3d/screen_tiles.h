#pragma once

#include <cstdint>
#include <vector>

#include "text3d/screen_rect.h"

namespace tavro {

// A set of square screen tiles: where a frame's text can lie, coarse enough to stay cheap and
// fine enough that a turned line of text does not claim its whole bounding box.
class ScreenTiles {
public:
    static constexpr int kTileSize = 8;

    ScreenTiles() = default;
    ScreenTiles(int widthPx, int heightPx);

    // Marks every tile that the rectangle touches (clipped to the area).
    void add(const ScreenRect& rect);
    void unite(const ScreenTiles& other);   // both of the same area
    bool isEmpty() const;
    // The marked tiles as few rectangles, clipped to the area: runs along each row, stacked
    // while consecutive rows have the same run.
    std::vector<ScreenRect> rectangles() const;
    ScreenRect bounds() const;

private:
    int widthPx_ = 0, heightPx_ = 0, columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> marked_;
};

}  // namespace tavro
