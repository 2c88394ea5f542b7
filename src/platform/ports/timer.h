#pragma once

namespace tavro {

// A window timer: a period in milliseconds and an enabled state. Its tick is wired by the window.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setIntervalMs(int milliseconds) = 0;
    virtual int intervalMs() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
};

}  // namespace tavro
