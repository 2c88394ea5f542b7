#pragma once

#include <cstdint>

namespace tavro {

// A monotonic clock fine enough to pace frames: microseconds from an arbitrary start.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual std::int64_t nowUs() = 0;
};

}  // namespace tavro
