#pragma once

#include "platform/ports/screen_saver_flags.h"

namespace tavro {

// Linux has no "saver running" flag: the X server and the desktop's locker decide which keys
// reach which program, whatever a screen saver says. The flag is only ever set on the
// Windows 95 family, which Linux never reports, so this layer does nothing.
class LinuxScreenSaverFlags : public ScreenSaverFlags {
public:
    void setScreenSaverRunning(bool) override {}
};

}  // namespace tavro
