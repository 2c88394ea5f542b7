#pragma once

#include <windows.h>

#include <string>

namespace tavro::win32 {

// Opens a file or an address with the program the user chose for it (ShellExecuteW "open"),
// true when that started. shell32 is loaded here, on the first open, and not by the program's
// imports: the saver and the preview never need it, and under Wine loading it waits for Wine's
// service process, which delays the saver's window by seconds.
bool ShellOpen(HWND owner, const std::wstring& target, const wchar_t* folder);

}  // namespace tavro::win32
