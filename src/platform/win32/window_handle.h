#pragma once

#include <windows.h>

#include <cstdint>

namespace tavro {

// A window handle as the command line gives it, a signed 32-bit number. 64-bit Windows keeps
// window handles to 32 significant bits and sign-extends them, so the conversion goes through
// LONG_PTR.
inline HWND HandleOfWindow(std::int32_t window) {
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
}

}  // namespace tavro
