#pragma once

#include <windows.h>

#include <cstdint>

namespace tavro {

// A predefined root key given as its 32-bit value (0x80000001 is HKEY_CURRENT_USER). On 64-bit
// Windows the handles are those values sign-extended, so the conversion goes through LONG.
inline HKEY PredefinedKey(std::uint32_t rootKey) {
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(rootKey)));
}

}  // namespace tavro
