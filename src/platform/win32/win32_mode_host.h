#pragma once

#include <string>

#include "platform/ports/mode_host.h"
#include "platform/ports/password_service.h"
#include "startup/preview_state.h"

namespace tavro {

// The start routine's modes on Windows: each call opens the windows of one mode and returns
// when they have closed.
class Win32ModeHost : public ModeHost {
public:
    // argumentText: the command line behind the program's name ("/c:HWND" names the dialog's
    // owner).
    Win32ModeHost(std::string argumentText, PreviewState& preview, PasswordService& passwords)
        : argumentText_(std::move(argumentText)), preview_(preview), passwords_(passwords) {}

    bool runSettingsDialog() override;
    void showSettingsFailureMessage(const MessageBoxRequest& message) override;
    void runPreview(std::int32_t previewParent) override;
    void changePassword(std::int32_t ownerWindow) override;
    bool noWindowWithCaption(std::string_view caption) override;
    void runSaver() override;
    // Screen-saver hosts of other systems only; Windows starts no such mode.
    int runHostedShow(unsigned long windowId, const ShowOptions& show) override;

private:
    std::string argumentText_;
    PreviewState& preview_;
    PasswordService& passwords_;
};

}  // namespace tavro
