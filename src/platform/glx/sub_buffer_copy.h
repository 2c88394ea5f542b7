#pragma once

#include "text3d/screen_rect.h"

namespace tavro {

// GLX's copy of part of the back buffer to the window (GLX_MESA_copy_sub_buffer), which Mesa's
// software renderers offer. The back buffer is never swapped then, so it keeps the last frame,
// and a frame sends only the pixels it changed.
class SubBufferCopy {
public:
    // Asks the GLX of `display` (an Xlib Display*); unavailable when it lacks the extension.
    // Only for a GLX context: a lookup through EGL would hand out an address for any name.
    static SubBufferCopy Find(void* display);

    bool available() const { return copy_ != nullptr; }
    // `area` counts rows from the bottom, as OpenGL does.
    void copy(unsigned long drawable, const ScreenRect& area) const;

private:
    using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    void* display_ = nullptr;
    Copy copy_ = nullptr;
};

}  // namespace tavro
