#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/portable/process_random_source.h"
#include "platform/portable/steady_frame_clock.h"
#include "platform/ports/mode_host.h"
#include "platform/win32/multimedia_clock.h"
#include "platform/win32/win32_local_time.h"
#include "platform/win32/win32_password_service.h"
#include "platform/win32/win32_registry_layer.h"
#include "platform/win32/win32_screen_saver_flags.h"
#include "platform/win32/win32_system_layer.h"
#include "startup/preview_state.h"
#include "startup/start_routine.h"

namespace tavro {

// The Windows program's composition root: it builds every concrete service, lends them to the
// logic as ports, and holds the body of each mode. Each call opens the windows of one mode and
// returns when they have closed.
class Win32ModeHost final : public ModeHost {
public:
    // argumentText: the command line behind the program's name ("/c:HWND" names the dialog's
    // owner).
    Win32ModeHost(std::string argumentText, PreviewState& preview)
        : argumentText_(std::move(argumentText)),
          preview_(preview) {}
    Win32ModeHost(const Win32ModeHost&) = delete;
    Win32ModeHost& operator=(const Win32ModeHost&) = delete;

    // The services the start routine reads before it chooses a mode.
    StartRoutineLayers startRoutineLayers() { return {registry_, flags_, system_}; }

    bool runSettingsDialog() override;
    void showSettingsFailureMessage(const MessageBoxRequest& message) override;
    void runPreview(std::int32_t previewParent) override;
    void changePassword(std::int32_t ownerWindow) override {
        passwords_.ChangePassword(ownerWindow);
    }
    bool noWindowWithCaption(std::string_view caption) override;
    void runSaver() override;
    // Screen-saver hosts of other systems only; Windows starts no such mode.
    int runHostedShow(unsigned long windowId, const ShowOptions& show) override;

private:
    std::string argumentText_;
    PreviewState& preview_;
    Win32RegistryLayer registry_;
    Win32ScreenSaverFlags flags_;
    Win32SystemLayer system_;
    Win32PasswordService passwords_;
    MultimediaClock clock_;
    Win32LocalTime timeOfDay_;
    ProcessRandomSource random_;
    SteadyFrameClock frameClock_;
};

}  // namespace tavro
