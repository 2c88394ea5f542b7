#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ports/password_service.h"
#include "platform/ports/pointer_display.h"
#include "platform/ports/saver_window_frame.h"
#include "platform/ports/screen_saver_flags.h"
#include "platform/ports/system_layer.h"
#include "platform/ports/timer.h"

namespace tavro {

// What the saver window's rules answer to: the window's own frame, pointer and exit timer, and
// the system's password services.
struct SaverWindowParts {
    SaverWindowFrame& window;
    PointerDisplay& pointer;
    PasswordService& passwords;
    ScreenSaverFlags& flags;
    SystemLayer& system;
    Timer& exitTimer;  // tmrExitNotify, 1 ms
    // The desktop's ScreenSaveUsePassword value as text; empty when it cannot be read.
    std::function<std::string()> readUsePassword;
    // The window handle that owns the password prompt.
    std::uintptr_t windowHandle = 0;
};

// The rules of the full-screen saver window: the input handlers that end the show, and the
// close with the screen-saver password. The show itself is run by the saver's run sequence
// (startup/saver_run.h), which reads the stop flag these handlers set.
class SaverWindow {
public:
    static constexpr int kExitTimerMs = 1;

    explicit SaverWindow(SaverWindowParts parts);

    // The load step's part of the rules: reads the desktop's password setting and, while the
    // password is in force, holds the screen-saver-running flag.
    void ReadUsePassword();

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
    // The flag the show loop ends on; the handlers above set it.
    bool& stopFlag() { return stopRequested_; }
    bool passwordPromptOpen() const { return promptOpen_; }
    bool terminationRequested() const { return terminationRequested_; }

private:
    bool passwordInForce() const;

    SaverWindowParts parts_;
    bool stopRequested_ = false;
    std::int16_t usePassword_ = 0;
    std::int32_t mouseOriginX_ = 0;
    std::int32_t mouseOriginY_ = 0;
    bool promptOpen_ = false;
    bool terminationRequested_ = false;
};

}  // namespace tavro
