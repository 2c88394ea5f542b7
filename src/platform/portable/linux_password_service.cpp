/*
 * Prints a notice on standard error for password changes and accepts every password check without
 * prompting.
 */
#include "platform/portable/linux_password_service.h"

#include <cstdio>

namespace tavro {

void LinuxPasswordService::ChangePassword(std::int32_t) {
    std::fprintf(stderr, "%s\n", kPasswordChangeNotice);
    std::fflush(stderr);
}

std::optional<bool> LinuxPasswordService::VerifyScreenSaverPassword(std::uintptr_t) {
    return true;
}

}  // namespace tavro
