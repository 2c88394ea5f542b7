#pragma once

#include "platform/ports/password_service.h"

namespace tavro {

// On Linux the desktop's screen locker owns the password; the screen saver never holds one.
class LinuxPasswordService : public PasswordService {
public:
    // Tells the user on standard error where passwords are changed.
    void ChangePassword(std::int32_t ownerWindow) override;
    // Never asked in practice, because password protection is never in force on Linux; an
    // accepted answer lets the saver close instead of locking the user out.
    std::optional<bool> VerifyScreenSaverPassword(std::uintptr_t window) override;
};

// The notice printed by ChangePassword.
inline constexpr const char* kPasswordChangeNotice =
    "tavro: the screen saver keeps no password of its own; password changes belong to the "
    "desktop's screen locker.";

}  // namespace tavro
