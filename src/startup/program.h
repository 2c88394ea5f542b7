#pragma once

#include <ostream>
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

struct ProgramContext {
    PreviewState& preview;
    StartRoutineLayers layers;
    ModeHost& host;
    std::ostream& out;
    std::ostream& err;
    EnvironmentLookup environment;
};

// The whole program after its command line has been split into words (without the program's
// name), as a Linux shell does; returns the exit status.
int RunProgram(const std::vector<std::string>& arguments, ProgramContext& context);

// The whole program from the argument text exactly as the system passed it (Windows: what
// follows the program's name), which goes to the start routine unsplit, since a split into
// words would change the switch it reads; returns the exit status.
int RunProgram(std::string_view argumentText, ProgramContext& context);

}  // namespace tavro
