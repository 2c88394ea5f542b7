#pragma once

#include "display/display_state.h"
#include "platform/ports/event_pump.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/sleeper.h"
#include "startup/frame_pacer.h"

namespace tavro {

// The program's one show loop, for the full-screen saver and for a show inside a host's window
// alike: a frame, a sleep of the current frame delay (longer where the pacer says so, so that
// no more frames come than the screen shows), one pass of the event pump, until stopRequested
// is set (by input or a stop, inside the sleep or the pump) or a frame fails.
// It runs at least once and allocates nothing.
void RunShowLoop(SaverDisplay& display, const DisplayState& state, Sleeper& sleeper,
                 EventPump& pump, FramePacer& pacer, bool& stopRequested);

}  // namespace tavro
