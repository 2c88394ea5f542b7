#pragma once

#include <windows.h>

#include <functional>

#include "platform/ports/event_pump.h"

namespace tavro {

// One pass of the thread's message queue: every waiting message is dispatched. A filter, when
// set, sees each message first and keeps those it takes (the saver's input, whichever of its
// windows it was sent to). A WM_QUIT met on the way is kept for the caller's message loop.
class Win32EventPump : public EventPump {
public:
    using Filter = std::function<bool(const MSG&)>;

    void setFilter(Filter filter) { filter_ = std::move(filter); }

    void processEvents() override;
    // The message loop after the show: until WM_QUIT; returns its exit code.
    int runUntilQuit();
    bool quitting() const { return quit_; }

private:
    void dispatch(const MSG& message);

    Filter filter_;
    bool quit_ = false;
    int quitCode_ = 0;
};

}  // namespace tavro
