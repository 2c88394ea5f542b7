/*
 * Discards typed characters by subclassing the combo box and its drop-down list with one window
 * procedure, which hands every other message down the subclass chain and removes itself when its
 * window is destroyed.
 */
#include "platform/win32/typing_filter.h"

#include <commctrl.h>

namespace tavro::win32 {

namespace {

constexpr UINT_PTR kFilterId = 0x7461;  // any id unique among this window's subclasses

// Control codes pass, such as Enter (0x0d) and Escape (0x1b); a space (0x20) counts as typed text.
bool TypesCharacter(UINT message, WPARAM code) {
    return (message == WM_CHAR || message == WM_IME_CHAR) && code >= 0x20 && code != 0x7f;
}

LRESULT CALLBACK FilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    if (TypesCharacter(message, wParam)) return 0;
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, FilterProc, kFilterId);
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void SubclassTypingFilter(HWND comboBox) {
    SetWindowSubclass(comboBox, FilterProc, kFilterId, 0);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    // The list is a window of its own, whose messages the box's subclass would not see.
    if (GetComboBoxInfo(comboBox, &parts) && parts.hwndList) {
        SetWindowSubclass(parts.hwndList, FilterProc, kFilterId, 0);
    }
}

}  // namespace tavro::win32
