#include <cstdio>
#include <string>

#include "platform/linux/linux_mode_host.h"
#include "platform/x11/display_check.h"

namespace tavro {
namespace {

void WriteToStandardError(const std::string& title, std::string text) {
    // The text's lines end in CR LF for the box; a terminal wants plain line feeds.
    std::erase(text, '\r');
    std::fprintf(stderr, "tavro: %s\n%s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
}

}  // namespace

void LinuxModeHost::showSettingsFailureMessage(const MessageBoxRequest& message) {
    // The box's style is always the exclamation icon with one OK button.
    if (WidgetDisplayAvailable()) {
        if (const auto entries = dialogEntries();
            entries && entries->showFailureBox(&argc_, argv_, message.title.c_str(),
                                               message.text.c_str()) != 0) {
            return;
        }
    }
    WriteToStandardError(message.title, message.text);
}

}  // namespace tavro
