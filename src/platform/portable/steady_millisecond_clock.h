#pragma once

#include "platform/ports/millisecond_clock.h"

namespace tavro {

// Milliseconds of the monotonic clock, kept in 32 bits so that the count wraps about every
// 49.7 days, as the timing rules built on it expect.
class SteadyMillisecondClock : public MillisecondClock {
public:
    std::uint32_t nowMs() override;
};

}  // namespace tavro
