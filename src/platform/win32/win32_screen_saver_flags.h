#pragma once

#include "platform/ports/screen_saver_flags.h"

namespace tavro {

// SPI_SETSCREENSAVERRUNNING, with nothing written to the user's profile and no broadcast. The
// NT family ignores it; the saver only sets it on the 95 family.
class Win32ScreenSaverFlags : public ScreenSaverFlags {
public:
    void setScreenSaverRunning(bool running) override;
};

}  // namespace tavro
