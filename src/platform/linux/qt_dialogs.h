#pragma once

namespace tavro {

// The Qt windows of the Linux program, which only the dialog's module links. Each makes a Qt
// application for itself when none runs yet.

// Runs the settings dialog to its end; false when it could not start.
bool RunQtSettingsDialog(int& argc, char** argv);

// Shows the failure box (the exclamation icon, one OK button) until it is closed; false where a
// running Qt application has no widgets to show it with.
bool ShowQtFailureBox(int& argc, char** argv, const char* title, const char* text);

}  // namespace tavro
