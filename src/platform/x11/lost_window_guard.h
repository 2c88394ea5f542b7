#pragma once

#include <xcb/xcb.h>

namespace tavro {

// Ends the process at once when the X server has destroyed the window we draw into together
// with a host's window.
//
// Mesa's software renderer asks the server for the size of the window it draws into, and when
// the window is gone it goes on with a size it never received and crashes. The error the server
// sends back reaches the Xlib error handler before that, inside the same call, so the handler
// set up here asks, on a connection of its own, whether our window still exists; if not, the
// show is over anyway (its window went away), and the process ends there with exit code 0.
// Every other error goes on to the handler that was in place before (Qt's, which ignores it).
// One guard at a time.
class LostWindowGuard {
public:
    explicit LostWindowGuard(xcb_window_t window);
    ~LostWindowGuard();
    LostWindowGuard(const LostWindowGuard&) = delete;
    LostWindowGuard& operator=(const LostWindowGuard&) = delete;

    // Whether the window is gone, asked afresh.
    bool windowLost() const;
    // Ends the process now, without tearing down GL state whose window is gone.
    [[noreturn]] static void EndNow();
};

}  // namespace tavro
