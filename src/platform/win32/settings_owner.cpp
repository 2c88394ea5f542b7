/*
 * Reads the digits after "/c:" into a number and returns it as a window handle only if IsWindow
 * accepts it.
 */
#include "platform/win32/settings_owner.h"

#include <cstdint>

namespace tavro::win32 {

HWND SettingsOwner(std::string_view argumentText) {
    if (argumentText.size() < 4 || argumentText[0] != '/' ||
        (argumentText[1] != 'c' && argumentText[1] != 'C') || argumentText[2] != ':') {
        return nullptr;
    }
    std::uint64_t handle = 0;
    for (const char digit : argumentText.substr(3)) {
        // Parsing stops here without failing: "/c:12 x" gives 12, "/c:x" leaves 0 and so null.
        if (digit < '0' || digit > '9') break;
        handle = handle * 10 + static_cast<std::uint64_t>(digit - '0');
        // Tested after each digit, so a long run cannot wrap the 64-bit value.
        if (handle > UINT32_MAX) return nullptr;  // window handles fit 32 bits
    }
    HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    return handle != 0 && IsWindow(owner) ? owner : nullptr;
}

}  // namespace tavro::win32
