#pragma once

#include <cstdint>
#include <optional>

namespace tavro {

// The system's screen-saver password: the change dialog of "/A" and the prompt that guards the
// close of a password-protected saver.
class PasswordService {
public:
    virtual ~PasswordService() = default;

    // Shows the system's change-password dialog owned by ownerWindow (0: no owner) and returns
    // when it has closed.
    virtual void ChangePassword(std::int32_t ownerWindow) = 0;

    // Shows the password prompt owned by window: true accepted, false refused, nullopt when
    // the verifier could not be reached.
    virtual std::optional<bool> VerifyScreenSaverPassword(std::uintptr_t window) = 0;
};

}  // namespace tavro
