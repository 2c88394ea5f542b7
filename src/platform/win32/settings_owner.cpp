#include "platform/win32/settings_owner.h"

#include <cstdint>
#include <cwctype>

namespace tavro::win32 {

HWND SettingsOwner(std::wstring_view argumentText) {
    if (argumentText.size() < 4 || argumentText[0] != L'/' ||
        std::towupper(argumentText[1]) != L'C' || argumentText[2] != L':') {
        return nullptr;
    }
    std::uint64_t handle = 0;
    for (const wchar_t digit : argumentText.substr(3)) {
        if (digit < L'0' || digit > L'9') break;
        handle = handle * 10 + static_cast<std::uint64_t>(digit - L'0');
        if (handle > UINT32_MAX) return nullptr;  // window handles fit 32 bits
    }
    HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    return handle != 0 && IsWindow(owner) ? owner : nullptr;
}

}  // namespace tavro::win32
