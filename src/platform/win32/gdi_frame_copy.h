#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "text3d/gl_functions.h"
#include "text3d/offscreen_frame.h"
#include "text3d/screen_tiles.h"
#include "text3d/text_renderer.h"

namespace tavro {

// Frames drawn into a framebuffer object that keeps the last one, and copied into a window with
// GDI: only the pixels that the text covers now or covered before are redrawn and sent. For
// windows whose own OpenGL drawing never reaches the screen (a child window under Wine).
class GdiFrameCopy {
public:
    // `target` is the window's device context; the OpenGL context must be current for every call.
    GdiFrameCopy(const GlFunctions& gl, HDC target) : gl_(gl), target_(target) {}

    // Draws the frame of `pose` (smoothed with `samples` when above 0) and copies what changed;
    // false when the context cannot make the framebuffers.
    bool show(TextRenderer& renderer, const FramePose& pose, int samples);
    // Forgets the kept frame: the next one is drawn and sent whole (the window was exposed).
    void invalidate() { whole_ = true; }

private:
    void copy(const ScreenRect& area, int heightPx);

    const GlFunctions& gl_;
    HDC target_;
    std::unique_ptr<OffscreenFrame> kept_;
    std::unique_ptr<OffscreenFrame> smooth_;
    std::optional<ScreenTiles> shownCoverage_;
    std::int32_t shownBackground_ = 0;
    bool whole_ = true;
    std::vector<unsigned char> pixels_;
};

}  // namespace tavro
