/*
 * Carries out a parsed command and gives the exit status. A hosted show supplies its own status,
 * while the start routine, help and version report success and a usage error reports kExitUsage.
 */
#include "startup/program.h"

#include "startup/usage_text.h"

namespace tavro {

int RunHostCommand(const HostCommand& command, ProgramContext& context) {
    switch (command.kind) {
    case HostCommand::Kind::StartRoutine:
        StartRoutine(command.argumentText, context.preview, context.layers, context.host);
        return kExitSuccess;
    case HostCommand::Kind::Help:
        context.out(kUsageText);
        return kExitSuccess;
    case HostCommand::Kind::Version:
        context.out(kVersionText);
        return kExitSuccess;
    case HostCommand::Kind::HostedShow:
        return context.host.runHostedShow(command.windowId, command.show);
    case HostCommand::Kind::UsageError:
        context.err("tavro: " + command.error + "\n" +
                    (command.suggestHelp ? "Try 'tavro --help' for more information.\n" : ""));
        return kExitUsage;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return kExitSuccess;
}

int RunProgram(std::string_view argumentText, ProgramContext& context) {
    // A new HostCommand has the kind StartRoutine, so filling in the text is enough.
    HostCommand command;
    command.argumentText = std::string(argumentText);
    return RunHostCommand(command, context);
}

}  // namespace tavro
