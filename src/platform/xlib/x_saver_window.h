#pragma once

#include <memory>

#include "platform/ports/saver_services.h"
#include "platform/xlib/loop_timer.h"
#include "platform/xlib/signal_pipe.h"
#include "platform/xlib/x_pointer_display.h"
#include "platform/xlib/x_screen_grab.h"
#include "platform/xlib/x_show.h"
#include "startup/saver_window.h"

union _XEvent;

namespace tavro {

// frmSaver on X: the borderless, stay-on-top, black window that covers the whole X screen,
// every monitor of it, in the server's own pixels. The show's text lives in its stage, a child
// window over the primary monitor, placed and sized on it as on the whole screen. It hands its
// input, timer ticks and close requests to the saver window's rules.
class XSaverWindow final : public SaverWindowFrame {
public:
    XSaverWindow(XEventLoop& loop, const SaverServices& services, double twipsPerPixel);
    ~XSaverWindow() override;
    XSaverWindow(const XSaverWindow&) = delete;
    XSaverWindow& operator=(const XSaverWindow&) = delete;

    // The load step: runs the whole show and returns when it is over. Afterwards the window is
    // mapped and the exit timer closes it.
    void load();
    // Closed: the program may end.
    bool closed() const { return unloaded_; }

    void makeTopmost() override;
    void setBackgroundColour(std::int32_t colour) override;
    void coverScreen() override;
    void show() override;
    void requestClose() override;

private:
    void onEvent(_XEvent& event);
    void waitUntilMapped();

    XEventLoop& loop_;
    RegistryLayer& registry_;
    double twipsPerPixel_;
    unsigned long window_ = 0;
    unsigned long stage_ = 0;
    unsigned long deleteWindow_ = 0;
    int handlerId_ = 0;
    int randrEvent_ = -1;
    bool mapped_ = false;
    std::unique_ptr<XShow> show_;
    XPointerDisplay pointer_;
    LoopTimer tmrExitNotify_;
    std::unique_ptr<SaverWindow> rules_;
    std::unique_ptr<LoopSleeper> sleeper_;
    std::unique_ptr<SignalPipe> signals_;
    XScreenGrab grab_;
    bool unloaded_ = false;
};

}  // namespace tavro
