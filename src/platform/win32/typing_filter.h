#pragma once

#include <windows.h>

namespace tavro::win32 {

// A drop-down list changes its value only by choosing from it: every typed character is
// discarded, in the closed box and in its open list alike, where the system would otherwise
// jump to the first item that starts with it. Keys without a character (arrows, Home, End,
// F4, Enter, Escape) pass.
void SubclassTypingFilter(HWND comboBox);

}  // namespace tavro::win32
