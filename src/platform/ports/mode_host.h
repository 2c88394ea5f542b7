#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro {

// The settings of a hosted show's command line (settings/show_options.h); a port names no
// subsystem's header.
struct ShowOptions;

// A modal message box: title, text and the style code of its icon and buttons.
struct MessageBoxRequest {
    std::string title;
    std::string text;
    std::uint32_t style = 0;
};

inline constexpr std::uint32_t kMessageBoxOk = 0x00;
inline constexpr std::uint32_t kMessageBoxIconExclamation = 0x30;

// What the start routine asks of the program's windows and of the host system. Each call runs
// its mode to the end before it returns.
class ModeHost {
public:
    virtual ~ModeHost() = default;

    // The settings dialog, modal and without an owner. False when it could not be opened.
    virtual bool runSettingsDialog() = 0;
    virtual void showSettingsFailureMessage(const MessageBoxRequest& message) = 0;
    // The hidden preview form inside the host's window.
    virtual void runPreview(std::int32_t previewParent) = 0;
    // The system's change-password dialog, owned by ownerWindow.
    virtual void changePassword(std::int32_t ownerWindow) = 0;
    // True when no top-level window has this exact caption.
    virtual bool noWindowWithCaption(std::string_view caption) = 0;
    // The full-screen saver window.
    virtual void runSaver() = 0;
    // The whole show inside a window that a screen-saver host gave us, with the settings given
    // on its command line over the stored ones; the exit status.
    virtual int runHostedShow(unsigned long windowId, const ShowOptions& show) = 0;
};

}  // namespace tavro
