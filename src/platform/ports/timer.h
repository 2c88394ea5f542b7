#pragma once

#include <functional>

namespace tavro {

// A window timer: a period in milliseconds, an enabled state and the work of its tick, which
// runs only while the window's events are handled.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setIntervalMs(int milliseconds) = 0;
    virtual int intervalMs() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void onTick(std::function<void()> tick) = 0;
};

}  // namespace tavro
