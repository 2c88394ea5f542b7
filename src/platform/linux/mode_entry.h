#pragma once

#include <cstdint>

#include "settings/show_options.h"

// The windows of each mode, as the start routine opens them. Each creates its own Qt
// application object when it needs one, so that a mode without a window never touches the
// display.
namespace tavro::modes {

struct ProgramArguments {
    int& argc;
    char** argv;
};

// Opens the settings dialog modally and returns when it has closed. False when the dialog
// could not be opened at all (no display, a failed load); the caller then reports it.
bool RunSettingsDialog(ProgramArguments args);

// Shows the message box that says the settings dialog could not be opened: the given title
// and text, an exclamation icon and one OK button; returns when it has been closed. Without
// any display the message goes to standard error instead.
void ShowSettingsFailureMessage(ProgramArguments args, const char* title, const char* text);

// Loads the hidden preview form into the host's window and runs until it unloads.
void RunPreview(ProgramArguments args, std::int32_t previewParent);

// Opens the full-screen saver window; returns when it has closed.
void RunSaver(ProgramArguments args);

// Whether no top-level window of the X server has this exact caption.
bool NoWindowWithCaption(ProgramArguments args, const char* caption);

// Draws the whole show into a window a screen-saver host gave us, until the host stops us,
// with the settings of its command line over the stored ones.
int RunHostedShow(ProgramArguments args, unsigned long windowId, const ShowOptions& show);

}  // namespace tavro::modes
