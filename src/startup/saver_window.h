#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/display_state.h"
#include "platform/ports/password_service.h"
#include "platform/ports/resolution_changer.h"
#include "platform/ports/screen_saver_flags.h"
#include "platform/ports/sleeper.h"
#include "platform/ports/system_layer.h"
#include "platform/ports/timer.h"
#include "settings/saver_settings.h"
#include "platform/ports/event_pump.h"
#include "platform/ports/frame_clock.h"
#include "platform/ports/pointer_display.h"
#include "platform/ports/saver_display.h"
#include "platform/ports/saver_window_frame.h"
#include "platform/ports/screen_refresh.h"

namespace tavro {

// Everything the saver window drives. The records are the display engine's: set-up fills
// them and the window reads the frame delay, the failure flag and the saved resolution.
struct SaverWindowParts {
    SaverWindowFrame& window;
    PointerDisplay& pointer;
    Sleeper& sleeper;
    EventPump& pump;
    // The clock and the screen's refresh rate that pace the frames.
    FrameClock& frameClock;
    ScreenRefresh& refresh;
    SaverDisplay& display;
    const DisplayState& state;
    const SaverSettings& settings;
    ResolutionChanger& resolution;
    PasswordService& passwords;
    ScreenSaverFlags& flags;
    SystemLayer& system;
    Timer& exitTimer;  // tmrExitNotify, 1 ms
    // The desktop's ScreenSaveUsePassword value as text; empty when it cannot be read.
    std::function<std::string()> readUsePassword;
    // The window handle that owns the password prompt.
    std::uintptr_t windowHandle = 0;
};

// The rules of the full-screen saver window: the load step that runs the whole show, the
// input handlers that end it, and the close with the screen-saver password.
class SaverWindow {
public:
    static constexpr int kExitTimerMs = 1;

    explicit SaverWindow(SaverWindowParts parts);

    void Form_Load();
    void Form_Click();
    void Form_KeyDown();
    void Form_MouseMove(double xTwips, double yTwips);
    void tmrExitNotify_Timer();
    // Returns true to cancel the close.
    bool Form_QueryUnload();
    void Form_Unload();

    // A request from outside the window (a termination signal): ends the show like input,
    // and once the show is over closes the window without a password, since the system
    // itself is asking the program to end.
    void requestTermination();

    bool stopRequested() const { return stopRequested_; }
    bool passwordPromptOpen() const { return promptOpen_; }
    bool terminationRequested() const { return terminationRequested_; }

private:
    bool passwordInForce() const;
    bool shouldRestoreResolution() const;

    SaverWindowParts parts_;
    bool stopRequested_ = false;
    std::int16_t usePassword_ = 0;
    std::int32_t mouseOriginX_ = 0;
    std::int32_t mouseOriginY_ = 0;
    bool promptOpen_ = false;
    bool terminationRequested_ = false;
};

}  // namespace tavro
