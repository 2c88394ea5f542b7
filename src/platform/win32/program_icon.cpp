/*
 * Finds the first icon group in the running program's own resources and hands it to a window
 * through WM_SETICON, loaded once for each of two sizes.
 */
#include "platform/win32/program_icon.h"

namespace tavro::win32 {

namespace {

// Returning FALSE ends the enumeration after one name; found carries the address of the caller's
// pointer, which stays null without icons.
BOOL CALLBACK TakeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCWSTR*>(found) = name;
    return FALSE;
}

}  // namespace

void SetProgramIcon(HWND window, int dpi) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    LPCWSTR name = nullptr;
    EnumResourceNamesW(instance, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirst,
                       reinterpret_cast<LONG_PTR>(&name));
    if (!name) return;
    // 96 DPI gives 16 and 32 pixels, 144 DPI gives 24 and 48.
    const int small = MulDiv(16, dpi, 96);
    const int big = MulDiv(32, dpi, 96);
    // LR_SHARED: the system keeps the icons for the life of the program.
    auto load = [&](int size) {
        return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, size, size, LR_SHARED));
    };
    if (HICON icon = load(small))
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (HICON icon = load(big))
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

}  // namespace tavro::win32
