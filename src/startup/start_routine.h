#pragma once

#include <string>
#include <string_view>

#include "platform/ports/registry_layer.h"
#include "platform/ports/screen_saver_flags.h"
#include "platform/ports/system_layer.h"
#include "platform/ports/mode_host.h"
#include "startup/preview_state.h"

namespace tavro {

enum class StartMode { SettingsDialog, Preview, ChangePassword, RunSaver, None };

// The mode a switch chooses; the empty switch is the settings dialog.
StartMode ModeOfSwitch(std::string_view switchText);

struct StartRoutineLayers {
    RegistryLayer& registry;
    ScreenSaverFlags& flags;
    SystemLayer& system;
};

// Chooses the mode from the first two characters of the argument text and runs it to its end.
// An unknown switch runs nothing. preview receives the window handle of "/P" and "/A".
void StartRoutine(std::string_view argumentText, PreviewState& preview,
                  StartRoutineLayers layers, ModeHost& host);

}  // namespace tavro
