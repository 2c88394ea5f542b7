#pragma once

#include "platform/xlib/loop_timer.h"

namespace tavro {

// What the full-screen saver holds while it runs, as screen savers on X do: the keyboard and
// the pointer, so that a key, a movement or a click over any other program's window (a
// notification, a dialog mapped on top) still reaches the saver and ends the show; and the top
// of the stacking order, taken back whenever another window comes up over it. A grab another
// client holds is asked for again until it is free. Under a compositing manager the server
// reports no window as covered, so the stacking order is also looked at every second. The
// window's owner hands it the window's VisibilityNotify events.
class XScreenGrab {
public:
    explicit XScreenGrab(XEventLoop& loop);
    ~XScreenGrab();
    XScreenGrab(const XScreenGrab&) = delete;
    XScreenGrab& operator=(const XScreenGrab&) = delete;

    // Starts holding for this (mapped) window; release() lets go.
    void hold(unsigned long window);
    void release();
    void windowObscured() { raise(); }
    bool pointerGrabbed() const { return pointerGrabbed_; }
    bool keyboardGrabbed() const { return keyboardGrabbed_; }

private:
    void tryGrab();
    void raise();
    void raiseIfCovered();

    XEventLoop& loop_;
    unsigned long window_ = 0;
    LoopTimer retry_;
    LoopTimer watch_;
    bool pointerGrabbed_ = false;
    bool keyboardGrabbed_ = false;
};

}  // namespace tavro
