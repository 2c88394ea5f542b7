/*
 * Decides from the time of day whether the show runs at the slow pace, and sets the frame pause on
 * each slow-down tick.
 */
#include "display/slow_down_window.h"

#include "display/display_engine.h"

namespace tavro {

namespace {
constexpr int At(int hour) { return hour * 3600; }
}  // namespace

bool InsideSlowDownWindow(std::int16_t reduceWindow, LocalTime time) {
    const int s = time.hour * 3600 + time.minute * 60 + time.second;
    switch (reduceWindow) {
    case 1: return s > At(0) && s < At(6);
    case 2: return s > At(6) && s < At(12);
    case 3: return s > At(12) && s < At(18);
    case 4: return s > At(18);
    // This window spans midnight, so either side is enough: 23:30 passes the first test, 02:00 the
    // second.
    case 5: return s > At(23) || s < At(7);
    case 6: return s > At(7) && s < At(15);
    case 7: return s > At(15) && s < At(23);
    default: return false;
    }
}

void DisplayEngine::SlowDownTimerTick() {
    if (settings_.reduceWindow < 1 || settings_.reduceWindow > 7) return;
    const bool inside = InsideSlowDownWindow(settings_.reduceWindow, timeOfDay_.now());
    // Leaving the window restores the base pause at the next tick.
    state_.frameDelayMs = inside ? kSlowDownDelayMs : state_.baseDelayMs;
}

}  // namespace tavro
