#pragma once

#include <cstdint>

#include "platform/ports/registry_layer.h"

namespace tavro {

// Where the desktop keeps whether the screen saver asks for a password.
inline constexpr const char* kDesktopSettingsKey = "Control Panel\\Desktop";
inline constexpr const char* kUsePasswordValueName = "ScreenSaveUsePassword";

// The desktop's ScreenSaveUsePassword as a number: the number at the start of its text, to the
// nearest integer in 16 bits; 0 when it is missing, holds no number or does not fit.
std::int16_t ReadUsePasswordFlag(RegistryLayer& registry);

// The screen saver guards the desktop with its own password only on the Windows 95 family; the
// NT family (and Linux, which counts as one) leaves it to the system.
inline bool PasswordProtectionInForce(std::int16_t usePassword, bool isWinNT) {
    return usePassword != 0 && !isWinNT;
}

}  // namespace tavro
