#pragma once

#include <algorithm>

namespace tavro {

// A rectangle of whole pixels: the first column and row, and how many of each. Empty when
// either count is zero or less. Which way rows count (down from the top or up from the bottom,
// as OpenGL counts) is the user's choice.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;

    // From the first and the last column and row, both inclusive.
    static ScreenRect FromCorners(int left, int bottom, int right, int top) {
        return {left, bottom, right - left + 1, top - bottom + 1};
    }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    int lastX() const { return x + width - 1; }
    int lastY() const { return y + height - 1; }
    bool contains(int px, int py) const { return px >= x && px <= lastX() && py >= y && py <= lastY(); }
    bool contains(const ScreenRect& other) const {
        return !other.isEmpty() && contains(other.x, other.y) && contains(other.lastX(), other.lastY());
    }
    ScreenRect intersected(const ScreenRect& other) const {
        const int left = std::max(x, other.x), bottom = std::max(y, other.y);
        const int right = std::min(lastX(), other.lastX()), top = std::min(lastY(), other.lastY());
        if (right < left || top < bottom) return {};
        return FromCorners(left, bottom, right, top);
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    ScreenRect united(const ScreenRect& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        return FromCorners(std::min(x, other.x), std::min(y, other.y), std::max(lastX(), other.lastX()),
                           std::max(lastY(), other.lastY()));
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace tavro
