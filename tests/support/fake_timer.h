#pragma once

#include <functional>
#include <utility>

#include "platform/ports/timer.h"

namespace tavro::testing {

// A window timer that only holds its period, enabled state and tick; tests fire the tick
// themselves.
class FakeTimer : public Timer {
public:
    explicit FakeTimer(int intervalMs = 2000, bool enabled = false) : interval_(intervalMs), enabled_(enabled) {}

    void setIntervalMs(int milliseconds) override { interval_ = milliseconds; }
    int intervalMs() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }
    void onTick(std::function<void()> tick) override { tick_ = std::move(tick); }

    // The tick as the message pump would run it; nothing when none is wired.
    void fire() {
        if (tick_) tick_();
    }
    bool hasTick() const { return static_cast<bool>(tick_); }

private:
    int interval_;
    bool enabled_;
    std::function<void()> tick_;
};

}  // namespace tavro::testing
