#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

#include "platform/ports/timer.h"

namespace tavro {

// A window timer on a QTimer. Like a form's timer, an interval of 0 never ticks, enabling an
// enabled timer does not restart its count, and ticks arrive only while events are processed.
class QtTimer final : public Timer {
public:
    explicit QtTimer(int designIntervalMs, std::function<void()> tick = {})
        : tick_(std::move(tick)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(designIntervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (tick_) tick_();
        });
    }

    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void onTick(std::function<void()> tick) { tick_ = std::move(tick); }

    void setIntervalMs(int milliseconds) override {
        timer_.setInterval(milliseconds);
        applyState();
    }
    int intervalMs() const override { return timer_.interval(); }

    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        applyState();
    }
    bool enabled() const override { return enabled_; }

private:
    void applyState() {
        const bool shouldRun = enabled_ && timer_.interval() > 0;
        if (shouldRun && !timer_.isActive()) timer_.start();
        if (!shouldRun && timer_.isActive()) timer_.stop();
    }

    QTimer timer_;
    std::function<void()> tick_;
    bool enabled_ = false;
};

}  // namespace tavro
