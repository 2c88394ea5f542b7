#include "platform/xlib/loop_timer.h"

#include <chrono>

namespace tavro {

void LoopTimer::setIntervalMs(int milliseconds) {
    intervalMs_ = milliseconds;
    loop_.disarm(*this);
    start(XEventLoop::Clock::now());
}

void LoopTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    loop_.disarm(*this);
    start(XEventLoop::Clock::now());
}

// The next tick comes a whole period after `from`.
void LoopTimer::start(XEventLoop::Clock::time_point from) {
    if (!shouldRun()) return;
    due_ = from + std::chrono::milliseconds(intervalMs_);
    loop_.arm(*this);
}

void LoopTimer::fire() {
    loop_.disarm(*this);
    if (!shouldRun()) return;
    if (tick_) tick_();
    // The tick may have changed the period or switched the timer off, and then it has already
    // been set going again, or not at all.
    if (!armed_) start(XEventLoop::Clock::now());
}

}  // namespace tavro
