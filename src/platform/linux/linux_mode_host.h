#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/dialog_module.h"
#include "platform/linux/linux_system_layer.h"
#include "platform/portable/linux_password_service.h"
#include "platform/portable/linux_registry.h"
#include "platform/portable/linux_screen_saver_flags.h"
#include "platform/portable/process_random_source.h"
#include "platform/portable/steady_frame_clock.h"
#include "platform/portable/steady_millisecond_clock.h"
#include "platform/ports/mode_host.h"
#include "platform/posix/local_time_of_day.h"
#include "startup/start_routine.h"

namespace tavro {

class XConnection;

// The Linux program's composition root: it builds every concrete service, lends them to the
// logic as ports, and holds the body of each mode. The shows (saver, preview, host modes) run
// on the native X layer and never load Qt; the dialog and the failure box are Qt's, in the
// dialog's module (`dialogModule`), loaded only when one of them is due, which makes its own Qt
// application. A mode without a window never touches the display.
// The mode bodies live one to a file beside this one (saver_mode.cpp, preview_mode.cpp, ...).
class LinuxModeHost final : public ModeHost {
public:
    // Prepares the process for every mode: before any mode can create a GL context or a Qt
    // object.
    LinuxModeHost(int& argc, char** argv, std::string dialogModule = DialogModuleOfProgram());
    LinuxModeHost(const LinuxModeHost&) = delete;
    LinuxModeHost& operator=(const LinuxModeHost&) = delete;

    // The services the start routine reads before it chooses a mode.
    StartRoutineLayers startRoutineLayers() { return {registry_, flags_, system_}; }

    // A dialog that needs an X server and finds none has said so; the failure box would need
    // one too.
    bool runSettingsDialog() override;
    // Without any display the message goes to standard error instead.
    void showSettingsFailureMessage(const MessageBoxRequest& message) override;
    void runPreview(std::int32_t previewParent) override;
    void changePassword(std::int32_t ownerWindow) override { passwords_.ChangePassword(ownerWindow); }
    bool noWindowWithCaption(std::string_view caption) override;
    void runSaver() override;
    int runHostedShow(unsigned long windowId, const ShowOptions& show) override;

    // The program's exit status where the start routine's own is success: 1 when a mode
    // found no X server.
    int exitStatus() const { return exitStatus_; }

private:
    // Every window of the program is an X window (the host's windows are X windows, and the
    // dialog runs where the saver does); without an X server the mode ends with one line.
    bool xServerAnswers();
    // The same for the shows, on their own connection.
    bool showConnected(const XConnection& connection);
    // The dialog's module, loaded; when it cannot be, nothing, standard error says why and the
    // exit status is 1.
    std::optional<DialogEntries> dialogEntries();

    int& argc_;
    char** argv_;
    std::string dialogModule_;
    bool dialogModuleMissing_ = false;
    int exitStatus_ = 0;
    LinuxRegistry registry_;
    LinuxScreenSaverFlags flags_;
    LinuxSystemLayer system_;
    LinuxPasswordService passwords_;
    SteadyMillisecondClock clock_;
    LocalTimeOfDay timeOfDay_;
    ProcessRandomSource random_;
    SteadyFrameClock frameClock_;
};

}  // namespace tavro
