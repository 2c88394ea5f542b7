#include "platform/portable/steady_millisecond_clock.h"

#include <chrono>

namespace tavro {

std::uint32_t SteadyMillisecondClock::nowMs() {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Unsigned conversion keeps the low 32 bits: the wrap of the tick count.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace tavro
