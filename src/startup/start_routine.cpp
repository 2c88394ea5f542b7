/*
 * Carries out what the command line asked for. RunHostCommand answers help, version and usage
 * errors itself, passes a hosted show to the host, and sends Windows-style switches to
 * StartRoutine. That picks a mode from the switch and runs it through ModeHost, which supplies the
 * dialogs and windows. The result is the exit status of the program.
 */
#include "startup/start_routine.h"

#include "startup/program.h"

#include "startup/argument_text.h"
#include "startup/password_flag.h"
#include "startup/saver_caption.h"
#include "startup/settings_failure_message.h"
#include "startup/usage_text.h"
#include "probes/system_info.h"

namespace tavro {
namespace {

// A false result means the dialog could not be opened; the message box is then the only sign the
// user gets.
void RunSettingsDialogMode(ModeHost& host) {
    if (!host.runSettingsDialog()) {
        host.showSettingsFailureMessage(SettingsFailureMessage());
    }
}

// The state is filled in before runPreview is called, so the preview starts with its parent window
// and the first-tick mark already set.
void RunPreviewMode(std::string_view argumentText, PreviewState& preview, ModeHost& host) {
    preview.previewParent = WindowHandleAfterSwitch(argumentText);
    preview.firstTick = true;
    host.runPreview(preview.previewParent);
}

void RunChangePasswordMode(std::string_view argumentText, PreviewState& preview,
                           ModeHost& host) {
    preview.previewParent = WindowHandleAfterSwitch(argumentText);
    host.changePassword(preview.previewParent);
}

// Starts the show only when no window carries the saver's caption, which keeps a second saver from
// opening over the first.
void RunSaverMode(StartRoutineLayers layers, ModeHost& host) {
    const std::int16_t usePassword = ReadUsePasswordFlag(layers.registry);
    // The running flag is set before the instance test, so also when a saver already runs.
    if (PasswordProtectionInForce(usePassword, SystemInfo(layers.system).IsWinNT())) {
        layers.flags.setScreenSaverRunning(true);
    }
    if (host.noWindowWithCaption(kSaverWindowCaption)) {
        host.runSaver();
    }
}

}  // namespace

// The comparison is exact and expects capital letters. "/C" and no switch at all share the
// settings dialog, while an unknown switch gives None.
StartMode ModeOfSwitch(std::string_view switchText) {
    if (switchText.empty() || switchText == "/C") return StartMode::SettingsDialog;
    if (switchText == "/P") return StartMode::Preview;
    if (switchText == "/A") return StartMode::ChangePassword;
    if (switchText == "/S") return StartMode::RunSaver;
    return StartMode::None;
}

// Returns nothing, so the caller cannot see a failed mode; RunHostCommand reports success for each
// of them.
void StartRoutine(std::string_view argumentText, PreviewState& preview,
                  StartRoutineLayers layers, ModeHost& host) {
    switch (ModeOfSwitch(SwitchOf(argumentText))) {
    case StartMode::SettingsDialog: RunSettingsDialogMode(host); break;
    case StartMode::Preview: RunPreviewMode(argumentText, preview, host); break;
    case StartMode::ChangePassword: RunChangePasswordMode(argumentText, preview, host); break;
    case StartMode::RunSaver: RunSaverMode(layers, host); break;
    case StartMode::None: break;
    }
}

// What the command line asked for: the start routine for a Windows-style switch, or one of the
// host's own commands.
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
        // The only command whose exit status comes from the host.
        return context.host.runHostedShow(command.windowId, command.show);
    case HostCommand::Kind::UsageError:
        // The error text has neither program name nor line end, so both are added here. The hint
        // follows only when the command asks for it.
        context.err("tavro: " + command.error + "\n" +
                    (command.suggestHelp ? "Try 'tavro --help' for more information.\n" : ""));
        return kExitUsage;
    }
    // Reached only if `kind` holds none of the listed values.
    return kExitSuccess;
}

// Sets just the argument text; `kind` keeps the default of HostCommand, and that decides which
// branch runs.
int RunProgram(std::string_view argumentText, ProgramContext& context) {
    HostCommand command;
    command.argumentText = std::string(argumentText);
    return RunHostCommand(command, context);
}

}  // namespace tavro
