#include "startup/saver_window.h"

#include <cmath>

#include "settings/number_reading.h"
#include "startup/saver_run_loop.h"
#include "probes/system_info.h"

namespace tavro {

SaverWindow::SaverWindow(SaverWindowParts parts) : parts_(parts) {
    parts_.exitTimer.setEnabled(false);
    parts_.exitTimer.setIntervalMs(kExitTimerMs);
}

bool SaverWindow::passwordInForce() const {
    // A fresh probe for each question, as the probes are meant to be used.
    return usePassword_ != 0 && !SystemInfo(parts_.system).IsWinNT();
}

bool SaverWindow::shouldRestoreResolution() const {
    const auto autoRes = parts_.settings.autoRes;
    return (autoRes == 1 || autoRes == 2) && parts_.state.resolutionChanged;
}

void SaverWindow::Form_Load() {
    parts_.window.makeTopmost();
    const std::string usePassword = parts_.readUsePassword ? parts_.readUsePassword() : std::string();
    usePassword_ = ReadInt16(usePassword).value_or(0);
    if (passwordInForce()) parts_.flags.setScreenSaverRunning(true);
    parts_.window.setBackgroundColour(0);
    parts_.window.coverScreen();
    parts_.pointer.showCursor(false);
    parts_.display.setUpDisplay();
    if (!parts_.state.setupFailed) {
        parts_.window.show();
        FramePacer pacer(parts_.frameClock, parts_.refresh);
        RunShowLoop(parts_.display, parts_.state, parts_.sleeper, parts_.pump, pacer, stopRequested_);
    }
    // Also after a failed set-up: a screen left lowered to 640 x 480 would outlive the saver.
    if (shouldRestoreResolution()) {
        parts_.resolution.changeResolution(parts_.state.savedWidth, parts_.state.savedHeight);
    }
    parts_.pointer.showCursor(true);
    parts_.exitTimer.setEnabled(true);
}

void SaverWindow::Form_Click() { stopRequested_ = true; }

void SaverWindow::Form_KeyDown() { stopRequested_ = true; }

void SaverWindow::Form_MouseMove(double xTwips, double yTwips) {
    // Nearest whole twips, halves to even, as a form's coordinates convert.
    const auto x = static_cast<std::int32_t>(std::nearbyint(xTwips));
    const auto y = static_cast<std::int32_t>(std::nearbyint(yTwips));
    if (mouseOriginX_ == 0 && mouseOriginY_ == 0) {
        mouseOriginX_ = x;
        mouseOriginY_ = y;
        return;
    }
    if (x != mouseOriginX_ || y != mouseOriginY_) stopRequested_ = true;
}

void SaverWindow::tmrExitNotify_Timer() { parts_.window.requestClose(); }

bool SaverWindow::Form_QueryUnload() {
    if (terminationRequested_ || !passwordInForce()) return false;
    // The exit timer keeps asking while the prompt is open; one prompt at a time.
    if (promptOpen_) return true;
    parts_.pointer.showCursor(false);
    promptOpen_ = true;
    const auto accepted = parts_.passwords.VerifyScreenSaverPassword(parts_.windowHandle);
    promptOpen_ = false;
    // A verifier that cannot be reached never lets the saver close unchecked.
    return !(accepted.has_value() && *accepted);
}

void SaverWindow::Form_Unload() {
    parts_.pointer.showCursor(true);
    if (passwordInForce()) parts_.flags.setScreenSaverRunning(false);
}

void SaverWindow::requestTermination() {
    terminationRequested_ = true;
    stopRequested_ = true;
}

}  // namespace tavro
