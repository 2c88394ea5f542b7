#include "platform/win32/thread_timer.h"

#include <mmsystem.h>

#include <map>

namespace tavro {

namespace {
// The armed timers by the id SetTimer gave them; one user-interface thread uses them.
std::map<UINT_PTR, ThreadTimer*>& ArmedTimers() {
    static std::map<UINT_PTR, ThreadTimer*> timers;
    return timers;
}

// Milliseconds from `fromMs` to `toMs` on the wrapping 32-bit clock; negative once past.
std::int32_t MsUntil(std::uint32_t fromMs, std::uint32_t toMs) {
    return static_cast<std::int32_t>(toMs - fromMs);
}
}  // namespace

ThreadTimer::~ThreadTimer() { disarm(); }

void ThreadTimer::setIntervalMs(int milliseconds) {
    intervalMs_ = milliseconds;
    disarm();
    start(timeGetTime());
}

void ThreadTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    disarm();
    start(timeGetTime());
}

// The next tick comes a whole period after `fromMs`.
void ThreadTimer::start(std::uint32_t fromMs) {
    if (!shouldRun()) return;
    dueMs_ = fromMs + static_cast<std::uint32_t>(intervalMs_);
    armForDue();
}

// One WM_TIMER at the due moment: the system's timer is killed at its first tick and set again
// only once that tick has been handled. Periods under USER_TIMER_MINIMUM (10 ms) become that.
void ThreadTimer::armForDue() {
    const std::int32_t left = MsUntil(timeGetTime(), dueMs_);
    const UINT elapse = left > 0 ? static_cast<UINT>(left) : USER_TIMER_MINIMUM;
    id_ = SetTimer(nullptr, 0, elapse, &ThreadTimer::Dispatch);
    if (id_ != 0) ArmedTimers()[id_] = this;
}

void ThreadTimer::disarm() {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    ArmedTimers().erase(id_);
    id_ = 0;
}

void ThreadTimer::onTimeout() {
    disarm();
    if (!shouldRun()) return;
    // The system's timers may come a little early (and a WM_TIMER already queued when its timer
    // was killed may still arrive): a tick is never let through before it is due.
    if (MsUntil(timeGetTime(), dueMs_) > 0) {
        armForDue();
        return;
    }
    if (tick_) tick_();
    // The tick may have changed the period or switched the timer off, and then it has already
    // been set going again, or not at all.
    if (id_ == 0) start(timeGetTime());
}

void CALLBACK ThreadTimer::Dispatch(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = ArmedTimers().find(id);
    if (found != ArmedTimers().end()) found->second->onTimeout();
}

}  // namespace tavro
