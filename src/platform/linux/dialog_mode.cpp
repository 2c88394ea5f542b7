#include <cstdio>
#include <string>

#include "platform/linux/dialog_module.h"
#include "platform/linux/linux_mode_host.h"
#include "platform/x11/display_check.h"
#include "platform/x11/x_display_check.h"

namespace tavro {

// The dialog is Qt's, in the module that only this mode and the failure box load.
bool LinuxModeHost::runSettingsDialog() {
    if (!xServerAnswers()) return true;
    if (const std::string line = TooFewColoursLine(); !line.empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        exitStatus_ = 1;
        return true;
    }
    if (!WidgetDisplayAvailable()) return false;
    const auto entries = dialogEntries();
    return entries && entries->runSettingsDialog(&argc_, argv_) != 0;
}

std::optional<DialogEntries> LinuxModeHost::dialogEntries() {
    if (dialogModuleMissing_) return std::nullopt;
    std::string error;
    auto entries = LoadDialogModule(dialogModule_, error);
    if (!entries) {
        // A part of the program is missing: said once, and the run fails.
        std::fprintf(stderr, "tavro: the settings dialog cannot be loaded: %s\n", error.c_str());
        dialogModuleMissing_ = true;
        exitStatus_ = 1;
    }
    return entries;
}

}  // namespace tavro
