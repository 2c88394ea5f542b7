/*
 * Reads the steady clock in whole microseconds, dropping any fraction; only differences between
 * readings carry meaning.
 */
#include "platform/portable/steady_frame_clock.h"

#include <chrono>

namespace tavro {

std::int64_t SteadyFrameClock::nowUs() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
}

}  // namespace tavro
