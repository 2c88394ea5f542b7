#include "platform/win32/shell_open.h"

namespace tavro::win32 {

namespace {

using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);

// From the system folder only, so that no shell32.dll beside the program is loaded instead. The
// library stays loaded: the program it started may still call back into it.
ShellExecuteFunction ShellExecuteEntry() {
    static const ShellExecuteFunction entry = [] {
        const HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!shell) return ShellExecuteFunction{};
        return reinterpret_cast<ShellExecuteFunction>(
            reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteW")));
    }();
    return entry;
}

}  // namespace

bool ShellOpen(HWND owner, const std::wstring& target, const wchar_t* folder) {
    const ShellExecuteFunction open = ShellExecuteEntry();
    if (!open) return false;
    const auto result = reinterpret_cast<INT_PTR>(
        open(owner, L"open", target.c_str(), nullptr, folder, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace tavro::win32
