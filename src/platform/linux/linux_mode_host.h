#pragma once

#include "platform/linux/mode_entry.h"
#include "platform/ports/password_service.h"
#include "platform/ports/mode_host.h"

namespace tavro {

// The start routine's modes on Linux: each call opens the windows of one mode through its
// mode entry. Defined in this header only: the mode entries live in the libraries of the
// windows, which link this folder's library, so the host is compiled into the program itself.
class LinuxModeHost : public ModeHost {
public:
    LinuxModeHost(modes::ProgramArguments args, PasswordService& passwords)
        : args_(args), passwords_(passwords) {}

    bool runSettingsDialog() override { return modes::RunSettingsDialog(args_); }
    void showSettingsFailureMessage(const MessageBoxRequest& message) override {
        // The box's style is always the exclamation icon with one OK button.
        modes::ShowSettingsFailureMessage(args_, message.title.c_str(), message.text.c_str());
    }
    void runPreview(std::int32_t previewParent) override {
        modes::RunPreview(args_, previewParent);
    }
    void changePassword(std::int32_t ownerWindow) override {
        passwords_.ChangePassword(ownerWindow);
    }
    bool noWindowWithCaption(std::string_view caption) override {
        return modes::NoWindowWithCaption(args_, std::string(caption).c_str());
    }
    void runSaver() override { modes::RunSaver(args_); }
    int runHostedShow(unsigned long windowId, const ShowOptions& show) override {
        return modes::RunHostedShow(args_, windowId, show);
    }

private:
    modes::ProgramArguments args_;
    PasswordService& passwords_;
};

}  // namespace tavro
