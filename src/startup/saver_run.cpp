#include "startup/saver_run.h"

#include "startup/frame_pacer.h"
#include "startup/saver_run_loop.h"

namespace tavro {
namespace {

// Topmost, the password setting, black, the whole screen, no pointer.
void CoverScreen(const SaverRunParts& run) {
    run.window.makeTopmost();
    run.rules.ReadUsePassword();
    run.window.setBackgroundColour(0);
    run.window.coverScreen();
    run.pointer.showCursor(false);
}

void PaceAndLoop(const SaverRunParts& run) {
    FramePacer pacer(run.frameClock, run.refresh);
    RunShowLoop(run.display, run.state, run.sleeper, run.pump, pacer, run.rules.stopFlag());
}

// Also after a failed set-up: a screen left lowered to 640 x 480 would outlive the saver.
void RestoreScreen(const SaverRunParts& run) {
    const auto autoRes = run.settings.autoRes;
    if ((autoRes == 1 || autoRes == 2) && run.state.resolutionChanged) {
        run.resolution.changeResolution(run.state.savedWidth, run.state.savedHeight);
    }
    run.pointer.showCursor(true);
}

}  // namespace

void Form_Load(const SaverRunParts& run) {
    CoverScreen(run);
    run.display.setUpDisplay();
    if (!run.state.setupFailed) {
        run.window.show();
        PaceAndLoop(run);
    }
    RestoreScreen(run);
    run.exitTimer.setEnabled(true);
}

void RunSaver(const SaverRunParts& run) {
    Form_Load(run);
    run.window.waitUntilClosed();
}

}  // namespace tavro
