#pragma once

#include <windows.h>

#include <functional>

#include "platform/ports/timer.h"

namespace tavro {

// A timer of the thread's message queue (SetTimer without a window): its tick runs when the
// message pump dispatches the WM_TIMER, so never in the middle of a frame.
class ThreadTimer : public Timer {
public:
    explicit ThreadTimer(int intervalMs) : intervalMs_(intervalMs) {}
    ~ThreadTimer() override;
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    void onTick(std::function<void()> tick) { tick_ = std::move(tick); }

    void setIntervalMs(int milliseconds) override;
    int intervalMs() const override { return intervalMs_; }
    void setEnabled(bool enabled) override;
    bool enabled() const override { return id_ != 0; }

private:
    static void CALLBACK Dispatch(HWND, UINT, UINT_PTR id, DWORD);
    void start();
    void stop();

    int intervalMs_;
    UINT_PTR id_ = 0;
    std::function<void()> tick_;
};

}  // namespace tavro
