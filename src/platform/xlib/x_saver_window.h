#pragma once

#include <memory>

#include "platform/ports/saver_services.h"
#include "platform/xlib/loop_sleeper.h"
#include "platform/xlib/loop_timer.h"
#include "platform/xlib/signal_pipe.h"
#include "platform/xlib/x_pointer_display.h"
#include "platform/xlib/x_screen_grab.h"
#include "startup/saver_window.h"

union _XEvent;

namespace tavro {

// frmSaver on X: the borderless, stay-on-top, black window that covers the whole X screen,
// every monitor of it, in the server's own pixels. The show's text lives in its stage, a child
// window over the primary monitor, placed and sized on it as on the whole screen. It hands its
// input, exit-timer ticks and close requests to the saver window's rules, and keeps the pump and
// the sleeper of the show loop on its event loop; the run itself is the saver's run sequence
// (startup/saver_run.h), which the composition root calls.
class XSaverWindow final : public SaverWindowFrame {
public:
    XSaverWindow(XEventLoop& loop, const SaverServices& services, double twipsPerPixel);
    ~XSaverWindow() override;
    XSaverWindow(const XSaverWindow&) = delete;
    XSaverWindow& operator=(const XSaverWindow&) = delete;

    // Closed: the program may end.
    bool closed() const { return unloaded_; }
    // The child window over the primary monitor, where the show's text control goes.
    unsigned long stage() const { return stage_; }

    void makeTopmost() override;
    void setBackgroundColour(std::int32_t colour) override;
    void coverScreen() override;
    void show() override;
    void requestClose() override;
    void waitUntilClosed() override;

    SaverWindow& rules() { return *rules_; }
    PointerDisplay& pointer() { return pointer_; }
    Timer& exitTimer() { return tmrExitNotify_; }
    EventPump& pump() { return pump_; }
    Sleeper& sleeper() { return *sleeper_; }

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
    XPointerDisplay pointer_;
    LoopPump pump_;
    LoopTimer tmrExitNotify_;
    std::unique_ptr<SaverWindow> rules_;
    std::unique_ptr<LoopSleeper> sleeper_;
    std::unique_ptr<SignalPipe> signals_;
    XScreenGrab grab_;
    bool unloaded_ = false;
};

}  // namespace tavro
