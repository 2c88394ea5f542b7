#pragma once

#include "platform/ports/frame_clock.h"

namespace tavro {

// Microseconds of the monotonic clock.
class SteadyFrameClock final : public FrameClock {
public:
    std::int64_t nowUs() override;
};

}  // namespace tavro
