#include "startup/saver_window.h"

#include <cmath>

#include "settings/number_reading.h"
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

void SaverWindow::ReadUsePassword() {
    const std::string usePassword = parts_.readUsePassword ? parts_.readUsePassword() : std::string();
    usePassword_ = ReadInt16(usePassword).value_or(0);
    if (passwordInForce()) parts_.flags.setScreenSaverRunning(true);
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
