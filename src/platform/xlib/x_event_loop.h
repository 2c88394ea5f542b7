#pragma once

#include <chrono>
#include <functional>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace tavro {

class LoopTimer;

// The show's one event loop, on the X connection's descriptor: it waits in ppoll(2) for the
// server's events, the descriptors it watches (the signal pipe) and the next timer due, so that
// timers tick and input arrives while the frame delay is slept. Single-threaded; every handler
// runs on the loop's thread between frames.
class XEventLoop {
public:
    using Clock = std::chrono::steady_clock;
    using EventHandler = std::function<void(_XEvent&)>;

    // Without a display the loop serves only timers, descriptors and posted tasks.
    explicit XEventLoop(_XDisplay* display = nullptr) : display_(display) {}
    XEventLoop(const XEventLoop&) = delete;
    XEventLoop& operator=(const XEventLoop&) = delete;

    _XDisplay* display() const { return display_; }

    // Every X event is handed to each handler in the order they were added.
    int addEventHandler(EventHandler handler);
    void removeEventHandler(int id);
    // `onReadable` runs when `fd` can be read; it must read what is waiting.
    void watch(int fd, std::function<void()> onReadable);
    // Runs `task` once, at the next pass.
    void post(std::function<void()> task);

    // One pass: waiting X events, due timers and posted tasks; never waits.
    void processPending();
    // Passes until `deadline`, waiting between them; returns early once `stop()` is true.
    void runUntil(Clock::time_point deadline, const std::function<bool()>& stop = {});

    // For LoopTimer: a timer is armed while it waits for its due moment.
    void arm(LoopTimer& timer);
    void disarm(LoopTimer& timer);

private:
    void dispatchXEvents();
    void runDueTimers();
    void runPosted();
    void wait(Clock::time_point until);

    struct Watch {
        int fd;
        std::function<void()> onReadable;
    };
    struct Handler {
        int id;
        EventHandler handle;
    };

    _XDisplay* display_;
    std::vector<Handler> handlers_;
    int nextHandlerId_ = 1;
    std::vector<Watch> watches_;
    std::vector<std::function<void()>> posted_;
    std::vector<LoopTimer*> armed_;
};

}  // namespace tavro
