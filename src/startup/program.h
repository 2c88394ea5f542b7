#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "startup/host_options.h"
#include "platform/ports/mode_host.h"
#include "startup/preview_state.h"
#include "startup/start_routine.h"

namespace tavro {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 2;

// Takes a piece of the program's text for its standard output or standard error, and sends it
// on at once. A plain function rather than a stream, so that the Windows program, which shows
// no such text, links no stream library.
using TextOutput = std::function<void(std::string_view text)>;

struct ProgramContext {
    PreviewState& preview;
    StartRoutineLayers layers;
    ModeHost& host;
    TextOutput out;
    TextOutput err;
    EnvironmentLookup environment;
};

// Runs what the command line asked for; returns the exit status.
int RunHostCommand(const HostCommand& command, ProgramContext& context);

// The whole program after its command line has been split into words (without the program's
// name), as a Linux shell does; returns the exit status. Inline, so that the Windows program,
// which never splits its command line, does not link the option parser.
inline int RunProgram(const std::vector<std::string>& arguments, ProgramContext& context) {
    return RunHostCommand(ParseHostCommand(arguments, context.environment), context);
}

// The whole program from the argument text exactly as the system passed it (Windows: what
// follows the program's name), which goes to the start routine unsplit, since a split into
// words would change the switch it reads; returns the exit status.
int RunProgram(std::string_view argumentText, ProgramContext& context);

}  // namespace tavro
