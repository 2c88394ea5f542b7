/*
 * Keeps one byte per tile over a pixel area and turns the marked tiles back into pixel rectangles.
 * Added rectangles are clipped and marked tile by tile, and the marks are later read row by row,
 * joining neighbours into runs and stacking equal runs. The bounds are derived from those
 * rectangles, so they are clipped to the area too.
 */
#include "text3d/screen_tiles.h"

#include <algorithm>

namespace tavro {

// Tile counts round up so that a partial tile at the edge is covered: 20 pixels give (20 + 7) / 8
// = 3 columns. Each initializer reads members set before it, so the declaration order in the class
// matters.
ScreenTiles::ScreenTiles(int widthPx, int heightPx)
    : widthPx_(std::max(widthPx, 0)),
      heightPx_(std::max(heightPx, 0)),
      columns_((widthPx_ + kTileSize - 1) / kTileSize),
      rows_((heightPx_ + kTileSize - 1) / kTileSize),
      marked_(static_cast<std::size_t>(columns_) * rows_, 0) {}

void ScreenTiles::add(const ScreenRect& rect) {
    const ScreenRect clipped = rect.intersected({0, 0, widthPx_, heightPx_});
    if (clipped.isEmpty()) return;
    // Clipping leaves no negative coordinates, so the divisions find the right tiles: x from 6 to
    // 17 marks columns 0 to 2.
    for (int row = clipped.y / kTileSize; row <= clipped.lastY() / kTileSize; ++row) {
        for (int column = clipped.x / kTileSize; column <= clipped.lastX() / kTileSize; ++column) {
            marked_[static_cast<std::size_t>(row) * columns_ + column] = 1;
        }
    }
}

void ScreenTiles::unite(const ScreenTiles& other) {
    if (other.marked_.size() != marked_.size()) return;
    for (std::size_t i = 0; i < marked_.size(); ++i) marked_[i] |= other.marked_[i];
}

bool ScreenTiles::isEmpty() const {
    return std::none_of(marked_.begin(), marked_.end(), [](std::uint8_t tile) { return tile != 0; });
}

std::vector<ScreenRect> ScreenTiles::rectangles() const {
    struct Run {
        int first, last, top;   // columns, and the row the run started on
    };
    std::vector<ScreenRect> result;
    std::vector<Run> open;   // runs of the row above, still growing downwards
    // endRow is exclusive: columns 1 to 2 from row 0 with endRow 2 give x 8 to 23 and y 0 to 15.
    const auto close = [&](const Run& run, int endRow) {
        const ScreenRect tiles = ScreenRect::FromCorners(run.first * kTileSize, run.top * kTileSize,
                                                         (run.last + 1) * kTileSize - 1, endRow * kTileSize - 1);
        result.push_back(tiles.intersected({0, 0, widthPx_, heightPx_}));
    };
    // The extra pass at rows_ finds no runs and so closes those still open at the bottom edge.
    for (int row = 0; row <= rows_; ++row) {
        std::vector<Run> runs;
        for (int column = 0; row < rows_ && column < columns_; ++column) {
            if (!marked_[static_cast<std::size_t>(row) * columns_ + column]) continue;
            if (!runs.empty() && runs.back().last == column - 1) {
                runs.back().last = column;
            } else {
                runs.push_back({column, column, row});
            }
        }
        std::vector<Run> next;
        for (Run& run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Run& above) {
                return above.first == run.first && above.last == run.last;
            });
            // A run with the same columns as one above inherits its top row and takes it off the
            // open list; whatever stays on that list ended above this row.
            if (same != open.end()) {
                run.top = same->top;
                open.erase(same);
            }
            next.push_back(run);
        }
        for (const Run& run : open) close(run, row);
        open = std::move(next);
    }
    return result;
}

ScreenRect ScreenTiles::bounds() const {
    ScreenRect united;
    for (const ScreenRect& rect : rectangles()) united = united.united(rect);
    return united;
}

}  // namespace tavro
