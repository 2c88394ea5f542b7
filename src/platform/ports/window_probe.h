#pragma once

#include <cstdint>

namespace tavro {

// A client rectangle in pixels.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Questions about a window of another program, by its window handle. A handle that names no
// window is an answer, never an error that ends the program.
class WindowProbe {
public:
    virtual ~WindowProbe() = default;
    virtual bool isWindow(std::int32_t window) = 0;
    // False, and rect left as it was, when the window cannot be asked.
    virtual bool getClientRect(std::int32_t window, PixelRect& rect) = 0;
};

}  // namespace tavro
