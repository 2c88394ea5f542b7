#pragma once

#include "platform/ports/timer.h"

namespace tavro::testing {

// A window timer that only holds its period and enabled state; tests call the tick themselves.
class FakeTimer : public Timer {
public:
    explicit FakeTimer(int intervalMs = 2000, bool enabled = false) : interval_(intervalMs), enabled_(enabled) {}

    void setIntervalMs(int milliseconds) override { interval_ = milliseconds; }
    int intervalMs() const override { return interval_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }

private:
    int interval_;
    bool enabled_;
};

}  // namespace tavro::testing
