#pragma once

#include <cstdint>
#include <optional>

#include "platform/ports/frame_clock.h"
#include "platform/ports/screen_refresh.h"

namespace tavro {

// Keeps the show loop to the pace of its frame delay and of the screen. The motion is a fixed
// step per frame, so a loop that drew as fast as the renderer can (a software renderer, where
// nothing waits for the display) would turn the text several times faster than on a machine
// whose buffer swap waits for the refresh, and spend a core on frames that no one sees.
//
// Each pass gets a slot, one step after the previous pass's slot: the frame delay, or one
// refresh period where that is longer. The pass's event pump, where its frame goes to the
// screen, does not begin before the slot. Slots keep to a grid, so speed 8 gives 40 frames a
// second and speed 9 the refresh rate, not a little below for the time of each frame and the
// rounding of each sleep to whole milliseconds. A pass that comes late starts a new grid from
// itself, so a late frame is never followed by one that comes too soon.
class FramePacer {
public:
    // Rates outside this range are no refresh rate a screen has, and are taken as unknown.
    static constexpr double kLowestRateHz = 10;
    static constexpr double kHighestRateHz = 1000;
    static constexpr double kUnknownRateHz = 60;
    // How late a pass may start and still keep the grid: the rounding of a sleep to whole
    // milliseconds and a timer's usual lateness.
    static constexpr std::int64_t kGridSlackUs = 2000;

    FramePacer(FrameClock& clock, ScreenRefresh& refresh) : clock_(clock), refresh_(refresh) {}

    // The refresh period for a reported rate; that of 60 Hz when the rate is unknown or unusable.
    static std::int64_t RefreshPeriodUs(std::optional<double> rateHz);

    // The sleep before this pass shows its frame, up to the pass's slot; on the first pass, the
    // frame delay.
    int sleepBeforeShowingMs(int frameDelayMs);
    // Called when the pass shows its frame (as its event pump begins); takes the pass's slot.
    void showing();

private:
    FrameClock& clock_;
    ScreenRefresh& refresh_;
    std::int64_t stepUs_ = 0;
    std::optional<std::int64_t> slotUs_;
};

}  // namespace tavro
