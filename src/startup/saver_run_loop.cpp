#include "startup/saver_run_loop.h"

namespace tavro {

void RunShowLoop(SaverDisplay& display, const DisplayState& state, Sleeper& sleeper,
                 EventPump& pump, FramePacer& pacer, bool& stopRequested) {
    do {
        display.animateFrame();
        // Read anew each pass: the slow-down tick changes it between frames.
        sleeper.sleepMs(pacer.sleepBeforeShowingMs(state.frameDelayMs));
        pacer.showing();
        pump.processEvents();
        if (state.setupFailed) stopRequested = true;
    } while (!stopRequested);
}

}  // namespace tavro
