#pragma once

#include <windows.h>

#include "platform/ports/show_controls.h"
#include "platform/win32/thread_timer.h"
#include "platform/win32/wgl_text_control.h"

namespace tavro {

// The show's 3D text control as a WGL child of a window, and its three display timers on the
// thread's message queue.
class Win32ShowControls {
public:
    explicit Win32ShowControls(HWND window);
    Win32ShowControls(const Win32ShowControls&) = delete;
    Win32ShowControls& operator=(const Win32ShowControls&) = delete;

    ShowControls ports() { return {text_, tmrText_, tmrColor_, trmReduce_}; }
    WglTextControl& text() { return text_; }

private:
    WglTextControl text_;
    // The show gives the timers their design periods.
    ThreadTimer tmrText_{0};
    ThreadTimer tmrColor_{0};
    ThreadTimer trmReduce_{0};
};

}  // namespace tavro
