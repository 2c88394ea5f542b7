#pragma once

namespace tavro {

// Keeps Qt's start-up remarks off the user's terminal: the runtime folder it chose for itself
// when XDG_RUNTIME_DIR is not set, and the Wayland platform it looked for on a Wayland desktop
// before the program's own choice of X. Every other message (a real error) is written as Qt
// would write it; a broken X connection ends the process with one line (EndForLostXServer).
// Installed once, before the first Qt object.
void InstallQuietMessageHandler();

// Whether a message of Qt's is one of those remarks.
bool IsStartUpRemark(const char* message);

}  // namespace tavro
