#pragma once

#include <functional>
#include <utility>

#include "platform/ports/timer.h"
#include "platform/xlib/x_event_loop.h"

namespace tavro {

// A window timer of the show's event loop. Like a form's timer, an interval of 0 never ticks,
// enabling an enabled timer does not restart its count, and ticks arrive only while the loop
// runs (the frame delay's sleep or a pass of the pump), never in the middle of a frame.
//
// Each tick is counted from the moment the previous one was handled, never from a fixed grid:
// the message and colour ticks measure their interval from the moment a tick made a change, and
// on a grid the n-th tick after it, handled a little earlier in its period than that one, found
// the interval a few milliseconds short and the change waited a whole period more.
class LoopTimer : public Timer {
public:
    LoopTimer(XEventLoop& loop, int designIntervalMs, std::function<void()> tick = {})
        : loop_(loop), tick_(std::move(tick)), intervalMs_(designIntervalMs) {}
    ~LoopTimer() override { loop_.disarm(*this); }
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    void onTick(std::function<void()> tick) override { tick_ = std::move(tick); }

    void setIntervalMs(int milliseconds) override;
    int intervalMs() const override { return intervalMs_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }

    // For the loop.
    XEventLoop::Clock::time_point due() const { return due_; }
    void fire();

private:
    bool shouldRun() const { return enabled_ && intervalMs_ > 0; }
    void start(XEventLoop::Clock::time_point from);

    XEventLoop& loop_;
    std::function<void()> tick_;
    XEventLoop::Clock::time_point due_{};
    int intervalMs_;
    bool enabled_ = false;
    bool armed_ = false;
    friend class XEventLoop;
};

}  // namespace tavro
