#include "startup/saver_run_loop.h"

#include <algorithm>

namespace tavro {

void RunShowLoop(SaverDisplay& display, const DisplayState& state, Sleeper& sleeper,
                 EventPump& pump, bool& stopRequested) {
    do {
        display.animateFrame();
        // Read anew each pass: the slow-down tick changes it between frames.
        sleeper.sleepMs(std::max<int>(0, state.frameDelayMs));
        pump.processEvents();
        if (state.setupFailed) stopRequested = true;
    } while (!stopRequested);
}

}  // namespace tavro
