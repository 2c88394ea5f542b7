#pragma once

#include <memory>

#include "display/display_state.h"
#include "platform/ports/preview_picture.h"
#include "platform/xlib/glx_text_control.h"
#include "platform/xlib/loop_timer.h"
#include "platform/xlib/x_window_probe.h"
#include "startup/preview_state.h"
#include "startup/preview_window.h"

union _XEvent;

namespace tavro {

// The hidden preview form frmPreview on X: the never-mapped form window, its black picture
// picPreview that moves into the host's window, the 3D text preGLText inside the picture and
// the 100 ms timer tmrPreview, all on the show's event loop. The rules are PreviewWindow's;
// this class only binds them to X. The host's close request to the picture (WM_DELETE_WINDOW)
// is caught here while the rules intercept it; otherwise it closes the picture.
class XPreviewForm final : public PreviewPicture {
public:
    XPreviewForm(XEventLoop& loop, PreviewState& state, DisplayState& display, double twipsPerPixel);
    ~XPreviewForm() override;
    XPreviewForm(const XPreviewForm&) = delete;
    XPreviewForm& operator=(const XPreviewForm&) = delete;

    // Runs the load step and starts the timer; the form then lives until a tick unloads it.
    void load();
    bool unloaded() const { return unloaded_; }
    // Whether the X server destroyed the picture's window together with the host's.
    bool pictureWindowLost();

    std::int16_t twipsPerPixelX() override { return twipsPerPixel_; }
    std::int16_t twipsPerPixelY() override { return twipsPerPixel_; }
    void place(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    void embedInto(std::int32_t hostWindow) override;
    void returnToForm() override;
    void interceptCloseRequests(bool intercept) override { intercepting_ = intercept; }

private:
    void onEvent(_XEvent& event);
    void unload();

    XEventLoop& loop_;
    const std::int16_t twipsPerPixel_;
    unsigned long form_ = 0;
    unsigned long picture_ = 0;
    unsigned long protocols_ = 0;
    unsigned long deleteWindow_ = 0;
    int handlerId_ = 0;
    int x_ = 0;
    int y_ = 0;
    bool intercepting_ = false;
    bool pictureGone_ = false;
    std::unique_ptr<GlxTextControl> text_;
    XWindowProbe windows_;
    std::unique_ptr<PreviewWindow> window_;
    LoopTimer timer_;
    bool unloaded_ = false;
};

}  // namespace tavro
