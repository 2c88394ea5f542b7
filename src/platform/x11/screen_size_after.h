#pragma once

namespace tavro {

struct OutputPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The X screen's size once the primary output shows a mode of `mode` at its place. With one
// monitor the screen is that output and follows it, as a desktop's own resolution change does.
// With others beside it the screen stays as it is (grown only as far as the output needs), so
// that every other monitor keeps its place and its picture.
inline ScreenSize ScreenSizeAfter(ScreenSize screen, OutputPlace primary, bool othersActive,
                                  ScreenSize mode) {
    const bool fillsScreen = primary.x == 0 && primary.y == 0 && primary.width == screen.width &&
                             primary.height == screen.height;
    if (fillsScreen && !othersActive) return mode;
    const int right = primary.x + mode.width;
    const int bottom = primary.y + mode.height;
    return {right > screen.width ? right : screen.width,
            bottom > screen.height ? bottom : screen.height};
}

}  // namespace tavro
