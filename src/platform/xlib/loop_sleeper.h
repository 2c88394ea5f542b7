#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "platform/ports/event_pump.h"
#include "platform/ports/sleeper.h"
#include "platform/xlib/x_event_loop.h"

namespace tavro {

// The frame delay slept inside the show's event loop: input and timer ticks are handled when
// they fall due, and a stop (input, a signal, the host's window gone) ends even the slowest
// speed's second-long wait at once.
class LoopSleeper final : public Sleeper {
public:
    LoopSleeper(XEventLoop& loop, std::function<bool()> stopRequested)
        : loop_(loop), stopRequested_(std::move(stopRequested)) {}
    void sleepMs(int milliseconds) override {
        if (stopRequested_()) return;
        loop_.runUntil(XEventLoop::Clock::now() + std::chrono::milliseconds(milliseconds), stopRequested_);
    }

private:
    XEventLoop& loop_;
    std::function<bool()> stopRequested_;
};

// One pass of the show's event loop: input, timer ticks and the text control's repaint.
class LoopPump final : public EventPump {
public:
    explicit LoopPump(XEventLoop& loop) : loop_(loop) {}
    void processEvents() override { loop_.processPending(); }

private:
    XEventLoop& loop_;
};

}  // namespace tavro
