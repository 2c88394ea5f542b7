#pragma once

#include <windows.h>

namespace tavro::win32 {

// Gives a window the program's own icon (the first icon of its resources), in the sizes of the
// title bar and of the task switcher at the given DPI. Without an icon resource nothing changes.
void SetProgramIcon(HWND window, int dpi);

}  // namespace tavro::win32
