#include "platform/linux/linux_mode_host.h"

#include "platform/x11/x_display_check.h"

namespace tavro {

bool LinuxModeHost::xServerAnswers() {
    if (UseXcbPlatform()) return true;
    exitStatus_ = 1;
    return false;
}

}  // namespace tavro
