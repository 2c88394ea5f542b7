#pragma once

#include <cstdint>
#include <vector>

namespace tavro {

// A picture read back from OpenGL: rows from the top, each pixel 0xFFRRGGBB.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace tavro
