#pragma once

#include "display/display_state.h"
#include "platform/ports/event_pump.h"
#include "platform/ports/frame_clock.h"
#include "platform/ports/pointer_display.h"
#include "platform/ports/resolution_changer.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/saver_window_frame.h"
#include "platform/ports/screen_refresh.h"
#include "platform/ports/sleeper.h"
#include "platform/ports/timer.h"
#include "settings/saver_settings.h"
#include "startup/saver_window.h"

namespace tavro {

// Everything the saver's run drives, lent by the platform's composition root: the window's
// frame, rules, pointer and exit timer, the show with its records, and what paces the loop.
struct SaverRunParts {
    SaverWindowFrame& window;
    SaverWindow& rules;
    PointerDisplay& pointer;
    Timer& exitTimer;  // tmrExitNotify
    SaverDisplay& display;
    const DisplayState& state;
    const SaverSettings& settings;
    ResolutionChanger& resolution;
    Sleeper& sleeper;
    EventPump& pump;
    // The clock and the screen's refresh rate that pace the frames.
    FrameClock& frameClock;
    ScreenRefresh& refresh;
};

// The load step of frmSaver: cover the screen, set up the display, show the window, run the
// paced show loop until input or a failure stops it, put the resolution and the pointer back,
// and enable the exit timer. Returns when the show is over.
void Form_Load(const SaverRunParts& run);

// The whole saver run, top-down, the same on every platform: the load step, then the window's
// events until the exit timer's close has been let through.
void RunSaver(const SaverRunParts& run);

}  // namespace tavro
