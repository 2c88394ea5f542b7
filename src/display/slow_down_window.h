#pragma once

#include <cstdint>

#include "platform/ports/time_of_day_source.h"

namespace tavro {

inline constexpr std::int16_t kSlowDownDelayMs = 1000;

// Whether the time of day lies inside slow-down window 1 to 7. Both ends are excluded, to the
// second: at 06:00:00 neither "12AM - 6AM" nor "6AM - 12PM" applies. Window 0 ("Never") and
// any unknown window contain no time.
bool InsideSlowDownWindow(std::int16_t reduceWindow, LocalTime time);

}  // namespace tavro
