#pragma once

#include <cstdint>

namespace tavro {

// A monotonic millisecond tick count that wraps at 2^32, like the multimedia timer.
class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    virtual std::uint32_t nowMs() = 0;
};

}  // namespace tavro
