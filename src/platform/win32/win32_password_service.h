#pragma once

#include "platform/ports/password_service.h"

namespace tavro {

// The Windows 95 family's screen-saver password: PwdChangePasswordA of mpr.dll for the change
// dialog and VerifyScreenSavePwd of password.cpl for the prompt. Both are looked up when needed,
// since the NT family has neither: there the change does nothing and the prompt cannot be
// reached (the saver never asks for it there).
class Win32PasswordService : public PasswordService {
public:
    void ChangePassword(std::int32_t ownerWindow) override;
    std::optional<bool> VerifyScreenSaverPassword(std::uintptr_t window) override;
};

}  // namespace tavro
