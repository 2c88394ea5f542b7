#pragma once

#include <windows.h>

#include <mmsystem.h>

#include "platform/ports/millisecond_clock.h"

namespace tavro {

// timeGetTime: milliseconds since the system started, wrapping after 49.7 days.
class MultimediaClock : public MillisecondClock {
public:
    std::uint32_t nowMs() override { return timeGetTime(); }
};

}  // namespace tavro
