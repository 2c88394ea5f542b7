#pragma once

#include "platform/linux/mode_entry.h"
#include "platform/ports/password_service.h"
#include "platform/ports/mode_host.h"
#include "platform/x11/x_display_check.h"

namespace tavro {

// The start routine's modes on Linux: each call opens the windows of one mode through its
// mode entry. Defined in this header only: the mode entries live in the libraries of the
// windows, which link this folder's library, so the host is compiled into the program itself.
class LinuxModeHost : public ModeHost {
public:
    LinuxModeHost(modes::ProgramArguments args, PasswordService& passwords)
        : args_(args), passwords_(passwords) {}

    // A dialog that needs an X server and finds none has said so; the failure box would need
    // one too.
    bool runSettingsDialog() override {
        return !xServerAnswers() || modes::RunSettingsDialog(args_);
    }
    void showSettingsFailureMessage(const MessageBoxRequest& message) override {
        // The box's style is always the exclamation icon with one OK button.
        modes::ShowSettingsFailureMessage(args_, message.title.c_str(), message.text.c_str());
    }
    void runPreview(std::int32_t previewParent) override {
        if (xServerAnswers()) modes::RunPreview(args_, previewParent);
    }
    void changePassword(std::int32_t ownerWindow) override {
        passwords_.ChangePassword(ownerWindow);
    }
    bool noWindowWithCaption(std::string_view caption) override {
        return modes::NoWindowWithCaption(args_, std::string(caption).c_str());
    }
    void runSaver() override {
        if (xServerAnswers()) modes::RunSaver(args_);
    }
    int runHostedShow(unsigned long windowId, const ShowOptions& show) override {
        if (!xServerAnswers()) return exitStatus_;
        return modes::RunHostedShow(args_, windowId, show);
    }

    // The program's exit status where the start routine's own is success: 1 when a mode
    // found no X server.
    int exitStatus() const { return exitStatus_; }

private:
    // Every window of the program is an X window (the host's windows are X windows, and the
    // dialog runs where the saver does); without an X server the mode ends with one line.
    bool xServerAnswers() {
        if (UseXcbPlatform()) return true;
        exitStatus_ = 1;
        return false;
    }

    int exitStatus_ = 0;
    modes::ProgramArguments args_;
    PasswordService& passwords_;
};

}  // namespace tavro
