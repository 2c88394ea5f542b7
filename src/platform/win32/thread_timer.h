#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/ports/timer.h"

namespace tavro {

// A timer of the thread's message queue (SetTimer without a window): its tick runs when the
// message pump dispatches the WM_TIMER, so never in the middle of a frame. Like a form's timer,
// an interval of 0 never ticks and enabling an enabled timer does not restart its count.
//
// Each tick is counted from the moment the previous one was handled, never from the system's
// fixed grid: the message and colour ticks measure their interval from the moment a tick made a
// change, and on a grid the n-th tick after it, handled a little earlier in its period than that
// one, found the interval a few milliseconds short and the change waited a whole period more.
// The due moment is kept on timeGetTime, the clock those ticks measure with.
class ThreadTimer : public Timer {
public:
    explicit ThreadTimer(int intervalMs) : intervalMs_(intervalMs) {}
    ~ThreadTimer() override;
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    void onTick(std::function<void()> tick) override { tick_ = std::move(tick); }

    void setIntervalMs(int milliseconds) override;
    int intervalMs() const override { return intervalMs_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return enabled_; }

private:
    static void CALLBACK Dispatch(HWND, UINT, UINT_PTR id, DWORD);
    bool shouldRun() const { return enabled_ && intervalMs_ > 0; }
    void start(std::uint32_t fromMs);
    void armForDue();
    void disarm();
    void onTimeout();

    int intervalMs_;
    bool enabled_ = false;
    std::uint32_t dueMs_ = 0;
    UINT_PTR id_ = 0;
    std::function<void()> tick_;
};

}  // namespace tavro
