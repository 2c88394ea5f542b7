#pragma once

#include <cstdint>

#include "platform/ports/millisecond_clock.h"

namespace tavro::testing {

// A millisecond tick count that moves only when the test moves it; it wraps at 2^32.
class FakeClock : public MillisecondClock {
public:
    explicit FakeClock(std::uint32_t startMs = 0) : now_(startMs) {}

    std::uint32_t nowMs() override { return now_; }
    void set(std::uint32_t ms) { now_ = ms; }
    void advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_;
};

}  // namespace tavro::testing
