#pragma once

#include <functional>

#include "platform/ports/sleeper.h"
#include "platform/win32/win32_event_pump.h"

namespace tavro {

// A frame delay slept in the thread's message queue: timer ticks and input are handled during
// the wait, and once the show is to stop the wait ends at once, even the slowest speed's second.
class Win32Sleeper final : public Sleeper {
public:
    explicit Win32Sleeper(Win32EventPump& pump) : pump_(pump) {}

    // The wait is skipped, or cut short, once stopped() is true.
    void stopWhen(std::function<bool()> stopped) { stopped_ = std::move(stopped); }

    void sleepMs(int milliseconds) override;

private:
    Win32EventPump& pump_;
    std::function<bool()> stopped_;
};

}  // namespace tavro
