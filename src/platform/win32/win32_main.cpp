// The Windows program's entry: tavro.scr, started by the system as a screen saver.
#include <windows.h>

#include "platform/win32/command_line_text.h"
#include "platform/win32/win32_mode_host.h"
#include "platform/win32/win32_password_service.h"
#include "platform/win32/win32_registry_layer.h"
#include "platform/win32/win32_screen_saver_flags.h"
#include "platform/win32/win32_system_layer.h"
#include "startup/preview_state.h"
#include "startup/start_routine.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The command line as the system passed it: the start routine reads the switch from the
    // text behind the program's name, which the split into words would lose.
    const std::string argumentText = tavro::ArgumentTextOfCommandLine(GetCommandLineW());

    tavro::Win32RegistryLayer registry;
    tavro::Win32ScreenSaverFlags flags;
    tavro::Win32SystemLayer system;
    tavro::Win32PasswordService passwords;
    tavro::PreviewState preview;
    tavro::Win32ModeHost host(argumentText, preview, passwords);
    tavro::StartRoutine(argumentText, preview, {registry, flags, system}, host);
    return 0;
}
