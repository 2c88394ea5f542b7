#pragma once

#include <windows.h>

#include <string_view>

namespace tavro::win32 {

// The window that a settings request names after "/c:" (Windows' "/c:HWND", from the Screen
// Saver Settings panel), in decimal; the dialog then belongs to it. Null when the argument text
// names none or names a window that does not exist, so that the dialog opens on its own.
HWND SettingsOwner(std::string_view argumentText);

}  // namespace tavro::win32
