#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ports/text_control.h"
#include "text3d/font_request.h"
#include "text3d/frame_pixels.h"

namespace tavro {

// The fonts of the two places the text is shown; a missing family falls back to a face that
// looks alike, then to the system's sans.
inline const FontRequest kSaverFont{"Arial Black", true};
inline const FontRequest kPreviewFont{"Arial", false};

// The 3D text control on Windows: a child window of `parent` with its own WGL context, drawing
// the outlines of a GDI font through the same mesh builder and renderer as on Linux.
//
// It starts hidden at `left`, `top` (pixels in the parent's client area), `width` x `height`
// pixels; Visible true shows it, and Height, Width, Left and Top (twips, converted with
// `twipsPerPixel`) move it. A write marks the control dirty and asks for one repaint, which
// WM_PAINT runs at the host's next pass of its message pump. Pointer input over the control
// goes to the parent, which ends the show on it. When no OpenGL context can be made there, or
// it is lost, every property access fails from then on.
class WglTextControl : public TextControl {
public:
    WglTextControl(HWND parent, int left, int top, int width, int height, const FontRequest& font,
                   double twipsPerPixel = 15);
    ~WglTextControl() override;
    WglTextControl(const WglTextControl&) = delete;
    WglTextControl& operator=(const WglTextControl&) = delete;

    bool read(std::string_view name, PropertyValue& value) override;
    bool write(std::string_view name, const PropertyValue& value) override;

    HWND window() const;
    bool renderingFailed() const;
    // Draws the current state on screen now, without waiting for WM_PAINT.
    void paint();
    // Draws the current state off screen at the control's size and reads it back (tests, and
    // the preview's pictures on request); empty once the control has failed.
    FramePixels grabFrame();
    // Frames shown on screen so far, and texts whose meshes were built (one per new Text).
    std::uint64_t framesShown() const;
    int meshBuildCount() const;
    // The face the font request resolved to, as GDI names it.
    std::wstring faceName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavro
