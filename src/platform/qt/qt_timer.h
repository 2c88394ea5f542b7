#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include "platform/ports/timer.h"

namespace tavro {

// A window timer on a QTimer. Like a form's timer, an interval of 0 never ticks, enabling an
// enabled timer does not restart its count, and ticks arrive only while events are processed.
//
// Each tick is counted from the moment the previous one was handled, never from a fixed grid:
// the message and colour ticks measure their interval from the moment a tick made a change, and
// on a grid the n-th tick after it, handled a little earlier in its period than that one, found
// the interval a few milliseconds short and the change waited a whole period more.
class QtTimer final : public Timer {
public:
    explicit QtTimer(int designIntervalMs, std::function<void()> tick = {})
        : tick_(std::move(tick)), intervalMs_(designIntervalMs) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { onTimeout(); });
    }

    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void onTick(std::function<void()> tick) override { tick_ = std::move(tick); }

    void setIntervalMs(int milliseconds) override {
        intervalMs_ = milliseconds;
        timer_.stop();
        start(Clock::now());
    }
    int intervalMs() const override { return intervalMs_; }

    void setEnabled(bool enabled) override {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        timer_.stop();
        start(Clock::now());
    }
    bool enabled() const override { return enabled_; }

private:
    using Clock = std::chrono::steady_clock;

    bool shouldRun() const { return enabled_ && intervalMs_ > 0; }

    // The next tick comes a whole period after `from`.
    void start(Clock::time_point from) {
        if (!shouldRun()) return;
        due_ = from + std::chrono::milliseconds(intervalMs_);
        armForDue();
    }

    void armForDue() {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now());
        timer_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    }

    void onTimeout() {
        if (!shouldRun()) return;
        // Qt rounds its timers to whole milliseconds; a tick is never let through early.
        if (Clock::now() < due_) {
            armForDue();
            return;
        }
        if (tick_) tick_();
        // The tick may have changed the period or switched the timer off, and then it has
        // already been set going again, or not at all.
        if (!timer_.isActive()) start(Clock::now());
    }

    QTimer timer_;
    std::function<void()> tick_;
    Clock::time_point due_{};
    int intervalMs_ = 0;
    bool enabled_ = false;
};

}  // namespace tavro
