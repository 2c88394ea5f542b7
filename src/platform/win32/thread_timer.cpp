#include "platform/win32/thread_timer.h"

#include <map>

namespace tavro {

namespace {
// The running timers by the id SetTimer gave them; one user-interface thread uses them.
std::map<UINT_PTR, ThreadTimer*>& RunningTimers() {
    static std::map<UINT_PTR, ThreadTimer*> timers;
    return timers;
}
}  // namespace

ThreadTimer::~ThreadTimer() { stop(); }

void ThreadTimer::setIntervalMs(int milliseconds) {
    intervalMs_ = milliseconds;
    if (enabled()) {
        stop();
        start();
    }
}

void ThreadTimer::setEnabled(bool enabled) {
    if (enabled && !this->enabled()) start();
    if (!enabled) stop();
}

void ThreadTimer::start() {
    // USER_TIMER_MINIMUM (10 ms) is the shortest period Windows runs.
    const UINT period = intervalMs_ > 0 ? static_cast<UINT>(intervalMs_) : USER_TIMER_MINIMUM;
    id_ = SetTimer(nullptr, 0, period, &ThreadTimer::Dispatch);
    if (id_ != 0) RunningTimers()[id_] = this;
}

void ThreadTimer::stop() {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    RunningTimers().erase(id_);
    id_ = 0;
}

void CALLBACK ThreadTimer::Dispatch(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = RunningTimers().find(id);
    if (found != RunningTimers().end() && found->second->tick_) found->second->tick_();
}

}  // namespace tavro
