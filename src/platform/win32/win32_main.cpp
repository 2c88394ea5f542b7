// The Windows program's entry: tavro.scr, started by the system as a screen saver.
#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/command_line_text.h"
#include "platform/win32/win32_mode_host.h"
#include "startup/preview_state.h"
#include "startup/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The command line as the system passed it: the start routine reads the switch from the
    // text behind the program's name, which a split into words would change.
    const std::string argumentText = tavro::ArgumentTextOfCommandLine(GetCommandLineW());

    tavro::PreviewState preview;
    tavro::Win32ModeHost host(argumentText, preview);
    // The system's screen-saver switches name every mode: no text is printed and no option
    // reads the environment.
    const auto nowhere = [](std::string_view) {};
    tavro::ProgramContext context{preview, host.startRoutineLayers(), host, nowhere, nowhere,
                                  [](std::string_view) { return std::optional<std::string>(); }};
    return tavro::RunProgram(argumentText, context);
}
