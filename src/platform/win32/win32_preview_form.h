#pragma once

#include <windows.h>

#include <memory>

#include "display/display_state.h"
#include "platform/ports/preview_picture.h"
#include "platform/ports/window_probe.h"
#include "platform/win32/preview_frame_request.h"
#include "platform/win32/thread_timer.h"
#include "platform/win32/wgl_text_control.h"
#include "platform/win32/win32_event_pump.h"
#include "startup/preview_state.h"
#include "startup/preview_window.h"

namespace tavro {

// frmPreview on Win32: a hidden form whose black picture window the preview moves into the
// host's window (the Display control panel's monitor picture), with the 3D text control inside
// the picture and the 100 ms timer. The host's window is asked with IsWindow and GetClientRect.
class Win32PreviewForm final : public PreviewPicture, public WindowProbe {
public:
    explicit Win32PreviewForm(PreviewState& state);
    ~Win32PreviewForm() override;
    Win32PreviewForm(const Win32PreviewForm&) = delete;
    Win32PreviewForm& operator=(const Win32PreviewForm&) = delete;

    // The load step, then the message loop until the form unloads.
    void run();

    std::int16_t twipsPerPixelX() override;
    std::int16_t twipsPerPixelY() override;
    void place(std::int32_t left, std::int32_t top, std::int32_t width,
               std::int32_t height) override;
    void embedInto(std::int32_t hostWindow) override;
    void returnToForm() override;
    void interceptCloseRequests(bool intercept) override;

    bool isWindow(std::int32_t window) override;
    bool getClientRect(std::int32_t window, PixelRect& rect) override;

private:
    static LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void unload();
    void sendFrame(HWND host);

    PreviewState& state_;
    DisplayState display_;
    HWND form_ = nullptr;
    HWND picture_ = nullptr;
    std::unique_ptr<WglTextControl> text_;
    ThreadTimer tmrPreview_{kPreviewTickMs};
    Win32EventPump pump_;
    std::unique_ptr<PreviewWindow> rules_;
    bool intercept_ = false;
    bool unloaded_ = false;
};

}  // namespace tavro
