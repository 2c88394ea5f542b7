#pragma once

// The two entries of the dialog's module (tavro-dialog.so), the only part of the Linux program
// that links Qt. The shows never load it; the program loads it for the settings dialog and for
// the box that says the dialog could not be shown. Both entries take main's argc and argv, which
// Qt's application object keeps for as long as it lives.
extern "C" {
// 1 when the dialog ran, 0 when it could not start (the failure box is then due).
using TavroRunSettingsDialog = int(int* argc, char** argv);
// 1 when the box was shown, 0 when it cannot be (the text then goes to standard error).
using TavroShowFailureBox = int(int* argc, char** argv, const char* title, const char* text);
}

namespace tavro {

inline constexpr const char* kRunSettingsDialogEntry = "tavro_run_settings_dialog";
inline constexpr const char* kShowFailureBoxEntry = "tavro_show_failure_box";

}  // namespace tavro
