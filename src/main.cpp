#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/linux_mode_host.h"
#include "platform/posix/ending_signals.h"
#include "startup/program.h"

namespace {

// Sent on at once, as a terminal or a pipe reading the program expects.
void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

// No Qt application exists before the mode is chosen: a switch that chooses no mode must end
// without output even where no display can be opened. The mode host builds the services and
// each mode creates the windows it needs.
int main(int argc, char** argv) {
    tavro::LinuxModeHost host(argc, argv);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    tavro::PreviewState preview;

    tavro::ProgramContext context{
        preview, host.startRoutineLayers(), host,
        [](std::string_view text) { Write(stdout, text); },
        [](std::string_view text) { Write(stderr, text); },
        [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            if (value == nullptr) return std::nullopt;
            return std::string(value);
        }};
    const int status = tavro::RunProgram(arguments, context);
    // A show stopped by a signal has put the screen back by now; the process ends by that
    // signal, so that whoever sent it sees it obeyed.
    tavro::EndingSignals::EndAsCaught();
    return status != 0 ? status : host.exitStatus();
}
